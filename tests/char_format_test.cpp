// The Format toggles, the Script commands and the font toolbar's two combos.
#include <QAbstractItemView>
#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTextCursor>

#include "support/keys.h"
#include "support/workspace_fixture.h"
#include "ui/text_format.h"

using namespace Module1;

namespace {

// One character attribute with its three ways in, menu item, toolbar key and shortcut, and the
// control's getter and setter for it. The tests loop over these rows instead of repeating
// themselves for bold, italic and underline.
struct Toggle {
    const char* item;  // menu item
    const char* key;   // standard toolbar key
    QKeyCombination shortcut;
    // The result is empty when the selection is only partly set.
    std::optional<bool> (ui::RichTextBox::*get)() const;
    void (ui::RichTextBox::*set)(bool);
};

// The underline test picks the last row by its index 2, so the order of the rows matters.
const Toggle kToggles[] = {
    {"CheckBold", "Negrita", Qt::CTRL | Qt::Key_N, &ui::RichTextBox::SelBold, &ui::RichTextBox::setSelBold},
    {"CheckItalic", "Cursiva", Qt::CTRL | Qt::Key_K, &ui::RichTextBox::SelItalic, &ui::RichTextBox::setSelItalic},
    {"CheckStrikeLine", "Subrayado", Qt::CTRL | Qt::Key_S, &ui::RichTextBox::SelUnderline,
     &ui::RichTextBox::setSelUnderline},
};

// Helpers that reach the same attribute from two sides: mark and run go through the menu item,
// attr and put go straight to the text control of a slot.
class CharFormatTest : public WorkspaceTest {
protected:
    QAction* item(const char* name) const { return main->item(QString::fromLatin1(name)); }
    bool mark(const Toggle& t) const { return item(t.item)->isChecked(); }
    // Runs the toggle as the Format menu does.
    void run(const Toggle& t) const { item(t.item)->trigger(); }
    // Calls the getter that the row names through its member pointer, so one helper serves the
    // three attributes.
    std::optional<bool> attr(int slot, const Toggle& t) const { return (text(slot)->*t.get)(); }
    // Sets the attribute behind the command's back: the menu mark does not move, which lets a test
    // make the two disagree.
    void put(int slot, const Toggle& t, bool on) const { (text(slot)->*t.set)(on); }
    int openCount() const { return int(main->mdiArea()->subWindowList().size()); }
    // Clears the modified flag before closing, so that no document counts as changed when it goes.
    // Slots are numbered from 1, and empty ones are passed over.
    void closeAll() {
        for (int s = 1; s <= kSlots; ++s) {
            modified[size_t(s)] = false;
            if (doc(s)) doc(s)->close();
        }
        // Lets the closing run its course before a caller counts the windows.
        processEvents();
    }
};

// The command flips its mark and then applies the mark's new state, whatever the selection holds.
// Text that is already bold under a cleared mark therefore stays bold on the first run and becomes
// regular on the second.
TEST_F(CharFormatTest, ToggleSetsTheMarksNewStateNeverTheInverseOfTheSelection) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.item);
        text(1)->setText("word");
        text(1)->select(0, 4);
        put(1, t, true);
        // Each pass needs a cleared mark to start from; the second run below leaves it so for the
        // next toggle.
        ASSERT_FALSE(mark(t));

        // Already set, mark cleared: the first use shows the mark and sets it again.
        run(t);
        EXPECT_TRUE(mark(t));
        EXPECT_EQ(attr(1, t), true);
        // The second clears the mark and the attribute.
        run(t);
        EXPECT_FALSE(mark(t));
        EXPECT_EQ(attr(1, t), false);
    }
}

// Covers a mixed selection in both directions. The first run turns the mark on and fills the gaps,
// the second turns it off and clears the whole selection.
TEST_F(CharFormatTest, PartlySetSelectionGetsTheMarksStateWhole) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.item);
        text(1)->setText("abcd");
        text(1)->select(0, 2);
        put(1, t, true);
        text(1)->select(0, 4);
        // An empty result proves that the selection really is mixed: "ab" has the attribute, "cd"
        // does not.
        ASSERT_EQ(attr(1, t), std::nullopt);
        run(t);
        EXPECT_EQ(attr(1, t), true);
        text(1)->select(0, 4);
        put(1, t, true);
        // Takes the attribute from "bc" only, so "a" and "d" keep it and the selection is mixed
        // again before the mark goes off.
        text(1)->select(1, 2);
        put(1, t, false);
        text(1)->select(0, 4);
        run(t);
        EXPECT_EQ(attr(1, t), false);
    }
}

// The mark belongs to the command and not to a document, so a run in one document decides what the
// next run does in another.
TEST_F(CharFormatTest, OneMarkPerCommandIsSharedByAllDocuments) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.item);
        // Later passes need this because the previous one ended with another document opened and
        // closed.
        main->mdiArea()->setActiveSubWindow(doc(1));
        text(1)->setText("first");
        text(1)->select(0, 5);
        run(t);  // mark on: the first document's selection is set
        ASSERT_EQ(attr(1, t), true);

        main->mnunew_Click();
        const int second = activeSlot();
        // Were the new document in slot 1, the checks below would compare a document with itself.
        ASSERT_NE(second, 1);
        text(second)->setText("second");
        text(second)->select(0, 6);
        put(second, t, true);
        run(t);  // mark off: regular, although nothing here was ever set by it
        EXPECT_FALSE(mark(t));
        EXPECT_EQ(attr(second, t), false);
        EXPECT_EQ(attr(1, t), true) << "the first document keeps its attribute";

        // Closing and switching documents leave the mark alone.
        run(t);
        doc(second)->close();
        processEvents();
        EXPECT_TRUE(mark(t));
        // Clears the mark again so that the next toggle starts from the same state.
        run(t);
        EXPECT_FALSE(mark(t));
    }
}

// Despite its name the item carries the Underline caption, and the test checks that it sets
// underline and leaves strikethrough off.
TEST_F(CharFormatTest, UnderlineIsTheStrikeLineItemAndNeverStrikesThrough) {
    EXPECT_EQ(item("CheckStrikeLine")->text(), "&Underline");
    text(1)->setText("x");
    text(1)->select(0, 1);
    run(kToggles[2]);
    EXPECT_EQ(text(1)->SelUnderline(), true);
    EXPECT_EQ(text(1)->SelStrikeThru(), false);
}

// A toolbar key has a pressed state of its own that only its own clicks change, while the mark is
// flipped by key and menu alike. After click, menu, click the key has gone down, stayed down and
// come up, and the mark has gone on, off and on.
TEST_F(CharFormatTest, ToolbarKeysFlipTheSameMarkAndKeepTheirOwnPressedLook) {
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.key);
        QAction* b = main->button(QString::fromLatin1(t.key));
        ASSERT_TRUE(b && b->isCheckable());
        text(1)->setText("text");
        text(1)->select(0, 4);

        b->trigger();  // as a click on the button
        EXPECT_TRUE(b->isChecked());
        EXPECT_TRUE(mark(t));
        EXPECT_EQ(attr(1, t), true);

        run(t);  // the menu item: the button stays pressed
        EXPECT_FALSE(mark(t));
        EXPECT_TRUE(b->isChecked());
        EXPECT_EQ(attr(1, t), false);

        b->trigger();  // button up again, mark shown again
        EXPECT_FALSE(b->isChecked());
        EXPECT_TRUE(mark(t));
        EXPECT_EQ(attr(1, t), true);
        // The mark is still on here; this run clears it for the next toggle, whose key is a
        // different one.
        run(t);
    }
}

// Sends real key presses, so the main window must be active and the text must have the focus.
// Where the platform refuses activation the test is skipped, as it could prove nothing.
TEST_F(CharFormatTest, ShortcutKeysRunTheToggles) {
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get())) GTEST_SKIP() << "the main window cannot be activated here";
    for (const Toggle& t : kToggles) {
        SCOPED_TRACE(t.item);
        text(1)->setFocus();
        text(1)->setText("keys");
        text(1)->select(0, 4);
        ASSERT_EQ(QApplication::focusWidget(), text(1));
        // The combination is split because the helper takes the key and its modifiers separately.
        keys::press(Qt::Key(t.shortcut.key()), t.shortcut.keyboardModifiers());
        EXPECT_TRUE(mark(t));
        EXPECT_EQ(attr(1, t), true);
        // The whole text is selected, so a letter that got through to the control would have
        // replaced it.
        EXPECT_EQ(text(1)->Text(), "keys") << "the control does not see the key";
        keys::press(Qt::Key(t.shortcut.key()), t.shortcut.keyboardModifiers());
        EXPECT_FALSE(mark(t));
    }
    EXPECT_EQ(openCount(), 1) << "Ctrl+N is Bold, not New";
    EXPECT_TRUE(dialogs->calls().empty()) << "Ctrl+S is Underline, not Save";
}

// With no window open, a command must first create a document and then format its empty insertion
// point. Each toggle runs only once here, so its mark goes from clear to set and the expected
// state is true.
TEST_F(CharFormatTest, WithNoDocumentEachCommandOpensOneAndSetsItsInsertionPoint) {
    using Command = void (MDIForm1::*)();
    struct Case {
        Command command;
        // Reads the result from the control itself, first at the insertion point and then on a
        // typed character.
        std::function<bool(ui::RichTextBox*)> applied;
    };
    const Case cases[] = {
        {&MDIForm1::CheckBold_Click, [](ui::RichTextBox* t) { return t->SelBold() == true; }},
        {&MDIForm1::CheckItalic_Click, [](ui::RichTextBox* t) { return t->SelItalic() == true; }},
        {&MDIForm1::CheckStrikeLine_Click, [](ui::RichTextBox* t) { return t->SelUnderline() == true; }},
        {&MDIForm1::mnusuper_Click, [](ui::RichTextBox* t) { return t->SelCharOffset() == 55; }},
        {&MDIForm1::mnusub_Click, [](ui::RichTextBox* t) { return t->SelCharOffset() == -55; }},
    };
    for (const Case& c : cases) {
        closeAll();
        // Without this a leftover document could take the format and hide that none was opened.
        ASSERT_EQ(openCount(), 0);
        (main.get()->*c.command)();
        ASSERT_EQ(openCount(), 1);
        const int s = activeSlot();
        ASSERT_NE(s, 0);
        EXPECT_TRUE(c.applied(text(s)));
        // Typed text takes it.
        text(s)->setSelText("t");
        // Selects the typed character so that the check reads its own format and not that of the
        // insertion point.
        text(s)->select(0, 1);
        EXPECT_TRUE(c.applied(text(s)));
    }
}

// The offset is set to a fixed value and never added to the old one: superscript twice gives 55
// and not 110, and subscript followed by superscript gives 55 and not 0.
TEST_F(CharFormatTest, ScriptCommandsSetTheOffsetOutrightAndKeepTheSize) {
    using Command = void (MDIForm1::*)();
    struct Case {
        std::vector<Command> commands;
        // The expected offset in twips, positive for raised text.
        int offset;
    };
    const Case cases[] = {
        {{&MDIForm1::mnusuper_Click}, 55},
        {{&MDIForm1::mnusub_Click}, -55},
        {{&MDIForm1::mnusub_Click, &MDIForm1::mnunoscript_Click}, 0},
        {{&MDIForm1::mnusub_Click, &MDIForm1::mnusuper_Click}, 55},
        {{&MDIForm1::mnusuper_Click, &MDIForm1::mnusuper_Click}, 55},
    };
    // A marker value: any command that stored an undo snapshot would overwrite it.
    undoText[1] = "snapshot";
    for (const Case& c : cases) {
        text(1)->setText("script");
        text(1)->select(0, 6);
        // An explicit size shows whether a script command also shrinks the text.
        text(1)->setSelFontSize(14);
        for (Command cmd : c.commands) (main.get()->*cmd)();
        text(1)->select(0, 6);
        EXPECT_EQ(text(1)->SelCharOffset(), c.offset);
        EXPECT_EQ(text(1)->SelFontSize(), 14.0);
    }
    EXPECT_EQ(undoText[1], "snapshot") << "no command takes an undo snapshot";
}

// Formatting an insertion point alters no text, so it must neither report a change nor mark the
// document modified. On a selection one command must report exactly one change, even where it
// spans several formats.
TEST_F(CharFormatTest, AtTheCaretNothingChangesAndOnASelectionOneChangeIsReported) {
    int changes = 0;
    // Counts the control's own signal, with the control as context so that the connection ends
    // with it.
    QObject::connect(text(1), &ui::RichTextBox::Change, text(1), [&changes] { ++changes; });
    for (auto cmd : {&MDIForm1::mnusuper_Click, &MDIForm1::mnusub_Click, &MDIForm1::CheckBold_Click})
        (main.get()->*cmd)();
    main->list2->setCurrentIndex(main->list2->findText(" 20"));
    main->List2_Click();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(modified[1]);

    // Set for the preparation that follows. The counter listens to the control directly and still
    // sees its signals, as the expected count of 1 shows.
    suppressChange = true;
    text(1)->setText("ab");
    text(1)->select(1, 1);
    text(1)->setSelFontSize(30);
    text(1)->select(0, 2);  // mixed sizes
    // The preparation above raised changes of its own, so the count starts afresh for the single
    // command.
    changes = 0;
    main->mnusuper_Click();
    EXPECT_EQ(changes, 1);
    changes = 0;
    text(1)->setSelFontSize(12);
    EXPECT_EQ(changes, 1);
}

// Goes through the menu actions, which checks that they are wired to the commands that other tests
// call directly.
TEST_F(CharFormatTest, ScriptMenuItemsRunTheirCommands) {
    text(1)->setText("abc");
    text(1)->select(0, 3);
    main->item("mnusuper")->trigger();
    EXPECT_EQ(text(1)->SelCharOffset(), 55);
    main->item("mnusub")->trigger();
    EXPECT_EQ(text(1)->SelCharOffset(), -55);
    main->item("mnunoscript")->trigger();
    EXPECT_EQ(text(1)->SelCharOffset(), 0);
}

// --- What the screen shows ---------------------------------------------------------

class ScriptOnScreenTest : public CharFormatTest {
protected:
    // The first and last pixel rows with ink, counted from the top of the image; both stay -1 if
    // nothing dark was found.
    struct Ink {
        int top = -1, bottom = -1;
        // One less than the number of rows, as both ends are included: rows 10 to 17 give 7. It
        // serves only to compare characters with each other.
        int height() const { return bottom - top; }
    };
    // The dark pixels of the character at a document position, as the control paints it.
    Ink inkAt(int docPos) {
        ui::RichTextBox* t = text(1);
        t->setSelStart(0);  // no selection colours
        // Grabs the viewport and not the whole control, because cursorRect gives viewport
        // coordinates.
        const QImage img = t->viewport()->grab().toImage();
        QTextCursor c(t->document());
        c.setPosition(docPos);
        // The search runs between the caret positions before and after the character, drawn in by
        // a pixel at both ends to keep out the edges of its neighbours.
        const int x0 = t->cursorRect(c).x() + 1;
        c.setPosition(docPos + 1);
        const int x1 = t->cursorRect(c).x() - 1;
        Ink ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x)
                if (qGray(img.pixel(x, y)) < 100) {
                    // Rows are scanned downwards, so the first hit is the top and the last one to
                    // be stored is the bottom.
                    if (ink.top < 0) ink.top = y;
                    ink.bottom = y;
                }
        return ink;
    }
    // Maximizes the document to give the large characters room, then builds the line these tests
    // measure: positions 0 and 1 are small, 2 and 3 are large.
    void SetUp() override {
        CharFormatTest::SetUp();
        doc(1)->showMaximized();
        processEvents();
        // "HHHH": two at 10 points, then two at 40.
        text(1)->setText("HHHH");
        text(1)->select(0, 2);
        text(1)->setSelFontSize(10);
        text(1)->select(2, 2);
        text(1)->setSelFontSize(40);
    }
    // 55 twips on this screen, in whole pixels either way of the exact value.
    static void expectShift(int shift, double expected) {
        // A shift can only be seen in whole pixels. At 15 twips to the pixel 55 twips are about
        // 3.67 pixels, so 3 and 4 both pass.
        EXPECT_GE(shift, int(std::floor(expected)));
        EXPECT_LE(shift, int(std::ceil(expected)));
    }
};

// Measures the plain characters first, then shifts only the middle two. The outer ones stay on the
// line and serve as the reference for their own size.
TEST_F(ScriptOnScreenTest, RaisedAndLoweredTextMovesByTheOffsetAtEverySize) {
    const double px = 55 / ui::pixelsToTwipsY(1);
    struct Case {
        void (MDIForm1::*command)();
        int sign;
    };
    for (const Case& c : {Case{&MDIForm1::mnusuper_Click, 1}, Case{&MDIForm1::mnusub_Click, -1}}) {
        text(1)->select(0, 4);
        // Removes the offset left by the previous case, so that both cases measure from plain
        // text.
        main->mnunoscript_Click();
        const Ink plain10 = inkAt(1), plain40 = inkAt(2);
        // A height of 0 would mean that no ink was found, and the comparisons below would then
        // pass without meaning.
        ASSERT_GT(plain10.height(), 0);
        ASSERT_GT(plain40.height(), plain10.height());

        // One selection across both sizes: a 10-point and a 40-point character.
        text(1)->select(1, 2);
        (main.get()->*c.command)();
        processEvents();
        const Ink small = inkAt(1), large = inkAt(2), base10 = inkAt(0), base40 = inkAt(3);
        SCOPED_TRACE(c.sign > 0 ? "superscript" : "subscript");
        // Rows count downwards, so raised text has the smaller bottom row and the difference is
        // positive. The sign turns the subscript's negative difference round, and one check fits
        // both.
        expectShift(c.sign * (base10.bottom - small.bottom), px);
        expectShift(c.sign * (base40.bottom - large.bottom), px);
        EXPECT_EQ(small.height(), plain10.height()) << "the size stays";
        EXPECT_EQ(large.height(), plain40.height()) << "the size stays";
    }
}

// The offset is an absolute distance, not a share of the font size, so enlarging the text must not
// enlarge the shift. It also has to survive a change of face.
TEST_F(ScriptOnScreenTest, OffsetStaysTheSameAfterFaceAndSizeChange) {
    const double px = 55 / ui::pixelsToTwipsY(1);
    text(1)->select(1, 2);
    main->mnusuper_Click();
    // The whole line, raised and plain characters together, gets a new face and size.
    text(1)->select(0, 4);
    text(1)->setSelFontSize(30);
    text(1)->setSelFontName("DejaVu Serif");
    processEvents();
    const Ink base = inkAt(0), raised1 = inkAt(1), raised2 = inkAt(2), base2 = inkAt(3);
    // An H stands on the baseline, so equal bottom rows show that the two plain characters still
    // share one line.
    EXPECT_EQ(base.bottom, base2.bottom);
    expectShift(base.bottom - raised1.bottom, px);
    expectShift(base.bottom - raised2.bottom, px);
    text(1)->select(1, 1);
    EXPECT_EQ(text(1)->SelCharOffset(), 55) << "the twips are kept exactly";
}

// --- The font toolbar ------------------------------------------------------------------

TEST_F(CharFormatTest, ChoosingAnEntryByCodeAppliesIt) {
    text(1)->setText("abc");
    text(1)->select(0, 3);
    // Entries of the size list begin with a space, and the search text has to include it.
    main->list2->setCurrentIndex(main->list2->findText(" 24"));
    // The handler is called explicitly after the index is set, so this checks what it does with
    // the current entry.
    main->List2_Click();
    EXPECT_EQ(text(1)->SelFontSize(), 24.0);
    const int serif = main->list1->findText("DejaVu Serif");
    // findText gives -1 for a missing entry, so the test needs this font to be in the list.
    ASSERT_GE(serif, 0);
    main->list1->setCurrentIndex(serif);
    main->List1_Click();
    EXPECT_EQ(text(1)->SelFontName(), "DejaVu Serif");
}

// Typed text is not a choice, even when it matches an entry. The cases pair a matching and a
// non-matching text for each combo: " 24" is an entry of the size list while "24" lacks the space.
TEST_F(CharFormatTest, TypingIntoAComboAndPressingEnterChangesNothing) {
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get())) GTEST_SKIP() << "the main window cannot be activated here";
    text(1)->setText("abc");
    text(1)->select(0, 3);
    text(1)->setSelFontSize(12);
    // Comparing the whole RTF also catches changes that the size and face checks would miss.
    const QString rtfBefore = text(1)->TextRTF();
    struct Case {
        ui::ChoiceCombo* combo;
        QString typed;
    };
    for (const Case& c : {Case{main->list2, "24"}, Case{main->list2, " 24"}, Case{main->list1, "DejaVu Serif"},
                          Case{main->list1, "Nothing Like It"}}) {
        SCOPED_TRACE(c.typed.toStdString());
        QTest::mouseClick(c.combo->lineEdit(), Qt::LeftButton);
        // The click lands on the inner line edit, but the combo is the widget that reports the
        // focus.
        ASSERT_EQ(QApplication::focusWidget(), c.combo);
        keys::press(Qt::Key_Home);
        // Home and then Shift+End select the old text, so the typing replaces it instead of adding
        // to it.
        keys::press(Qt::Key_End, Qt::ShiftModifier);
        keys::type(c.typed);
        // The text must stand exactly as typed, with nothing completed or corrected by the combo.
        EXPECT_EQ(c.combo->currentText(), c.typed);
        keys::press(Qt::Key_Return);
        processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.combo);
        EXPECT_EQ(text(1)->SelFontSize(), 12.0);
        EXPECT_EQ(text(1)->SelFontName(), "Arial");
        EXPECT_EQ(text(1)->TextRTF(), rtfBefore);
        // Leaving the combo chooses nothing either.
        text(1)->setFocus();
        processEvents();
        EXPECT_EQ(text(1)->SelFontSize(), 12.0);
        EXPECT_EQ(text(1)->SelFontName(), "Arial");
    }
}

// An arrow key does choose an entry, unlike typing. The new size applies at once, without Enter,
// and the focus stays put so that further presses can step on through the list.
TEST_F(CharFormatTest, ChoosingWithTheKeysAppliesAndKeepsTheFocusInTheCombo) {
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main.get())) GTEST_SKIP() << "the main window cannot be activated here";
    text(1)->setText("abc");
    text(1)->select(0, 3);
    // Fixes the starting entry, as the expected 11 is simply the one after it.
    ASSERT_EQ(main->list2->currentText(), " 10");
    QTest::mouseClick(main->list2->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), main->list2);
    keys::press(Qt::Key_Down);
    processEvents();
    EXPECT_EQ(main->list2->currentText(), " 11");
    EXPECT_EQ(text(1)->SelFontSize(), 11.0);
    EXPECT_EQ(QApplication::focusWidget(), main->list2);
}

TEST_F(CharFormatTest, ChoosingFromTheDropDownListApplies) {
    text(1)->setText("abc");
    text(1)->select(0, 3);
    ui::ChoiceCombo* combo = main->list2;
    combo->showPopup();
    processEvents();
    QAbstractItemView* view = combo->view();
    const QModelIndex entry = combo->model()->index(combo->findText(" 36"), 0);
    // The entry may lie below the visible part of the list, and visualRect is of use for a click
    // only once it has been scrolled into view.
    view->scrollTo(entry);
    processEvents();
    const QRect r = view->visualRect(entry);
    if (!view->isVisible() || r.isEmpty()) GTEST_SKIP() << "the drop-down list cannot be shown here";
    // Item views take their mouse events on the viewport, and visualRect is given in the same
    // coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    processEvents();
    EXPECT_EQ(combo->currentText(), " 36");
    EXPECT_EQ(text(1)->SelFontSize(), 36.0);
}

}  // namespace
