// Every window of the program, shown at this platform's fonts: each label, button,
// check box and option button shows its whole caption.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <functional>

#include "calculator/calculator.h"
#include "editing/font_dialog.h"
#include "editing/find_dialog.h"
#include "editing/page_setup_dialog.h"
#include "editing/date_time_dialog.h"
#include "html_editor/html_editor_window.h"
#include "spelling/spelling_dialog.h"
#include "support/workspace_fixture.h"
#include "workspace/about_box.h"
#include "workspace/options_dialog.h"
#include "workspace/splash_window.h"

namespace {

// Where a caption is drawn and how large its text is, in the control's own font.
struct Caption {
    // In the control's own coordinates, as are the rectangles later built from it.
    QRect room;  // the control's rectangle for its text
    QSize text;
    Qt::Alignment alignment;
};

// Asks the button's own style where it puts the contents, so the answer follows the platform's
// look. The option is filled by hand because initFrom copies only general widget state such as
// rectangle, font metrics and enabled state, not the text or icon.
QRect styleContents(const QAbstractButton* b, QStyle::SubElement element) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    // A style may reserve extra border for a default button, which leaves less room for the
    // caption.
    if (const auto* p = qobject_cast<const QPushButton*>(b); p && p->isDefault())
        opt.features |= QStyleOptionButton::DefaultButton;
    return b->style()->subElementRect(element, &opt, b);
}

// Rebuilds the text area from the label's contents rectangle, margin and indent, then measures the
// text by the route that fits its format. A label without text gives nothing and so is not
// counted.
std::optional<Caption> labelCaption(const QLabel* l) {
    if (l->text().isEmpty()) return std::nullopt;
    QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const QFontMetrics fm(l->font());
    int indent = l->indent();
    // This follows QLabel's rule for a negative indent: a framed label gets half the width of an x
    // less the margin, an unframed one gets none. With an x 8 pixels wide and a margin of 1 the
    // indent is 4 - 1 = 3.
    if (indent < 0) indent = l->frameWidth() > 0 ? fm.horizontalAdvance(u'x') / 2 - l->margin() : 0;
    const Qt::Alignment a = l->alignment();
    if (indent > 0) {
        // The indent counts only at an edge the text is aligned to, so centred text loses no room.
        if (a & Qt::AlignLeft) room.setLeft(room.left() + indent);
        if (a & Qt::AlignRight) room.setRight(room.right() - indent);
        if (a & Qt::AlignTop) room.setTop(room.top() + indent);
        if (a & Qt::AlignBottom) room.setBottom(room.bottom() - indent);
    }
    QSize text;
    // Markup has to be laid out as a document, since font metrics would measure its tags as text.
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(l->text());
        // The width must be set before the size is read, because the height depends on where the
        // lines break.
        if (l->wordWrap()) doc.setTextWidth(room.width());
        // Rounding up makes a fraction of a pixel count as a whole one, so text that is slightly
        // too large is still reported.
        text = QSize(int(std::ceil(l->wordWrap() ? doc.size().width() : doc.idealWidth())),
                     int(std::ceil(doc.size().height())));
    } else if (l->wordWrap()) {
        // The height of 1 << 20 is practically unlimited, so the result is the full height the
        // wrapped text needs and not one cut to the label.
        text = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), int(a) | Qt::TextWordWrap | Qt::TextShowMnemonic,
                               l->text())
                   .size();
    } else {
        // The mnemonic flag leaves the ampersand out of the measure: "&Find" is as wide as "Find".
        text = fm.size(Qt::TextShowMnemonic, l->text());
    }
    return Caption{room, text, a};
}

// Pairs the caption's size with the room and alignment for the kind of button. Check boxes and
// option buttons exclude their indicator from the room; a kind not named here gets its whole
// rectangle.
std::optional<Caption> buttonCaption(const QAbstractButton* b) {
    if (b->text().isEmpty()) return std::nullopt;
    // Such a button can carry a text that it never draws, so there is nothing to measure.
    if (const auto* t = qobject_cast<const QToolButton*>(b); t && t->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return std::nullopt;
    const QSize text = QFontMetrics(b->font()).size(Qt::TextShowMnemonic, b->text());
    if (qobject_cast<const QCheckBox*>(b))
        return Caption{styleContents(b, QStyle::SE_CheckBoxContents), text, Qt::AlignLeft | Qt::AlignVCenter};
    if (qobject_cast<const QRadioButton*>(b))
        return Caption{styleContents(b, QStyle::SE_RadioButtonContents), text, Qt::AlignLeft | Qt::AlignVCenter};
    if (qobject_cast<const QPushButton*>(b))
        return Caption{styleContents(b, QStyle::SE_PushButtonContents), text, Qt::AlignCenter};
    return Caption{b->rect(), text, Qt::AlignCenter};
}

// The captions of a shown window that do not show whole, each with the reason;
// `measured` counts the captions looked at.
QStringList cutCaptions(QWidget* window, int& measured) {
    QStringList cut;
    measured = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Controls on a tab page that is not in front are not visible and are skipped, which is
        // why the Options window is opened once for each tab. The second check leaves out child
        // windows that are top-level themselves.
        if (!w->isVisible() || w->window() != window) continue;
        std::optional<Caption> c;
        if (auto* l = qobject_cast<QLabel*>(w)) c = labelCaption(l);
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) c = buttonCaption(b);
        if (!c) continue;
        ++measured;
        // Reading the text as a property works for labels and buttons alike without another cast.
        const QString name = QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->property("text").toString());
        // Either direction is enough to fail: a text of 80 x 13 in a room of 75 x 20 is cut by its
        // width. The later checks are then skipped.
        if (c->text.width() > c->room.width() || c->text.height() > c->room.height()) {
            cut << QStringLiteral("%1: text %2 x %3 in %4 x %5")
                       .arg(name)
                       .arg(c->text.width())
                       .arg(c->text.height())
                       .arg(c->room.width())
                       .arg(c->room.height());
            continue;
        }
        // The text's own rectangle must not be covered by a sibling or clipped by a parent.
        const QRect text = QStyle::alignedRect(w->layoutDirection(), c->alignment, c->text, c->room);
        // Both regions are in the control's coordinates, so the difference is the part of the text
        // that cannot be seen.
        const QRegion hidden = QRegion(text) - w->visibleRegion();
        if (!hidden.isEmpty()) {
            // The figure is the area of the box around the hidden parts, so it can exceed the true
            // count when they are scattered.
            cut << QStringLiteral("%1: %2 px of its text hidden by another control or its frame")
                       .arg(name)
                       .arg(hidden.boundingRect().width() * hidden.boundingRect().height());
            continue;
        }
        // Nor drawn over its frame's border or title, nor touching a neighbour.
        QWidget* parent = w->parentWidget();
        // Moves the text into the parent's coordinates, which the contents rectangle and the
        // siblings' geometry use.
        const QRect inParent = text.translated(w->pos());
        if (!parent->contentsRect().contains(inParent)) {
            cut << QStringLiteral("%1: its text reaches over its frame's edge").arg(name);
            continue;
        }
        for (QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A sibling that encloses the whole control is taken as its background and is no
            // neighbour to collide with.
            if (other == w || !other->isVisible() || other->geometry().contains(w->geometry())) continue;
            // The extra pixel on each side makes mere adjacency count: text whose last column is
            // 50 touches a sibling starting at 51, but not one starting at 52.
            if (inParent.adjusted(-1, -1, 1, 1).intersects(other->geometry()))
                cut << QStringLiteral("%1: its text touches %2").arg(name, other->objectName());
        }
    }
    return cut;
}

class CaptionsTest : public WorkspaceTest {};

TEST_F(CaptionsTest, EveryWindowShowsEachCaptionWhole) {
    struct Window {
        const char* name;
        std::function<QWidget*()> open;  // shows the window, which the test then closes
        // Whether at least one caption must be found. It keeps a window from passing merely
        // because nothing was measured.
        bool captioned = true;
    };
    // Holds the windows built here until the end of the test. The main window and the two
    // instance() dialogs are not put in, as they are not this test's to delete.
    std::vector<std::unique_ptr<QWidget>> owned;
    auto own = [&owned](QWidget* w) {
        owned.emplace_back(w);
        w->show();
        return w;
    };
    const Window windows[] = {
        {"main window and a document", [this] { return static_cast<QWidget*>(main.get()); }},
        {"splash", [&] { return own(new Form8()); }},
        {"About", [&] { return own(new Form4()); }},
        {"Options, General", [&] { return own(new Form6(main.get())); }},
        {"Options, AutoSave",
         [&] {
             auto* f = new Form6(main.get());
             own(f);
             f->TabStrip1->setCurrentIndex(1);
             return f;
         }},
        {"Font",
         [&] {
             auto* f = new Form2(main.get());
             f->Form_Load();
             return own(f);
         }},
        {"Find",
         [] {
             Form3::ShowDialog();
             return static_cast<QWidget*>(Form3::instance());
         }},
        {"Insert Date - Time",
         [&] {
             auto* f = new form7(main.get());
             f->Form_Load();
             return own(f);
         }},
        {"Page Setup",
         [] {
             form5::ShowDialog();
             return static_cast<QWidget*>(form5::instance());
         }},
        {"Check Spelling", [&] { return own(new FOrt(main.get())); }},
        {"Calculator", [&] { return own(new calculator(main.get())); }},
        {"HTML editor, whose tool buttons show pictures only", [&] { return own(new frmEditor()); }, false},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        QWidget* window = w.open();
        ASSERT_NE(window, nullptr);
        // Pending show and layout events must run first, or the geometry read below could be out
        // of date.
        processEvents();
        ASSERT_TRUE(window->isVisible());
        int measured = 0;
        const QStringList cut = cutCaptions(window, measured);
        // Works both ways: a captioned window must yield a caption, and the HTML editor must yield
        // none.
        EXPECT_EQ(measured > 0, w.captioned);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
    // These two were opened through ShowDialog and are not in `owned`, so they are closed by hand
    // if they still exist.
    for (QWidget* w : {static_cast<QWidget*>(Form3::instance()), static_cast<QWidget*>(form5::instance())})
        if (w) w->close();
    owned.clear();
    processEvents();
}

}  // namespace
