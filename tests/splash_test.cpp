/*
 * Drives the splash form with synthetic mouse events and checks its look, its hover colours and
 * what its two labels do. Each test starts with a freshly shown splash, and the end-of-program
 * hook is replaced by a counter, so Exit can be observed while the test run goes on. Simple clicks
 * go straight to a label; the last test sends them through the window, so that Qt picks the
 * receiver. Deferred deletions are flushed by hand before a test checks whether the splash is
 * gone.
 */
#include <QApplication>
#include <QMdiArea>
#include <QPointer>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/platform.h"
#include "ui/scripted_dialogs.h"
#include "workspace/document_window.h"
#include "workspace/splash_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

namespace {

QColor textColor(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// The pointer moving over w, with no button down.
void hover(QWidget* w) {
    const QPointF at(5, 5);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Delivered synchronously, so the colours can be read as soon as this returns. Qt withholds a
    // move with no button down from a widget whose mouse tracking is off.
    QApplication::sendEvent(w, &move);
}

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::ResetTable();
        ui::setEndProgram([this] { ++ended; });
        splash = new Form8();
        splash->show();
    }
    void TearDown() override {
        // Null if the test already closed the splash, and deleting null does nothing.
        delete splash.data();
        // Slots count from 1. The flags are cleared before the main window goes, so that no
        // document counts as modified when it closes.
        for (int s = 1; s <= Module1::kSlots; ++s) Module1::modified[size_t(s)] = false;
        delete MDIForm1::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::ResetTable();
        // The hook captured this fixture, so it must not outlive it.
        ui::setEndProgram(nullptr);
    }
    // Becomes null when the form is destroyed, which is how the tests see that it closed.
    QPointer<Form8> splash;
    ui::ScriptedDialogs dialogs;
    int ended = 0;
};

TEST_F(SplashTest, HasItsSizeAndLabels) {
    // A twip is 1/1440 inch: at 96 dots per inch a pixel is 15 twips, which makes this 429 by 266
    // pixels.
    EXPECT_EQ(splash->size(), QSize(ui::twipsToPixelsX(6435), ui::twipsToPixelsY(3990)));
    EXPECT_EQ(splash->Label1->text(), "Continue");
    EXPECT_EQ(splash->Label2->text(), "Exit");
    EXPECT_EQ(splash->Label1->pos(), QPoint(ui::twipsToPixelsX(3480), ui::twipsToPixelsY(3480)));
    EXPECT_DOUBLE_EQ(splash->Label1->font().pointSizeF(), 20.25);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(SplashTest, TheLabelUnderThePointerTurnsRed) {
    const QColor red(255, 0, 0), black(0, 0, 0);
    hover(splash->Label1);
    EXPECT_EQ(textColor(splash->Label1), red);
    EXPECT_EQ(textColor(splash->Label2), black);
    // Moving over the form itself must turn the red label black again.
    hover(splash);
    EXPECT_EQ(textColor(splash->Label1), black);
    EXPECT_EQ(textColor(splash->Label2), black);
    hover(splash->Label2);
    EXPECT_EQ(textColor(splash->Label1), black);
    EXPECT_EQ(textColor(splash->Label2), red);
}

TEST_F(SplashTest, ExitEndsTheProgramWithoutTheMainWindow) {
    QTest::mouseClick(splash->Label2, Qt::LeftButton);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(MDIForm1::instance(), nullptr);
}

TEST_F(SplashTest, ContinueClosesTheSplashAndShowsTheLoadedMainWindow) {
    QTest::mouseClick(splash->Label1, Qt::LeftButton);
    // Runs a deletion posted by the click; without it the splash could still exist at the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    MDIForm1* main = MDIForm1::instance();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowTitle().startsWith("Quillmere"));
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->mdiArea()->subWindowList()[0]->windowTitle(), "Document 1");
    EXPECT_EQ(main->StatusBar1->panelText(1), "Welcome to Quillmere.");
    EXPECT_EQ(ended, 0);
}

// Presses and releases through the splash's window, as the window system delivers them:
// the control under the press receives the release, wherever it happens.
TEST_F(SplashTest, ALabelActsOnlyOnAReleaseOverTheLabelItWasPressedOn) {
    enum Place { Continue, Exit, Picture };
    struct Case {
        Place press, release;
        bool opens, ends;
    };
    const Case cases[] = {
        {Continue, Continue, true, false}, {Exit, Exit, false, true},     {Continue, Picture, false, false},
        {Exit, Picture, false, false},     {Continue, Exit, false, false}, {Exit, Continue, false, false},
        {Picture, Continue, false, false}, {Picture, Exit, false, false},
    };
    // One splash serves successive cases until a case closes it; the first case does, so the
    // second starts with a new one.
    for (const Case& c : cases) {
        // Indexed by Place, so the order must match the enum.
        const char* names[] = {"Continue", "Exit", "the picture"};
        SCOPED_TRACE(testing::Message() << "pressed on " << names[c.press] << ", released on " << names[c.release]);
        if (!splash) {
            splash = new Form8();
            splash->show();
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
        ended = 0;
        // Gives a point in the splash's coordinates, which the window-level events below need.
        auto at = [this](Place p) {
            if (p == Picture) return QPoint(10, 10);
            QLabel* l = p == Continue ? splash->Label1 : splash->Label2;
            return l->mapTo(splash.data(), l->rect().center());
        };
        QWindow* window = splash->windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at(c.press));
        QTest::mouseMove(window, at(c.release));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at(c.release));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(MDIForm1::instance() != nullptr, c.opens);
        EXPECT_EQ(splash.isNull(), c.opens);
        EXPECT_EQ(ended, c.ends ? 1 : 0);
        // Null unless this case opened the main window; removing it lets the next case start
        // without one.
        delete MDIForm1::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
