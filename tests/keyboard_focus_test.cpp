// Where the keys go in the main window: every key is sent to the widget that the
// window system would give it to, and each test asserts who holds the focus.
#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

#include "editing/find_dialog.h"
#include "editing/page_setup_dialog.h"
#include "support/keys.h"
#include "support/workspace_fixture.h"

namespace {

// Starts each test with the main window active and the keyboard in the document of slot 1. The
// tests ask QApplication for the focus instead of assuming it, since the simulated keys go
// wherever it is.
class KeyboardTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        main->activateWindow();
        // Some platforms refuse to activate a window. Without activation no focus check means
        // anything, so the test is skipped instead of failing.
        if (!QTest::qWaitForWindowActive(main.get())) GTEST_SKIP() << "the main window cannot be activated here";
        text(1)->setFocus();
        processEvents();
    }

    QWidget* focus() const { return QApplication::focusWidget(); }
    // The MDI area is expected to hold the focus whenever no document can take keys.
    QWidget* workspace() const { return main->mdiArea(); }

    // Puts the keyboard into a combo the way a user does: a click into its edit part.
    void clickInto(ui::ChoiceCombo* combo) {
        // Qt makes the combo the focus proxy of its line edit, so after this click the focus
        // widget is the combo itself. The tests compare with the combo for that reason.
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        processEvents();
    }

    // Runs command; when its modal window is up, act runs on it (and closes it).
    static bool whileModal(const std::function<void()>& command, const std::function<void(QDialog*)>& act) {
        bool seen = false;
        // The timer is queued before command blocks in its modal loop, and fires inside that loop.
        // Message boxes are caught as well, since QMessageBox is a QDialog.
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                act(d);
            }
        });
        command();
        // Focus changes after the closing arrive as events; they are handled here so that callers
        // can check the focus straight away.
        processEvents();
        return seen;
    }
};

// --- Minimising -------------------------------------------------------------------

TEST_F(KeyboardTest, AMinimisedDocumentTakesNoKeysAndGetsThemBackWhenRestored) {
    // The menu command and the window's own minimising must both end with the keyboard outside the
    // document.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Minimize all", [this] { main->mnuMinimizeAll_Click(); }},
        {"its own minimise button", [this] { doc(1)->showMinimized(); }},
    };
    for (const auto& [name, minimise] : ways) {
        SCOPED_TRACE(name);
        text(1)->setText("abc");
        // The round before left a changed text and a caption with a star, so both are reset;
        // otherwise the caption check after minimising would fail in the second round.
        Module1::modified[1] = false;
        doc(1)->setCaption("Document 1");
        text(1)->setFocus();
        processEvents();
        minimise();
        processEvents();
        ASSERT_TRUE(doc(1)->isMinimized());
        EXPECT_EQ(focus(), workspace());
        // Letters would show up in the text and Backspace would remove the "c", so an unchanged
        // "abc" proves that neither kind of key arrived.
        keys::type("zzz");
        keys::press(Qt::Key_Backspace);
        EXPECT_EQ(text(1)->Text(), "abc");
        EXPECT_EQ(doc(1)->Caption(), "Document 1");

        doc(1)->showMaximized();
        processEvents();
        EXPECT_EQ(focus(), text(1));
        keys::type("d");
        // Looks for the letter anywhere, since the test does not fix where the caret stands after
        // setText.
        EXPECT_TRUE(text(1)->Text().contains('d'));
        EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    }
}

TEST_F(KeyboardTest, NextDocumentToAMinimisedOneLeavesTheKeysOutsideIt) {
    main->mnunew_Click();
    processEvents();
    main->mnuMinimizeAll_Click();
    processEvents();
    // Both documents are minimised, so the one that becomes active cannot take keys, and neither
    // text may change.
    main->mnuNextDoc_Click();
    processEvents();
    EXPECT_EQ(focus(), workspace());
    keys::type("q");
    EXPECT_EQ(text(1)->Text(), "");
    EXPECT_EQ(text(2)->Text(), "");
}

// --- Closing the last document ---------------------------------------------------

TEST_F(KeyboardTest, AfterTheLastDocumentClosesCtrlVPastesIntoANewDocument) {
    const std::pair<const char*, void (MDIForm1::*)()> closings[] = {
        {"Close", &MDIForm1::mnuClose_Click},
        {"Close all", &MDIForm1::mnuCloseAll_Click},
    };
    for (const auto& [name, close] : closings) {
        SCOPED_TRACE(name);
        // Typing marks the document as modified, which is why an answer to the question about
        // saving is prepared below. In the second round the text lands in the document that the
        // first round's paste created.
        keys::type("typed");
        ASSERT_TRUE(Module1::modified[1]);
        dialogs->answerMessage(ui::Answer::No);
        (main.get()->*close)();
        processEvents();
        // Slot 0 means that no document is active.
        ASSERT_EQ(activeSlot(), 0);
        EXPECT_EQ(focus(), workspace());

        QApplication::clipboard()->setText("from the clipboard");
        // With no document open, the shortcut must first create one, in the freed slot 1, and then
        // paste into it.
        keys::press(Qt::Key_V, Qt::ControlModifier);
        processEvents();
        ASSERT_EQ(activeSlot(), 1);
        EXPECT_EQ(doc(1)->Caption(), "*Document 1");
        EXPECT_EQ(text(1)->Text(), "from the clipboard");
        EXPECT_EQ(focus(), text(1));
        // The paste must not end up in the font combo instead.
        EXPECT_TRUE(main->list1->currentText() != "from the clipboard");
    }
}

// --- The combos ---------------------------------------------------------------------

TEST_F(KeyboardTest, MenuShortcutsRunTheirCommandsFromTheCombos) {
    // check is run after the key and looks at what the command did to the document or the program.
    struct Case {
        const char* name;
        QKeyCombination key;
        std::function<void()> check;
    };
    // The expectations assume "one two three" with "two" selected and "clip" on the clipboard.
    // Pasting gives "one clip three", cutting or deleting leaves two spaces, and selecting all
    // covers 13 characters.
    const Case cases[] = {
        {"Ctrl+V", Qt::CTRL | Qt::Key_V, [this] { EXPECT_EQ(text(1)->Text(), "one clip three"); }},
        {"Ctrl+X", Qt::CTRL | Qt::Key_X,
         [this] {
             EXPECT_EQ(text(1)->Text(), "one  three");
             EXPECT_EQ(QApplication::clipboard()->text(), "two");
         }},
        {"Ctrl+A", Qt::CTRL | Qt::Key_A, [this] { EXPECT_EQ(text(1)->SelLength(), 13); }},
        {"Delete", QKeyCombination(Qt::Key_Delete), [this] { EXPECT_EQ(text(1)->Text(), "one  three"); }},
        {"Ctrl+K", Qt::CTRL | Qt::Key_K,
         [this] { EXPECT_TRUE(main->item("CheckItalic")->isChecked()); }},
        {"Ctrl+U", Qt::CTRL | Qt::Key_U, [this] { EXPECT_EQ(programEnded, 1); }},
    };
    // Each pair of combo and key starts from the same text, selection, clipboard and marks, so no
    // case depends on the one before.
    for (ui::ChoiceCombo* combo : {main->list1, main->list2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + combo->objectName().toStdString());
            text(1)->setText("one two three");
            text(1)->select(4, 3);
            main->item("CheckItalic")->setChecked(false);
            programEnded = 0;
            QApplication::clipboard()->setText("clip");
            clickInto(combo);
            ASSERT_EQ(focus(), combo);
            const QString comboText = combo->currentText();
            // A line edit normally claims Ctrl+V, Ctrl+X, Ctrl+A and Delete for itself before
            // shortcuts are tried. Here the menu has to win, so the document changes while the
            // combo keeps both its text and the focus.
            keys::press(c.key.key(), c.key.keyboardModifiers());
            processEvents();
            c.check();
            EXPECT_EQ(combo->currentText(), comboText);
            EXPECT_EQ(focus(), combo);
        }
    }
}

TEST_F(KeyboardTest, TheWheelOverAComboWithoutTheFocusChoosesNothing) {
    text(1)->setText("abc");
    // Selects the whole text so that a choice made by the wheel would change its font or size and
    // be noticed below.
    text(1)->select(0, 3);
    text(1)->setSelFontSize(12);
    for (ui::ChoiceCombo* combo : {main->list1, main->list2}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        const QString before = combo->currentText();
        const QPointF at(combo->width() / 3.0, combo->height() / 2.0);
        // An angle of -120 is one notch towards the user, which moves an ordinary QComboBox to its
        // next entry even without the focus. The position, a third of the width in, lies over the
        // edit part.
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        processEvents();
        EXPECT_EQ(combo->currentText(), before);
        EXPECT_EQ(text(1)->SelFontSize(), 12.0);
        EXPECT_EQ(text(1)->SelFontName(), "Arial");
        EXPECT_EQ(focus(), text(1));
    }
}

TEST_F(KeyboardTest, TheRightButtonOnAComboArrowShowsNoMenu) {
    int popups = 0;
    // Replaces the menu display with a counter, so no pop-up blocks the test.
    main->popupMenu = [&](QMenu*) { ++popups; };
    for (ui::ChoiceCombo* combo : {main->list1, main->list2}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        // initFrom copies only general widget state. The style must be told that the combo is
        // editable to place the arrow where it is drawn.
        opt.editable = true;
        const QPoint arrow =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo).center();
        QTest::mousePress(combo, Qt::RightButton, {}, arrow);
        // The window system reports a right click both as a mouse press and as a context menu
        // event, so both are sent.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, arrow, combo->mapToGlobal(arrow));
        QApplication::sendEvent(combo, &menu);
        QTest::mouseRelease(combo, Qt::RightButton, {}, arrow);
        processEvents();
        EXPECT_EQ(popups, 0);
        // The counter sees only menus that go through the hook; this also catches one that Qt
        // opens itself.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// --- Shortcuts of the menus ----------------------------------------------------------

TEST_F(KeyboardTest, CtrlF4ClosesTheActiveDocumentInEveryWindowState) {
    const std::pair<const char*, std::function<void(Form1*)>> states[] = {
        {"maximised", [](Form1* f) { f->showMaximized(); }},
        {"normal", [](Form1* f) { f->showNormal(); }},
        {"minimised", [](Form1* f) { f->showMinimized(); }},
    };
    for (const auto& [name, state] : states) {
        SCOPED_TRACE(name);
        // The shortcut closes slot 2 in each round, so the new document gets that slot again.
        main->mnunew_Click();
        processEvents();
        ASSERT_EQ(activeSlot(), 2);
        state(doc(2));
        processEvents();
        // The change of window state must not make the other document active, or the key would
        // close the wrong one.
        ASSERT_EQ(activeSlot(), 2);
        keys::press(Qt::Key_F4, Qt::ControlModifier);
        processEvents();
        EXPECT_FALSE(Module1::inUse[2]);
        EXPECT_TRUE(Module1::inUse[1]);
        // Cleans up if the key did nothing, so the next window state is still tested from the same
        // start.
        if (Module1::inUse[2]) doc(2)->close();
        processEvents();
    }
}

TEST_F(KeyboardTest, AltFOpensTheFileMenuEveryTimeAndFormatStaysReachableByArrows) {
    QMenu* file = main->menu("mnuFile");
    QMenu* format = main->menu("mnuFormat");
    // The captions of File and Format share the mnemonic F. Qt steps through shortcuts that are
    // equal, so a second Alt+F could reach the other menu; three rounds show that it does not.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        keys::press(Qt::Key_F, Qt::AltModifier);
        processEvents();
        EXPECT_TRUE(file->isVisible());
        EXPECT_FALSE(format->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), file);
        // The first Esc closes the menu, the second takes the keyboard out of the menu bar.
        keys::press(Qt::Key_Escape);
        keys::press(Qt::Key_Escape);
        processEvents();
        text(1)->setFocus();
        processEvents();
    }
    keys::press(Qt::Key_F, Qt::AltModifier);
    // Edit, View, its Toolbars submenu, Insert, Format.
    for (int n = 0; n < 5; ++n) keys::press(Qt::Key_Right);
    processEvents();
    EXPECT_TRUE(format->isVisible());
    keys::press(Qt::Key_Escape);
    keys::press(Qt::Key_Escape);
}

// --- Dialogs and the spelling check give the keys back --------------------------------

TEST_F(KeyboardTest, TheDocumentGetsTheKeysBackWhenAModalWindowCloses) {
    const std::pair<const char*, void (MDIForm1::*)()> commands[] = {
        {"Font", &MDIForm1::mnuFont_Click},     {"Date - Time", &MDIForm1::mnudate_Click},
        {"Options", &MDIForm1::mnuopts_Click},  {"About", &MDIForm1::mnuabout_Click},
        {"Calculator", &MDIForm1::mnucalc_Click},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        // The focus was elsewhere in the main window when the command ran.
        clickInto(main->list1);
        ASSERT_EQ(focus(), main->list1);
        // The dialog is rejected as soon as it is up. The result also proves that the command
        // really opened a modal window.
        EXPECT_TRUE(whileModal([&] { (main.get()->*command)(); }, [](QDialog* d) { d->reject(); }));
        EXPECT_EQ(QApplication::activeWindow(), main.get());
        // The keys go to the document and not back to the combo that had them before the command.
        EXPECT_EQ(focus(), text(1));
    }
}

TEST_F(KeyboardTest, TheDocumentGetsTheKeysBackWhenAMessageBoxOrAnInputBoxCloses) {
    const std::pair<const char*, std::function<void()>> boxes[] = {
        {"message box", [] { ui::MsgBox("A question", ui::Buttons::YesNo); }},
        {"input box", [] { ui::InputBox("A key", QString(), QString(), true); }},
    };
    // While the fixture's scripted dialogs are installed, questions are answered from the script.
    // They are taken out so that real boxes open and move the focus, and put back at the end for
    // the tests' usual set-up.
    ui::setDialogs(nullptr);  // the program's own boxes
    for (const auto& [name, show] : boxes) {
        SCOPED_TRACE(name);
        clickInto(main->list2);
        ASSERT_EQ(focus(), main->list2);
        EXPECT_TRUE(whileModal(show, [](QDialog* d) { d->reject(); }));
        EXPECT_EQ(QApplication::activeWindow(), main.get());
        EXPECT_EQ(focus(), text(1));
    }
    ui::setDialogs(dialogs.get());
}

TEST_F(KeyboardTest, TheDocumentGetsTheKeysBackWhenFindOrPageSetupCloses) {
    // These windows are not modal: the command returns while the window is open, so the test can
    // fetch it through instance() and needs no timer.
    const std::pair<const char*, std::function<QWidget*()>> windows[] = {
        {"Find", [this] {
             main->mnuFind_Click();
             return static_cast<QWidget*>(Form3::instance());
         }},
        {"Page Setup", [this] {
             main->mnuconfig_Click();
             return static_cast<QWidget*>(form5::instance());
         }},
    };
    for (const auto& [name, open] : windows) {
        SCOPED_TRACE(name);
        QWidget* w = open();
        ASSERT_TRUE(w);
        // The window must have been active first, or finding the main window active after the
        // closing would prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }));
        w->close();
        processEvents();
        EXPECT_EQ(QApplication::activeWindow(), main.get());
        EXPECT_EQ(focus(), text(1));
    }
}

TEST_F(KeyboardTest, TheCheckedDocumentGetsTheKeysBackAfterASpellingCheck) {
    QFile dictionary(dir.path() + "/dicc.dic");
    ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
    // Holds both words typed below, so the check finds nothing to ask about and runs through
    // without a dialog.
    dictionary.write("hello world ");
    dictionary.close();
    keys::type("hello world");
    main->mnuspell_Click();
    processEvents();
    // The text box must accept input again once the check is over; a disabled one could not hold
    // the focus.
    EXPECT_TRUE(text(1)->isEnabled());
    EXPECT_EQ(focus(), text(1));
    // Moves to the end of the line, because the caret position that the check leaves behind is not
    // part of this test.
    keys::press(Qt::Key_End);
    keys::type("!");
    EXPECT_EQ(text(1)->Text(), "hello world!");
    EXPECT_TRUE(dialogs->calls().empty());
}

}  // namespace
