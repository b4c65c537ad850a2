// The main window: menu tree, toolbars and their dispatch, View toggles and pop-up,
// shortcuts, arrangement, clock and date, Exit.
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "support/keys.h"
#include "support/workspace_fixture.h"

using namespace Module1;

namespace {

// Records the menus that the window wants to pop up, by object name, instead of showing them. A
// real pop-up would wait for input and hold up the test.
class MainWindowTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        main->popupMenu = [this](QMenu* m) { popups.push_back(m->objectName()); };
    }
    // A point of w that no child widget covers.
    static QPoint bare(QWidget* w) {
        // Searches from the top right corner in steps of two pixels, as childAt returns null where
        // only w itself lies. A press at such a point reaches the bar and not one of its buttons.
        // If the bar is fully covered, the test is marked as failed and a null point is returned.
        for (int y = 1; y < w->height(); y += 2)
            for (int x = w->width() - 2; x > 0; x -= 2)
                if (!w->childAt(x, y)) return {x, y};
        ADD_FAILURE() << "no bare point in " << w->objectName().toStdString();
        return {};
    }
    // Needs an open document, since the focus is put into the text of the active slot.
    void activate() {
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        text(activeSlot())->setFocus();
    }
    std::vector<QString> popups;
};

// The shortcut is written in Qt's portable form, and an empty text means that the item must have
// none.
struct MenuItem {
    const char* name;
    const char* caption;
    const char* shortcut;
};

TEST_F(MainWindowTest, MenuTreeHasEveryItemWithItsCaptionAndShortcut) {
    const MenuItem items[] = {
        {"mnuNew", "&New", "Ctrl+Q"},
        {"mnuOpen", "&Open", "Ctrl+O"},
        {"mnuSave", "&Save", "Ctrl+G"},
        {"mnuSaveAs", "S&ave as ...", ""},
        {"mnuconfig", "&Page Setup ...", ""},
        {"mnuPrint", "&Print ...", "Ctrl+P"},
        {"mnuClose", "&Close", "Ctrl+F4"},
        {"mnuCloseAll", "C&lose all", ""},
        {"mnuExit", "&Exit", "Ctrl+U"},
        {"mnuUndo", "&Undo", "Ctrl+Z"},
        {"mnuCut", "&Cut", "Ctrl+X"},
        {"mnuCopy", "C&opy", "Ctrl+C"},
        {"mnuPaste", "&Paste", "Ctrl+V"},
        {"mnuDelete", "&Delete", "Del"},
        {"mnuSelectAll", "&Select all", "Ctrl+A"},
        {"mnuFind", "&Find", "Ctrl+F"},
        {"mnuFindNext", "F&ind Next", "F3"},
        {"mnubars", "&Toolbars", ""},
        {"mnuestandar", "&Standar", ""},
        {"mnufont2", "&Font", ""},
        {"tools", "&Tools", ""},
        {"mnuruler", "&Ruler", ""},
        {"mnudate", "&Time && Date", ""},
        {"mnuInsertFileName", "&FileName", ""},
        {"mnuInsertPathAndFile", "&Path && File", ""},
        {"mnufont", "&Font", "F9"},
        {"mnuEncryptHex", "&Encrypt (Hex)", "Shift+F1"},
        {"mnuDecryptHex", "&Decrypt (Hex)", "Shift+F2"},
        {"mnuEncryptBinary", "En&crypt (Binary)", "Shift+F3"},
        {"mnuDecryptBinary", "Decr&ypt (Binary)", "Shift+F4"},
        {"CheckBold", "&Bold", "Ctrl+N"},
        {"CheckItalic", "&Italic", "Ctrl+K"},
        {"CheckStrikeLine", "&Underline", "Ctrl+S"},
        {"mnucase", "Chan&ge Case", ""},
        {"mnu_min", "&Lower Case", ""},
        {"mnu_may", "U&per case", ""},
        {"mnuscript", "&Script", ""},
        {"mnusuper", "S&uperscript", ""},
        {"mnusub", "&Subscript", ""},
        {"mnunoscript", "No &Scripting", ""},
        {"mnumore", "&Increase Indent", ""},
        {"mnuless", "&Reduce Indent", ""},
        {"mnuopts", "&Options ...", ""},
        {"mnuspell", "&Check Spelling ...", ""},
        {"mnuhtml", "&HTML Editor", ""},
        {"mnucalc", "C&alculator", ""},
        {"mnuArrHoriz", "Tile &Horizontally", ""},
        {"mnuArrVert", "Tile &Vertically", ""},
        {"mnuCascade", "&Cascade", ""},
        {"mnuArrIcons", "&Arrange Icons", ""},
        {"mnuMinimizeAll", "M&inimize all", ""},
        {"mnuNextDoc", "&Next Document", "F4"},
        {"mnuPreviousDoc", "&Previous Document", "F5"},
        {"mnuabout", "A&bout", ""},
    };
    for (const MenuItem& i : items) {
        // Items are found by object name, so a renamed action fails here even if its caption is
        // right.
        QAction* a = main->item(i.name);
        ASSERT_TRUE(a) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        // toString uses the portable form by default, so the comparison gives the same text on
        // each platform.
        EXPECT_EQ(a->shortcut().toString(), QString::fromUtf8(i.shortcut)) << i.name;
        EXPECT_TRUE(a->isEnabled() && a->isVisible()) << i.name;
        // The four View toggles start checked because their bars are shown at the start; any other
        // item in the table must be unchecked.
        const bool checkedAtStart = QStringList{"mnuestandar", "mnufont2", "tools", "mnuruler"}.contains(i.name);
        EXPECT_EQ(a->isChecked(), checkedAtStart) << i.name;
    }
    QStringList top;
    for (QAction* a : main->menuBar()->actions()) top << a->text();
    EXPECT_EQ(top, (QStringList{"&File", "&Edit", "&View", "&Insert", "&Format", "&Tools", "&Window", "&Help"}));

    // Separators stand where the tree has them.
    QStringList file;
    // Only the first twelve entries are compared, because the same menu also lists the open
    // documents.
    for (QAction* a : main->menu("mnuFile")->actions()) file << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(file.mid(0, 12), (QStringList{"mnuNew", "mnuOpen", "mnuSave", "mnuSaveAs", "-", "mnuconfig", "mnuPrint",
                                            "-", "mnuClose", "mnuCloseAll", "-", "mnuExit"}));
}

TEST_F(MainWindowTest, ToolbarsHoldTheirKeyedButtonsAndSeparatorsInOrder) {
    // Turns a bar into a list of names with "-" for a separator, so that one comparison covers
    // both content and order.
    auto layout = [](QToolBar* bar) {
        QStringList keys;
        for (QAction* a : bar->actions()) keys << (a->isSeparator() ? "-" : a->objectName());
        return keys;
    };
    EXPECT_EQ(layout(main->Toolbar1),
              (QStringList{"Nuevo", "Abrir", "Guardar", "-", "Deshacer", "-", "Imprimir", "Buscar", "Configurar", "-",
                           "Cortar", "Copiar", "Pegar", "-", "Negrita", "Cursiva", "Subrayado", "-", "Izquierda",
                           "Centrado", "Derecha", "-", "Punto"}));
    EXPECT_EQ(layout(main->Toolbar3), (QStringList{"Web", "Calculator", "-", "Time", "-", "Font", "-", "Spell"}));
    EXPECT_EQ(main->button("Buscar")->toolTip(), "Find");
    EXPECT_EQ(main->button("Time")->toolTip(), "Time && Date");
    EXPECT_EQ(main->button("Spell")->toolTip(), "Check Spell");
    // Left alignment starts as the pressed button of its group, matching a new paragraph.
    EXPECT_TRUE(main->button("Izquierda")->isChecked());
    EXPECT_FALSE(main->button("Negrita")->isChecked());
    EXPECT_FALSE(main->button("Nuevo")->isCheckable());
}

TEST_F(MainWindowTest, AlignmentKeysSetTheControlsCodes) {
    text(1)->setText("one\r\ntwo");
    // Only the first paragraph is touched, so the second can show that alignment works per
    // paragraph.
    text(1)->select(0, 3);
    main->Toolbar1_ButtonClick("Centrado");
    // The codes follow the control and not the order of the buttons: 0 is left, 1 is right and 2
    // is centred.
    EXPECT_EQ(text(1)->SelAlignment(), 2);
    main->Toolbar1_ButtonClick("Derecha");
    EXPECT_EQ(text(1)->SelAlignment(), 1);
    // The line break counts as two characters, so "two" starts at 3 + 2 = 5.
    text(1)->select(5, 0);
    EXPECT_EQ(text(1)->SelAlignment(), 0);  // the second paragraph is untouched
    // An empty selection is enough: the alignment applies to the paragraph that holds the caret.
    text(1)->select(0, 0);
    main->Toolbar1_ButtonClick("Izquierda");
    EXPECT_EQ(text(1)->SelAlignment(), 0);
    // The group buttons keep their own look: code never sets it.
    EXPECT_TRUE(main->button("Izquierda")->isChecked());
}

TEST_F(MainWindowTest, AlignmentKeyWithNoDocumentOpensOneFirst) {
    main->mnuClose_Click();
    processEvents();
    // The document must really be gone, or the button would simply act on it and the test would
    // prove nothing.
    ASSERT_FALSE(doc(1));
    main->Toolbar1_ButtonClick("Centrado");
    ASSERT_TRUE(doc(1));
    // The alignment must reach the document that the click has just created, not merely open it.
    EXPECT_EQ(text(1)->SelAlignment(), 2);
}

TEST_F(MainWindowTest, AlignmentKeyLeavesTheFocusAloneForADisabledControl) {
    activate();
    // Gives the focus a place outside the document, so a move into the text would be noticed.
    main->list1->setFocus();
    text(1)->setEnabled(false);
    main->Toolbar1_ButtonClick("Derecha");
    // The alignment is applied even to a disabled control; only the change of focus is left out.
    EXPECT_EQ(text(1)->SelAlignment(), 1);
    EXPECT_FALSE(text(1)->hasFocus());
    text(1)->setEnabled(true);
}

TEST_F(MainWindowTest, ToolbarKeysRunTheirCommandsAndUnknownKeysNothing) {
    // The slots are the measure: "Nuevo" must fill slot 2, and the two keys after it must leave
    // slot 3 empty.
    main->Toolbar1_ButtonClick("Nuevo");
    EXPECT_TRUE(doc(2));
    main->Toolbar1_ButtonClick("nuevo");  // case-sensitive
    main->Toolbar1_ButtonClick("Whatever");
    EXPECT_FALSE(doc(3));
    main->Toolbar3_ButtonClick("Font");
    // The Font key pops up the Change Case menu, which the hook records by its object name.
    EXPECT_EQ(popups, std::vector<QString>{"mnucase"});
    // A click on a button runs its key.
    main->button("Nuevo")->trigger();
    EXPECT_TRUE(doc(3));
}

TEST_F(MainWindowTest, ViewTogglesHideAndShowTheirControls) {
    // What the screen shows once the bars have laid themselves out again.
    auto toggle = [](const std::function<void()>& handler) {
        handler();
        processEvents();
    };
    // At 15 twips to a pixel this is 9195 / 15 = 613 pixels from the left edge of the bar.
    const int toolsAt = ui::twipsToPixelsX(9195);
    // Measured relative to CoolBar3, so the value does not change when bars above it are hidden.
    auto toolsPlace = [&] { return main->Toolbar3->mapTo(main->CoolBar3, QPoint()).x(); };
    ASSERT_EQ(toolsPlace(), toolsAt);

    // This toggle goes through its action, the ones below call the handler directly. Either way
    // the check mark has to agree with what is visible, so the handler must cope with an action
    // that has already flipped its own mark.
    toggle([&] { main->item("mnuestandar")->trigger(); });
    EXPECT_FALSE(main->CoolBar1->isVisible());
    EXPECT_FALSE(main->Toolbar1->isVisible());
    EXPECT_FALSE(main->item("mnuestandar")->isChecked());
    toggle([&] { main->item("mnuestandar")->trigger(); });
    EXPECT_TRUE(main->CoolBar1->isVisible());
    EXPECT_TRUE(main->Toolbar1->isVisible());
    EXPECT_TRUE(main->item("mnuestandar")->isChecked());

    toggle([&] { main->mnufont2_Click(); });
    EXPECT_FALSE(main->Toolbar2->isVisible());
    EXPECT_FALSE(main->list1->isVisible());
    EXPECT_FALSE(main->list2->isVisible());
    EXPECT_FALSE(main->ProgressBar1->isVisible());
    EXPECT_TRUE(main->CoolBar3->isVisible());
    EXPECT_TRUE(main->Toolbar3->isVisible());
    // Hiding the font controls must leave a gap. If the layout closed it, the tools bar would
    // slide to the left.
    EXPECT_EQ(toolsPlace(), toolsAt);
    EXPECT_FALSE(main->item("mnufont2")->isChecked());

    toggle([&] { main->tools_Click(); });
    EXPECT_FALSE(main->Toolbar3->isVisible());
    // CoolBar3 stays, although both bars inside it are now hidden.
    EXPECT_TRUE(main->CoolBar3->isVisible());
    EXPECT_FALSE(main->item("tools")->isChecked());

    toggle([&] { main->mnufont2_Click(); });
    // Being visible is not enough: a control laid out beyond the edge of the bar could not be
    // seen, so its whole rectangle, in the bar's coordinates, must lie inside.
    for (QWidget* w : {static_cast<QWidget*>(main->Toolbar2), static_cast<QWidget*>(main->list1),
                       static_cast<QWidget*>(main->list2), static_cast<QWidget*>(main->ProgressBar1)}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(main->CoolBar3->rect().contains(QRect(w->mapTo(main->CoolBar3, QPoint()), w->size())))
            << w->objectName().toStdString();
    }
    // Bringing back the font controls must not bring back the tools bar, which was switched off
    // separately.
    EXPECT_FALSE(main->Toolbar3->isVisible());
    toggle([&] { main->tools_Click(); });
    EXPECT_TRUE(main->Toolbar3->isVisible());
    EXPECT_EQ(toolsPlace(), toolsAt);
    EXPECT_TRUE(main->item("tools")->isChecked());

    toggle([&] { main->mnuruler_Click(); });
    EXPECT_FALSE(main->CoolBar2->isVisible());
    EXPECT_FALSE(main->item("mnuruler")->isChecked());
    toggle([&] { main->mnuruler_Click(); });
    EXPECT_TRUE(main->CoolBar2->isVisible());
    // The ruler picture has to return together with the bar that holds it.
    EXPECT_TRUE(main->Picture1->isVisible());
}

TEST_F(MainWindowTest, RightButtonOverTheFiveControlsPopsUpTheViewMenu) {
    // A widget together with a point in its own coordinates.
    struct Place {
        QWidget* widget;
        QPoint at;
    };
    // button() gives the action, not the widget. The tool button on screen is found by looking for
    // the one whose default action is that action.
    const QToolButton* nuevo = nullptr;
    for (auto* b : main->Toolbar1->findChildren<QToolButton*>())
        if (b->defaultAction() == main->button("Nuevo")) nuevo = b;
    ASSERT_TRUE(nuevo);
    // Toolbar1 appears twice, with a bare point and with a point on one of its buttons, since a
    // press on a button goes to the button first.
    const std::vector<Place> popupPlaces = {
        {main->CoolBar2, bare(main->CoolBar2)},
        {main->CoolBar3, bare(main->CoolBar3)},
        {main->Toolbar1, bare(main->Toolbar1)},
        {const_cast<QToolButton*>(nuevo), QPoint(5, 5)},
        {main->Toolbar2, bare(main->Toolbar2)},
        {main->ProgressBar1, QPoint(5, 5)},
    };
    for (const Place& p : popupPlaces) {
        popups.clear();
        QTest::mousePress(p.widget, Qt::LeftButton, {}, p.at);
        QTest::mouseRelease(p.widget, Qt::LeftButton, {}, p.at);
        // The left and middle buttons must do nothing, so the menu depends on the button and not
        // just on the press.
        QTest::mousePress(p.widget, Qt::MiddleButton, {}, p.at);
        EXPECT_TRUE(popups.empty()) << p.widget->objectName().toStdString();
        QTest::mousePress(p.widget, Qt::RightButton, {}, p.at);
        // Exactly one entry: the menu comes up on the press itself, and only once even if the
        // press travels on to a parent widget.
        EXPECT_EQ(popups, std::vector<QString>{"mnuview"}) << p.widget->objectName().toStdString();
    }
    // Neighbouring controls that must not answer, including the bar around Toolbar1 and the
    // document itself.
    const std::vector<Place> quietPlaces = {
        {main->Toolbar3, bare(main->Toolbar3)},
        {main->Picture1, QPoint(5, 5)},
        {main->list1, QPoint(5, 5)},
        {main->list2, QPoint(5, 5)},
        {main->StatusBar1, QPoint(5, 5)},
        {main->CoolBar1, bare(main->CoolBar1)},
        {text(1), QPoint(5, 5)},
    };
    for (const Place& p : quietPlaces) {
        popups.clear();
        // A real press goes to the innermost widget under the pointer, so the child is addressed
        // when there is one and the point is converted to its coordinates.
        QWidget* target = p.widget->childAt(p.at) ? p.widget->childAt(p.at) : p.widget;
        QTest::mousePress(target, Qt::RightButton, {}, target->mapFrom(p.widget, p.at));
        EXPECT_TRUE(popups.empty()) << p.widget->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, ShortcutsReachTheMenuCommandsBeforeTheDocument) {
    activate();
    struct Key {
        QKeySequence keys;
        const char* item;
    };
    // Several of these keys, such as Ctrl+Z or Delete, also have a meaning in a text box. They
    // show that the menu gets the key first.
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Z), "mnuUndo"},      {QKeySequence(Qt::CTRL | Qt::Key_X), "mnuCut"},
        {QKeySequence(Qt::CTRL | Qt::Key_C), "mnuCopy"},      {QKeySequence(Qt::CTRL | Qt::Key_V), "mnuPaste"},
        {QKeySequence(Qt::CTRL | Qt::Key_A), "mnuSelectAll"}, {QKeySequence(Qt::Key_Delete), "mnuDelete"},
        {QKeySequence(Qt::CTRL | Qt::Key_S), "CheckStrikeLine"}, {QKeySequence(Qt::CTRL | Qt::Key_N), "CheckBold"},
        {QKeySequence(Qt::CTRL | Qt::Key_K), "CheckItalic"},  {QKeySequence(Qt::CTRL | Qt::Key_G), "mnuSave"},
        {QKeySequence(Qt::Key_F3), "mnuFindNext"},            {QKeySequence(Qt::Key_F9), "mnufont"},
        {QKeySequence(Qt::SHIFT | Qt::Key_F1), "mnuEncryptHex"},
    };
    // Commands that open a modal dialog get it closed again at once.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    // The timer keeps firing inside a dialog's modal loop, so the call that opened the dialog
    // returns shortly afterwards and the loop goes on.
    closer.start(20);
    for (const Key& k : keys) {
        activate();  // a dialog that came and went may have taken the activation
        QSignalSpy spy(main->item(k.item), &QAction::triggered);
        // If the focus were elsewhere, the test would not show that the menu wins over the
        // document.
        ASSERT_EQ(QApplication::focusWidget(), text(activeSlot())) << k.item;
        keys::sequence(k.keys);
        // Zero would mean that the document took the key or that two actions share it; two would
        // mean that the command ran twice.
        EXPECT_EQ(spy.count(), 1) << k.item;
    }
}

TEST_F(MainWindowTest, DeleteKeyNeverRemovesTheCharacterAfterTheCaret) {
    activate();
    text(1)->setText("abc");
    // Nothing is selected and the caret stands before the "a". A text box handling the key itself
    // would remove that letter, leaving "bc".
    text(1)->select(0, 0);
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    keys::press(Qt::Key_Delete);
    EXPECT_EQ(text(1)->Text(), "abc");
}

TEST_F(MainWindowTest, CtrlQOpensADocumentAndCtrlNDoesNot) {
    activate();
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    // Ctrl+N belongs to Bold in this menu, so it must neither open a document nor take the focus
    // away.
    keys::sequence(QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_FALSE(doc(2));
    EXPECT_EQ(QApplication::focusWidget(), text(1));
    keys::sequence(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(doc(2));
}

TEST_F(MainWindowTest, ExitEndsAtOnceAskingNothing) {
    activate();
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    keys::type("unsaved");
    // Without unsaved text the missing question would prove nothing.
    ASSERT_TRUE(modified[1]);
    keys::sequence(QKeySequence(Qt::CTRL | Qt::Key_U));
    // The fixture counts the end of the program instead of letting the test process stop, so the
    // state can still be examined.
    EXPECT_EQ(programEnded, 1);
    EXPECT_TRUE(dialogs->calls().empty());
    EXPECT_TRUE(doc(1));  // no window got its closing
}

TEST_F(MainWindowTest, ClockAndDatePanelsUseTheirPatterns) {
    ui::setClock([] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)); });
    // The handlers are called directly, so the test need not wait for the timers. The first one
    // fills panel 2 with the time, the second panel 3 with the date.
    main->Timer1_Timer();
    main->Timer2_Timer();
    // The separators depend on the system, so the expected texts are put together from them.
    const QString t = ui::timeSeparator(), d = ui::dateSeparator();
    EXPECT_EQ(main->StatusBar1->panelText(2), "09" + t + "05" + t + "03");
    EXPECT_EQ(main->StatusBar1->panelText(3), "07" + d + "03" + d + "26");
    // The second moment has an hour past noon and a year ending in 09, so the 24-hour clock and
    // the zero of the short year are checked as well.
    ui::setClock([] { return QDateTime(QDate(2009, 12, 31), QTime(23, 59, 0)); });
    main->Timer1_Timer();
    main->Timer2_Timer();
    EXPECT_EQ(main->StatusBar1->panelText(2), "23" + t + "59" + t + "00");
    EXPECT_EQ(main->StatusBar1->panelText(3), "31" + d + "12" + d + "09");
}

TEST_F(MainWindowTest, TimersRunEverySecondOnceShown) {
    MDIForm1* shown = main.get();
    shown->Show();  // a second Show loads nothing again
    // The first document was opened when the window was first shown; another one here would mean
    // that loading ran twice.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->StatusBar1->panelCount(), 4);
    EXPECT_TRUE(shown->Timer1->isActive());
    EXPECT_TRUE(shown->Timer2->isActive());
    EXPECT_TRUE(shown->tmrAutoSave->isActive());
    EXPECT_EQ(shown->Timer1->interval(), 1000);
}

TEST_F(MainWindowTest, FileMenuListsTheOpenWindowsWithTheActiveOneChecked) {
    main->mnunew_Click();
    main->mnunew_Click();
    QMenu* file = main->menu("mnuFile");
    // The list of windows is brought up to date when the menu is about to open. Emitting the
    // signal has that effect without showing the menu.
    emit file->aboutToShow();
    QList<QAction*> list;
    for (QAction* a : file->actions())
        if (a->text().contains("Document ")) list << a;
    ASSERT_EQ(list.size(), 3);
    // The document created last is the active one, so the third entry has the mark.
    EXPECT_TRUE(list[2]->isChecked());
    EXPECT_FALSE(list[0]->isChecked());
    // Choosing an entry must activate its window, here the first, which was in the background.
    list[0]->trigger();
    EXPECT_EQ(activeSlot(), 1);
}

TEST_F(MainWindowTest, TilingPutsTheWindowsSideBySideOrOneAboveTheOther) {
    main->mnunew_Click();
    main->mnunew_Click();
    // Vertical tiling puts the windows side by side: equal heights and growing x. Horizontal
    // tiling, below, stacks them with equal widths and growing y.
    main->mnuArrVert_Click();
    const int h = doc(1)->height();
    EXPECT_EQ(doc(2)->height(), h);
    EXPECT_LT(doc(1)->x(), doc(2)->x());
    EXPECT_LT(doc(2)->x(), doc(3)->x());
    main->mnuArrHoriz_Click();
    EXPECT_LT(doc(1)->y(), doc(2)->y());
    EXPECT_EQ(doc(1)->width(), doc(3)->width());
    main->mnuCascade_Click();
    EXPECT_LT(doc(1)->pos().x(), doc(3)->pos().x());
    main->mnuMinimizeAll_Click();
    main->mnuArrIcons_Click();
    // Minimised windows are lined up in a row: the same y, with x growing in slot order.
    EXPECT_EQ(doc(1)->y(), doc(2)->y());
    EXPECT_LT(doc(1)->x(), doc(2)->x());
}

TEST_F(MainWindowTest, CascadeShowsEachDocumentWholeAndOffsetFromTheOneBefore) {
    // At 15 twips to a pixel this is 4680 / 15 = 312 by 3120 / 15 = 208 pixels.
    const QSize design(ui::twipsToPixelsX(4680), ui::twipsToPixelsY(3120));
    // Each window at the design size or larger, its text box filling its client
    // area, and its top-left corner below and right of the one before.
    auto expectCascaded = [&](const std::vector<int>& order) {
        processEvents();
        // Starts outside the area, so the first window may stand at (0, 0) and still pass the
        // strict comparison below.
        QPoint before(-1, -1);
        for (int s : order) {
            SCOPED_TRACE(s);
            Form1* f = doc(s);
            EXPECT_TRUE(f->isVisible());
            EXPECT_FALSE(f->isMaximized() || f->isMinimized());
            EXPECT_GE(f->width(), design.width());
            EXPECT_GE(f->height(), design.height());
            // No window may reach beyond the visible workspace, however far the cascade has moved
            // it.
            EXPECT_TRUE(main->mdiArea()->viewport()->rect().contains(f->geometry()));
            EXPECT_TRUE(text(s)->isVisible());
            // The text box is a child of the window's inner widget, so filling it means starting
            // at (0, 0) with that widget's size.
            EXPECT_EQ(text(s)->geometry(), QRect(QPoint(), f->widget()->size()));
            // Guards against a client area squeezed flat: with a design height of 208, the text
            // must keep at least 104 pixels.
            EXPECT_GE(text(s)->height(), design.height() / 2);
            EXPECT_GT(f->x(), before.x());
            EXPECT_GT(f->y(), before.y());
            before = f->pos();
        }
    };
    main->mnunew_Click();
    main->mnunew_Click();
    processEvents();
    // New documents open maximised, so the first cascade also has to take the windows out of that
    // state.
    ASSERT_TRUE(doc(3)->isMaximized());
    main->mnuCascade_Click();
    expectCascaded({1, 2, 3});

    // From small normal windows.
    for (int s = 1; s <= 3; ++s) doc(s)->setGeometry(s * 5, s * 5, 60, 40);
    // The windows are only 60 by 40 pixels now, so the command has to enlarge them to the design
    // size and not just move them.
    main->mnuCascade_Click();
    expectCascaded({1, 2, 3});

    // A minimised window stays out, and comes back whole.
    doc(2)->showMinimized();
    main->mnuCascade_Click();
    // Slot 2 is skipped, and slot 3 must still stand below and to the right of slot 1.
    expectCascaded({1, 3});
    // Restoring must give at least the design size, with the text box filling the window again,
    // and not the tiny size that the window had before it was minimised.
    auto expectRestoredWhole = [&](int s) {
        SCOPED_TRACE(s);
        doc(s)->showNormal();
        processEvents();
        EXPECT_GE(doc(s)->width(), design.width());
        EXPECT_GE(doc(s)->height(), design.height());
        EXPECT_EQ(text(s)->size(), doc(s)->widget()->size());
        EXPECT_GE(text(s)->height(), design.height() / 2);
    };
    expectRestoredWhole(2);
    // Minimised from maximised.
    doc(1)->showMaximized();
    processEvents();
    doc(1)->showMinimized();
    main->mnuCascade_Click();
    // Slot 2 is a normal window again and takes part, while slot 1 is now the one left out.
    expectCascaded({2, 3});
    // This window went from maximised straight to minimised, so its normal size has to come from
    // somewhere other than its last visible state.
    expectRestoredWhole(1);
}

}  // namespace
