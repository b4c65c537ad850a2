// Fitting a window's captions: what grows, what moves with it and what keeps its place.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "ui/captions.h"

namespace {

// The parent owns the control, so it goes when the dialog on the test's stack does. QGroupBox has
// no setText and must be kept from that call at compile time. A line edit is left empty, and text
// passed for either type is ignored.
template <class W>
W* at(QWidget* parent, const QRect& r, const QString& text = {}) {
    auto* w = new W(parent);
    if constexpr (!std::is_same_v<W, QLineEdit> && !std::is_same_v<W, QGroupBox>) w->setText(text);
    w->setGeometry(r);
    return w;
}

TEST(FitCaptions, ControlsWhoseCaptionsFitKeepTheirPlacesAndTheWindowItsSize) {
    QDialog d;
    d.setFixedSize(300, 120);
    auto* label = at<QLabel>(&d, {8, 8, 200, 20}, "Short");
    auto* box = at<QLineEdit>(&d, {210, 8, 80, 20});
    auto* check = at<QCheckBox>(&d, {8, 40, 200, 24}, "Tick");
    auto* button = at<QPushButton>(&d, {8, 80, 120, 30}, "&Go");
    ui::fitCaptions(&d);
    EXPECT_EQ(label->geometry(), QRect(8, 8, 200, 20));
    EXPECT_EQ(box->geometry(), QRect(210, 8, 80, 20));
    EXPECT_EQ(check->geometry(), QRect(8, 40, 200, 24));
    EXPECT_EQ(button->geometry(), QRect(8, 80, 120, 30));
    EXPECT_EQ(d.size(), QSize(300, 120));
}

TEST(FitCaptions, ARowMovesWithTheCaptionThatGrewAndTheFixedWindowWidens) {
    QDialog d;
    d.setFixedSize(300, 120);
    // A caption far too narrow for its text, its box right beside it, a word further on.
    auto* label = at<QLabel>(&d, {8, 8, 20, 20}, "A caption far wider than its place");
    // The label ends at 8 + 20 = 28, so the box at 29 leaves a gap of one pixel.
    auto* box = at<QLineEdit>(&d, {29, 8, 150, 20});
    auto* unit = at<QLabel>(&d, {190, 8, 60, 20}, "units");
    auto* below = at<QPushButton>(&d, {8, 60, 100, 30}, "OK");
    // It stands on a row of its own and shares only the box's left edge of 29, which is enough to
    // make it move along.
    auto* aligned = at<QPushButton>(&d, {29, 92, 100, 24}, "Under the box");
    ui::fitCaptions(&d);

    const int grown = label->width() - 20;
    ASSERT_GT(grown, 0);
    EXPECT_EQ(label->geometry(), QRect(8, 8, label->sizeHint().width(), 20));
    EXPECT_EQ(box->geometry(), QRect(29 + grown, 8, 150, 20)) << "the gap of one pixel is kept";
    EXPECT_EQ(unit->geometry(), QRect(190 + grown, 8, 60, 20)) << "it moves with the box";
    EXPECT_EQ(below->geometry(), QRect(8, 60, 100, 30)) << "nothing below grew";
    EXPECT_EQ(aligned->x(), box->x()) << "lined up with the box, it stays lined up";
    // The row's far end moved, and the window with it, less the spare part of its margin.
    EXPECT_GE(d.width(), unit->geometry().right() + 1);
    // The row used to end at 190 + 60 = 250, leaving a margin of 50. Four pixels of it are kept
    // and 46 are used up first, so a growth of 100 widens the window by 54.
    EXPECT_EQ(d.width(), 300 + grown - (300 - 250 - 4));
    // Equal limits mean that the window is still fixed at its new size.
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
}

TEST(FitCaptions, AFarNeighbourMovesOnlyOnceTheSpareGapIsUsed) {
    QDialog d;
    d.resize(400, 60);
    auto* label = at<QLabel>(&d, {8, 8, 20, 20}, "A caption a little wider");
    auto* far = at<QPushButton>(&d, {300, 8, 90, 24}, "Far");
    ui::fitCaptions(&d);
    // QRect::right() is the last pixel inside, so one is added to get the end. Before fitting that
    // was 28.
    const int end = label->geometry().right() + 1;
    ASSERT_GT(end, 28);
    // The button stays while at least four pixels remain in front of it. A caption ending at 200
    // leaves it at 300, one ending at 310 would push it to 314.
    EXPECT_EQ(far->x(), std::max(300, end + 4));
    EXPECT_EQ(d.size(), QSize(400, 60)) << "a sizable window keeps its size when everything fits";
}

TEST(FitCaptions, ChildrenOfAFrameStandBelowItsTitleAndTheFrameAndWhatIsUnderItGrow) {
    QDialog d;
    d.setFixedSize(200, 200);
    auto* frame = at<QGroupBox>(&d, {8, 8, 150, 100});
    frame->setTitle(QStringLiteral("Appearance"));
    // At y 1 the check box lies where the frame draws its title, so it has to move down.
    auto* first = at<QCheckBox>(frame, {8, 1, 130, 20}, "Bold");
    auto* second = at<QCheckBox>(frame, {8, 70, 130, 20}, "Italic");
    auto* under = at<QPushButton>(&d, {8, 109, 100, 30}, "OK");
    ui::fitCaptions(&d);

    const int down = first->y() - 1;
    EXPECT_GE(first->y(), frame->contentsRect().top());
    EXPECT_GT(down, 0);
    EXPECT_EQ(second->y(), 70 + down) << "the frame's controls move together";
    // The lower check box ended at 70 + 20 = 90, which left ten pixels. One is kept and nine
    // absorb part of the shift, so moving down by 18 makes the frame 109 high.
    EXPECT_EQ(frame->height(), 100 + down - (100 - 90 - 1));
    EXPECT_EQ(under->y() - (frame->geometry().bottom() + 1), 1) << "the gap of one pixel under the frame is kept";
}

TEST(FitCaptions, ALabelSizedToItsCaptionShrinksWithoutMovingAnything) {
    QDialog d;
    d.setFixedSize(300, 60);
    auto* label = at<QLabel>(&d, {8, 8, 200, 30}, "Size");
    ui::sizeToCaption(label);
    auto* box = at<QLineEdit>(&d, {210, 8, 80, 20});
    ui::fitCaptions(&d);
    // The label gives up its spare width, yet the box stays at 210: controls are pushed by growth
    // but not pulled back by shrinking.
    EXPECT_EQ(label->geometry(), QRect(QPoint(8, 8), label->sizeHint()));
    EXPECT_EQ(box->geometry(), QRect(210, 8, 80, 20));
    EXPECT_EQ(d.size(), QSize(300, 60));
}

}  // namespace
