// The Edit commands on the active document: Cut, Copy, Paste, Delete, Select all,
// Undo with its snapshot, and Change Case, through the system clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>
#include <QTest>

#include "support/keys.h"
#include "support/workspace_fixture.h"

using namespace Module1;

namespace {

using Handler = void (MDIForm1::*)();

// Tests share one pattern: prepare() gives document 1 a known text, selection and snapshot, a
// known text goes on the system clipboard, a handler runs directly or through its key, and then
// the document, clipboard, snapshot, modified flag and caption are compared. The clipboard
// outlives a single test and SetUp() does not reset it, so a test that depends on its content has
// to set or clear it first.
class ClipboardTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // The base SetUp() runs first, since main is used right after it. With the timer stopped,
        // no auto save can come in while a test waits for a window or processes events.
        main->tmrAutoSave->stop();
    }
    static QClipboard* clipboard() { return QGuiApplication::clipboard(); }
    // Document 1 holding `content` with [start, start + length) selected, untouched.
    void prepare(const QString& content, int start, int length, const QString& snapshot = "old snapshot") {
        // Setting the text notifies like a change by the user, which sets the modified flag and
        // puts a star in the caption. The flag and the caption are therefore reset after it; the
        // other way round, each test would start with a modified document.
        text(1)->setText(content);
        text(1)->select(start, length);
        modified[1] = false;
        doc(1)->setCaption("Document 1");
        undoText[1] = snapshot;
    }
    // Calls the handler straight through the member pointer, with no menu or shortcut between, so
    // tests that use it do not depend on the active window.
    void run(Handler h) { (main.get()->*h)(); }
    // Needed before keys are sent, as they go to the focused widget. A failed ASSERT here only
    // leaves this helper and not the test, which is why callers check the focus widget again. With
    // no document active the focus stays where it is.
    void activate() {
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        if (const int s = activeSlot()) text(s)->setFocus();
    }
    // Slot 1 is open from the start, so openUpTo(30) adds 29 documents and leaves the table full.
    void openUpTo(int last) {
        while (!inUse[size_t(last)]) main->mnunew_Click();
    }
};

TEST_F(ClipboardTest, EachCommandOnASelection) {
    struct Case {
        const char* name;
        Handler handler;
        const char* text;       // the document afterwards
        const char* clipboard;  // the clipboard's text afterwards
        bool snapshot;          // takes the undo snapshot
        bool changes;           // marks the document modified
    };
    // "One Two" with "Two" selected; the clipboard holds "clip".
    const Case cases[] = {
        {"Cut", &MDIForm1::mnuCut_Click, "One ", "Two", true, true},
        {"Copy", &MDIForm1::mnuCopy_Click, "One Two", "Two", false, false},
        {"Paste", &MDIForm1::mnuPaste_Click, "One clip", "clip", true, true},
        {"Delete", &MDIForm1::mnuDelete_Click, "One ", "clip", true, true},
        {"Select all", &MDIForm1::mnuSelectAll_Click, "One Two", "clip", false, false},
        {"Undo", &MDIForm1::mnuUndo_Click, "old snapshot", "clip", false, true},
        {"Upper case", &MDIForm1::mnu_may_Click, "One TWO", "Two", false, true},
        {"Lower Case", &MDIForm1::mnu_min_Click, "One two", "Two", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh start, because the command before it may have changed the text,
        // the selection and the clipboard.
        prepare("One Two", 4, 3);
        clipboard()->setText("clip");
        run(c.handler);
        EXPECT_EQ(text(1)->Text(), c.text);
        EXPECT_EQ(clipboard()->text(), c.clipboard);
        // A snapshot is the whole text before the command, "One Two", and not just the selected
        // part. The case commands change the text without taking one, and Undo leaves the one it
        // used in place.
        EXPECT_EQ(undoText[1], c.snapshot ? "One Two" : "old snapshot");
        EXPECT_EQ(modified[1], c.changes);
        EXPECT_EQ(doc(1)->Caption(), c.changes ? "*Document 1" : "Document 1");
        EXPECT_TRUE(dialogs->calls().empty());
    }
}

TEST_F(ClipboardTest, CommandsWithNothingSelected) {
    struct Case {
        const char* name;
        Handler handler;
        const char* clipboard;
    };
    // "abc" with the caret after "a"; the clipboard holds "clip".
    const Case cases[] = {
        {"Cut", &MDIForm1::mnuCut_Click, ""},         // the clipboard is emptied
        {"Copy", &MDIForm1::mnuCopy_Click, ""},
        {"Delete", &MDIForm1::mnuDelete_Click, "clip"},  // never the character after the caret
        {"Upper case", &MDIForm1::mnu_may_Click, ""},
        {"Lower Case", &MDIForm1::mnu_min_Click, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare("abc", 1, 0);
        clipboard()->setText("clip");
        run(c.handler);
        EXPECT_EQ(text(1)->Text(), "abc");
        EXPECT_EQ(clipboard()->text(), c.clipboard);
        // Assigning a text notifies even when the text stays equal, so a clear flag says more than
        // the unchanged text above: the command did not count as a change at all.
        EXPECT_FALSE(modified[1]);
    }
    // After Cut of nothing, Paste inserts nothing; both replaced the snapshot.
    prepare("abc", 1, 0);
    run(&MDIForm1::mnuCut_Click);
    EXPECT_EQ(undoText[1], "abc");
    // A text other than "abc" makes the snapshot taken by Paste distinguishable from the one Cut
    // has just taken.
    text(1)->setText("abcd");
    text(1)->select(2, 0);
    run(&MDIForm1::mnuPaste_Click);
    EXPECT_EQ(text(1)->Text(), "abcd");
    EXPECT_EQ(undoText[1], "abcd");
}

TEST_F(ClipboardTest, PasteWithoutTextOnTheClipboardRemovesTheSelectionOnly) {
    clipboard()->clear();
    // Characters 4 to 8 are " this", so replacing them with nothing leaves "keep".
    prepare("keep this", 4, 5);
    run(&MDIForm1::mnuPaste_Click);
    EXPECT_EQ(text(1)->Text(), "keep");
    EXPECT_EQ(undoText[1], "keep this");

    // Here there is nothing to insert and nothing to remove. The snapshot still moves on from "old
    // snapshot" to the current text, while the document stays unmodified.
    prepare("keep this", 4, 0);
    run(&MDIForm1::mnuPaste_Click);
    EXPECT_EQ(text(1)->Text(), "keep this");
    EXPECT_EQ(undoText[1], "keep this");
    EXPECT_FALSE(modified[1]);
}

TEST_F(ClipboardTest, PastedLinesEndInCrLfWhateverTheClipboardUsed) {
    clipboard()->setText("one\ntwo\r\nthree");
    prepare("[]", 1, 0);
    run(&MDIForm1::mnuPaste_Click);
    // The bare line feed after "one" gains a carriage return and the pair after "two" is not
    // doubled. That makes 3 + 2 + 3 + 2 + 5 = 15 pasted characters, which take the caret from 1 to
    // 16.
    EXPECT_EQ(text(1)->Text(), "[one\r\ntwo\r\nthree]");
    // The caret stands after the pasted text.
    EXPECT_EQ(text(1)->SelStart(), 16);
    EXPECT_EQ(text(1)->SelLength(), 0);
}

TEST_F(ClipboardTest, FormattingNeverTravelsThroughTheClipboard) {
    prepare("plain BOLD tail", 6, 4);
    text(1)->setSelBold(true);
    run(&MDIForm1::mnuCut_Click);
    ASSERT_EQ(text(1)->Text(), "plain  tail");
    // A second format, such as HTML, could carry the bold type along to Paste or to another
    // program.
    EXPECT_EQ(clipboard()->mimeData()->formats(), QStringList{"text/plain"});
    run(&MDIForm1::mnuPaste_Click);
    ASSERT_EQ(text(1)->Text(), "plain BOLD tail");
    text(1)->select(6, 4);
    EXPECT_EQ(text(1)->SelBold(), false);
}

TEST_F(ClipboardTest, SelectAllCountsTheLineEndsOfText) {
    prepare("", 0, 0);
    run(&MDIForm1::mnuSelectAll_Click);
    EXPECT_EQ(text(1)->SelStart(), 0);
    EXPECT_EQ(text(1)->SelLength(), 0);

    // Each line end counts as two characters, so the length is 2 + 2 + 2 + 2 = 8; counting one per
    // line break would give 6 and lose the end of the text.
    prepare("ab\r\ncd\r\n", 3, 0);
    run(&MDIForm1::mnuSelectAll_Click);
    EXPECT_EQ(text(1)->SelStart(), 0);
    EXPECT_EQ(text(1)->SelLength(), 8);
    EXPECT_EQ(text(1)->SelText(), "ab\r\ncd\r\n");
}

TEST_F(ClipboardTest, UndoAfterCutAndTypingGivesBackThePlainTextBeforeTheCut) {
    // Starting with an empty snapshot means that the text Undo gives back can only come from the
    // one Cut takes.
    prepare("bold and more", 9, 4, "");
    text(1)->select(0, 4);
    text(1)->setSelBold(true);
    text(1)->select(9, 4);
    run(&MDIForm1::mnuCut_Click);
    text(1)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    // Typing takes no snapshot, so Undo goes back past the typed word to the text before the cut.
    keys::type("typed");
    ASSERT_EQ(text(1)->Text(), "bold and typed");

    for (int i = 0; i < 2; ++i) {  // a second Undo gives the same text again
        run(&MDIForm1::mnuUndo_Click);
        EXPECT_EQ(text(1)->Text(), "bold and more");
        EXPECT_EQ(undoText[1], "bold and more");
        text(1)->select(0, 4);
        EXPECT_EQ(text(1)->SelBold(), false);  // put back as plain text
    }
}

TEST_F(ClipboardTest, UndoNeverPutsBackAnEmptySnapshot) {
    // Paste into an empty document: the snapshot is the empty text.
    clipboard()->setText("pasted");
    prepare("", 0, 0, "");
    run(&MDIForm1::mnuPaste_Click);
    // An empty snapshot cannot be told from none, so Undo after a paste into an empty document
    // leaves the pasted text alone.
    ASSERT_EQ(undoText[1], "");
    run(&MDIForm1::mnuUndo_Click);
    EXPECT_EQ(text(1)->Text(), "pasted");

    // A case change with no snapshot behind it stays.
    text(1)->select(0, 6);
    run(&MDIForm1::mnu_may_Click);
    run(&MDIForm1::mnuUndo_Click);
    EXPECT_EQ(text(1)->Text(), "PASTED");
}

TEST_F(ClipboardTest, UndoAfterChangeCaseGoesBackToTheLastSnapshot) {
    prepare("alpha beta", 6, 4, "");
    run(&MDIForm1::mnuDelete_Click);  // the snapshot: "alpha beta"
    clipboard()->setText("gamma");
    text(1)->select(6, 0);
    // Paste takes a newer snapshot, which the case change then leaves alone.
    run(&MDIForm1::mnuPaste_Click);
    ASSERT_EQ(undoText[1], "alpha ");
    text(1)->select(0, 11);
    run(&MDIForm1::mnu_may_Click);
    ASSERT_EQ(text(1)->Text(), "ALPHA GAMMA");
    // One Undo takes back both the case change and the paste, because the snapshot is older than
    // either.
    run(&MDIForm1::mnuUndo_Click);
    EXPECT_EQ(text(1)->Text(), "alpha ");
}

TEST_F(ClipboardTest, ChangeCaseMapsLettersOnlyAndKeepsTheOldCaseOnTheClipboard) {
    struct Case {
        Handler handler;
        const char* before;
        const char* after;
    };
    // The mapping goes letter by letter. Full upper casing of a string would turn "ß" into "SS",
    // and the text would grow by one character.
    const Case cases[] = {
        {&MDIForm1::mnu_may_Click, "abc 123 def", "ABC 123 DEF"},
        {&MDIForm1::mnu_may_Click, "élan, ñu; œuvre", "ÉLAN, ÑU; ŒUVRE"},
        {&MDIForm1::mnu_may_Click, "line one\r\nline two", "LINE ONE\r\nLINE TWO"},
        {&MDIForm1::mnu_may_Click, "straße", "STRAßE"},  // each letter keeps its place
        {&MDIForm1::mnu_min_Click, "ÀB-9 XY", "àb-9 xy"},
    };
    for (const Case& c : cases) {
        const QString before = QString::fromUtf8(c.before);
        SCOPED_TRACE(c.before);
        // The length is taken from the decoded string, as select() counts characters: "straße" has
        // 7 bytes in UTF-8 but 6 characters. The angle brackets would show a change that reached
        // past the selection.
        prepare("<" + before + ">", 1, int(before.size()));
        run(c.handler);
        EXPECT_EQ(text(1)->Text(), "<" + QString::fromUtf8(c.after) + ">");
        EXPECT_EQ(clipboard()->text(), before);
        EXPECT_EQ(undoText[1], "old snapshot");
    }
}

TEST_F(ClipboardTest, EveryDocumentHasItsOwnSnapshot) {
    prepare("first document", 0, 6, "");
    run(&MDIForm1::mnuDelete_Click);
    main->mnunew_Click();
    ASSERT_EQ(activeSlot(), 2);
    text(2)->setText("second document");
    text(2)->select(0, 7);
    run(&MDIForm1::mnuCut_Click);
    EXPECT_EQ(undoText[1], "first document");
    EXPECT_EQ(undoText[2], "second document");

    // Undo works on the active document, so document 1 must be brought back first. Document 2 then
    // has to keep its text as the cut left it.
    main->mdiArea()->setActiveSubWindow(doc(1));
    run(&MDIForm1::mnuUndo_Click);
    EXPECT_EQ(text(1)->Text(), "first document");
    EXPECT_EQ(text(2)->Text(), "document");
}

TEST_F(ClipboardTest, WithNoDocumentOpenACommandOpensOneAndWorksOnIt) {
    // A modified document would ask whether to save, and no answer is waiting for that question.
    modified[1] = false;
    doc(1)->close();
    processEvents();
    ASSERT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    clipboard()->setText("from the clipboard");
    activate();
    EXPECT_EQ(QApplication::focusWidget(), main->mdiArea());
    // The focus is on the MDI area and no text box exists, so the key can only work as the
    // shortcut of the Paste command.
    keys::sequence(QKeySequence(Qt::CTRL | Qt::Key_V));
    ASSERT_TRUE(doc(1));
    EXPECT_EQ(doc(1)->Tag, "1");
    EXPECT_EQ(text(1)->Text(), "from the clipboard");
    EXPECT_EQ(undoText[1], "");
}

TEST_F(ClipboardTest, WithTheTableFullAndNoActiveWindowEveryCommandEndsAfterOneMessage) {
    openUpTo(30);
    for (int s = 1; s <= kSlots; ++s) text(s)->setText("text " + QString::number(s));
    main->mdiArea()->setActiveSubWindow(nullptr);
    // Whether the area can be left without a current window depends on the platform. With one, the
    // commands would work on that document and show no message.
    if (main->mdiArea()->currentSubWindow()) GTEST_SKIP() << "the MDI area keeps a current window";
    const Handler handlers[] = {&MDIForm1::mnuUndo_Click,      &MDIForm1::mnuCut_Click,   &MDIForm1::mnuCopy_Click,
                                &MDIForm1::mnuPaste_Click,     &MDIForm1::mnuDelete_Click,
                                &MDIForm1::mnuSelectAll_Click, &MDIForm1::mnu_min_Click,  &MDIForm1::mnu_may_Click};
    for (Handler h : handlers) {
        dialogs->clear();
        clipboard()->setText("clip");
        dialogs->answerMessage(ui::Answer::OK);
        run(h);
        ASSERT_EQ(dialogs->messages().size(), 1u);
        EXPECT_EQ(dialogs->messages()[0].message.text, "You are only allowed 30 Documents opened at one time.");
        // With no document to work on, Cut, Copy and the case commands must stop before they
        // replace the clipboard's content.
        EXPECT_EQ(clipboard()->text(), "clip");
    }
    for (int s = 1; s <= kSlots; ++s) {
        EXPECT_EQ(text(s)->Text(), "text " + QString::number(s));
        EXPECT_EQ(undoText[size_t(s)], "");
    }
}

TEST_F(ClipboardTest, EditKeysRunTheCommandsAndNotTheControlsOwn) {
    activate();
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    keys::type("hello world");
    const auto key = [](QKeySequence k) { keys::sequence(k); };

    key(QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(text(1)->SelLength(), 11);
    key(QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(clipboard()->text(), "hello world");
    EXPECT_EQ(undoText[1], "");  // Copy and Select all take no snapshot

    key(QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(text(1)->Text(), "");
    EXPECT_EQ(undoText[1], "hello world");
    key(QKeySequence(Qt::CTRL | Qt::Key_V));
    key(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(text(1)->Text(), "hello worldhello world");
    // The second paste has replaced the snapshot of the first, which was the empty text. Undo
    // therefore takes back one paste and not both.
    EXPECT_EQ(undoText[1], "hello world");

    key(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(text(1)->Text(), "hello world");

    text(1)->select(5, 0);
    // The text box's own Delete would remove the blank after the caret at 5.
    key(QKeySequence(Qt::Key_Delete));  // nothing selected: nothing removed
    EXPECT_EQ(text(1)->Text(), "hello world");
    text(1)->select(0, 6);
    key(QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(text(1)->Text(), "world");
    EXPECT_EQ(undoText[1], "hello world");
}

TEST_F(ClipboardTest, CtrlZWithoutASnapshotTakesBackTheUsersTyping) {
    activate();
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    keys::type("typed");
    ASSERT_EQ(undoText[1], "");
    // With an empty snapshot the key falls back on the text box's own undo of typing, where the
    // Undo command would otherwise put the snapshot back.
    keys::sequence(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(text(1)->Text(), "");
    EXPECT_TRUE(dialogs->calls().empty());
}

}  // namespace
