/*
 * Drives the options dialog against a real main window and checks what reaches it. The dialog
 * governs the clock, Timer1 with status panel 2, the date, Timer2 with panel 3, and the autosave
 * minutes, kept as text in Txtuserinput. Changes stay in the dialog until Apply or OK carries them
 * over, and Cancel drops what has not been applied. Most tests therefore change a control, press a
 * button and then look at the main window rather than the dialog.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "support/keys.h"
#include "support/workspace_fixture.h"
#include "workspace/options_dialog.h"

namespace {

class OptionsTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // Calls both handlers directly so that panels 2 and 3 hold text without waiting for a
        // tick; otherwise an empty panel later would not prove that it was cleared.
        main->Timer1_Timer();
        main->Timer2_Timer();
    }
    std::unique_ptr<Form6> open() { return std::make_unique<Form6>(main.get()); }
    QString minutes() const { return main->Txtuserinput->text(); }
};

TEST_F(OptionsTest, OpensWithTheDesignValues) {
    auto f = open();
    EXPECT_EQ(f->windowTitle(), "Options");
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check2->isChecked());
    EXPECT_EQ(f->Check1->text(), "Show Clock");
    EXPECT_EQ(f->Check2->text(), "Show Date");
    EXPECT_TRUE(f->Text1->text().isEmpty());
    EXPECT_FALSE(f->apply->isEnabled());
    EXPECT_EQ(f->TabStrip1->currentIndex(), 0);
    EXPECT_EQ(f->TabStrip1->tabText(0), "General");
    EXPECT_EQ(f->TabStrip1->tabText(1), "AutoSave");
    EXPECT_EQ(f->TabStrip1->tabToolTip(1), "AutoSave Options");
    EXPECT_EQ(f->Label1->text(), QString(87, ' ') + "General Options for Quillmere.");
    EXPECT_EQ(f->Label2->text(), QString(92, ' ') + "Auto Save Options for Quillmere.");
    EXPECT_EQ(f->Ok->text(), "&OK");
    EXPECT_EQ(f->Cancel->text(), "&Cancel");
    EXPECT_EQ(f->apply->text(), "&Apply");
    EXPECT_EQ(f->Command3->text(), "Restore Original Values");
    // With both flags off, Enter pressed in another control of the dialog does not press OK.
    EXPECT_FALSE(f->Ok->isDefault() || f->Ok->autoDefault());
    // A child widget counts as visible only once its window is shown, so the page checks must come
    // after this.
    f->show();
    EXPECT_TRUE(f->Frame1->isVisible());
    EXPECT_FALSE(f->Frame2->isVisible());
    f->TabStrip1->setCurrentIndex(1);
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_TRUE(f->Frame2->isVisible());
}

TEST_F(OptionsTest, BothCheckBoxesShowOnLightGrey) {
    auto f = open();
    f->show();
    processEvents();
    const QImage shot = f->grab().toImage();
    const QColor grey(192, 192, 192);
    for (const QCheckBox* c : {f->Check1, f->Check2}) {
        SCOPED_TRACE(c->objectName().toStdString());
        // Beyond the caption, and in the corners around the tick box.
        for (const QPoint at : {QPoint(c->width() - 3, c->height() / 2), QPoint(0, 0), QPoint(0, c->height() - 1)})
            EXPECT_EQ(shot.pixelColor(c->mapTo(f.get(), at)), grey) << at.x() << "," << at.y();
    }
    // Taken halfway across the page and 6 pixels above Check2. Without it, a dialog that was grey
    // all over would pass too.
    EXPECT_NE(shot.pixelColor(f->Frame1->mapTo(f.get(), QPoint(f->Frame1->width() / 2, f->Check2->y() - 6))), grey)
        << "the page around them keeps the dialog's colour";
}

TEST_F(OptionsTest, OkSwitchesAClockThatWasOffBackOn) {
    auto f = open();
    f->Check1->click();
    EXPECT_TRUE(f->apply->isEnabled());
    f->apply->click();
    EXPECT_FALSE(main->Timer1->isActive());
    EXPECT_TRUE(main->StatusBar1->panelText(2).isEmpty());
    EXPECT_TRUE(main->Timer2->isActive());
    EXPECT_FALSE(main->StatusBar1->panelText(3).isEmpty());
    f->Cancel->click();

    // A new dialog opens with both boxes ticked whatever the timers are doing, so pressing OK
    // unchanged starts the clock that was stopped above.
    auto again = open();
    EXPECT_TRUE(again->Check1->isChecked());
    again->Ok->click();
    EXPECT_TRUE(main->Timer1->isActive());
}

TEST_F(OptionsTest, OkWithShowDateClearedStopsOnlyTheDate) {
    auto f = open();
    f->Check2->click();
    f->Ok->click();
    EXPECT_FALSE(main->Timer2->isActive());
    EXPECT_TRUE(main->StatusBar1->panelText(3).isEmpty());
    EXPECT_TRUE(main->Timer1->isActive());
    EXPECT_FALSE(main->StatusBar1->panelText(2).isEmpty());
}

TEST_F(OptionsTest, ApplySetsTheIntervalOnlyFromANumber) {
    struct Case {
        const char* typed;
        // The text is taken over as typed, "1e1" and not 10. "5 minutes" begins with a number but
        // is not one as a whole, so the interval stays "0".
        const char* interval;  // after Apply, starting from "0"
        const char* box;
        bool applyEnabled;
    };
    const Case cases[] = {
        {"5", "5", "5", false},          {"0.5", "0.5", "0.5", false}, {"-2", "-2", "-2", false},
        {"1e1", "1e1", "1e1", false},    {"abc", "0", "abc", false},  {"5 minutes", "0", "5 minutes", false},
        {"1,5", "0", "1,5", false},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a refused text cannot pass on a value left by the one
        // before.
        main->Txtuserinput->setText("0");
        auto f = open();
        f->Text1->setText(QString::fromLatin1(c.typed));
        f->apply->click();
        EXPECT_EQ(minutes(), c.interval) << c.typed;
        EXPECT_EQ(f->Text1->text(), c.box) << c.typed;
        EXPECT_EQ(f->apply->isEnabled(), c.applyEnabled) << c.typed;
    }
}

TEST_F(OptionsTest, EmptyBoxKeepsTheIntervalInForce) {
    main->Txtuserinput->setText("7");
    auto f = open();
    f->Text1->setText("3");
    // Typing and then clearing leaves the box empty but changed, which enables Apply; click() does
    // nothing on a disabled button. Apply then keeps 7 and puts "0" in the box.
    f->Text1->clear();
    f->apply->click();
    EXPECT_EQ(minutes(), "7");
    EXPECT_EQ(f->Text1->text(), "0");
}

TEST_F(OptionsTest, OkTakesTheMinutesBoxToo) {
    auto f = open();
    f->Text1->setText("10");
    f->Ok->click();
    EXPECT_EQ(minutes(), "10");
}

TEST_F(OptionsTest, RestoreOriginalValuesChangesNothingUntilApply) {
    auto f = open();
    f->Check1->click();
    f->Check2->click();
    f->apply->click();
    // The timers must really be off here, or the later checks that Command3 leaves them off would
    // prove nothing.
    ASSERT_FALSE(main->Timer1->isActive());
    f->Command3->click();
    EXPECT_TRUE(f->Check1->isChecked());
    EXPECT_TRUE(f->Check2->isChecked());
    EXPECT_TRUE(f->apply->isEnabled());
    EXPECT_FALSE(main->Timer1->isActive());
    EXPECT_FALSE(main->Timer2->isActive());
    f->apply->click();
    EXPECT_TRUE(main->Timer1->isActive());
    EXPECT_TRUE(main->Timer2->isActive());
}

TEST_F(OptionsTest, CancelAfterApplyKeepsWhatApplySet) {
    auto f = open();
    f->Text1->setText("2");
    f->Check1->click();
    f->apply->click();
    // From here on nothing is applied: the cleared date box and the 9 are lost with Cancel, while
    // the 2 and the stopped clock stay.
    f->Check2->click();
    f->Text1->setText("9");
    f->Cancel->click();
    EXPECT_EQ(minutes(), "2");
    EXPECT_FALSE(main->Timer1->isActive());
    EXPECT_TRUE(main->Timer2->isActive());
}

TEST_F(OptionsTest, MenuItemShowsTheDialogModallyAndEscapeDoesNotCloseIt) {
    bool seen = false;
    // Queued before the trigger below, which does not return while the modal dialog is open; the
    // dialog's own event loop runs this block, and close() ends the wait.
    QTimer::singleShot(0, [&] {
        auto* f = qobject_cast<Form6*>(QApplication::activeModalWidget());
        ASSERT_TRUE(f);
        seen = true;
        // Window activation arrives through the event loop, so the test waits for it before
        // sending a key.
        ASSERT_TRUE(QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }));
        keys::press(Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        f->Check2->click();
        f->close();  // the close box applies nothing
    });
    main->item("mnuopts")->trigger();
    // Shows that the block above ran and found the dialog; without this the test could pass with
    // no dialog shown.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(main->Timer2->isActive());
    // The dialog must not stay behind as a child of the main window, where each use of the menu
    // would add another.
    EXPECT_TRUE(main->findChildren<Form6*>().isEmpty());
}

}  // namespace
