/*
 * These tests pin down a text search and its two ways in: Find Next on F3 or the menu, and a Find
 * dialog that leaves the main window usable while it is open. The FindFrom tests call the search
 * directly, while the others drive a real main window and read back the selection, the recorded
 * messages and FindState. FindState is global and outlives the dialog, so the fixture resets it
 * around a test. A dialog test sets the text, opens the dialog, places the caret, queues the
 * answers and only then presses the button, because the answers must be waiting when a question
 * comes up.
 */
#include "support/qt_printers.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <iterator>
#include <random>

#include "editing/find.h"
#include "editing/find_dialog.h"
#include "support/keys.h"
#include "support/workspace_fixture.h"

// Readable QString values in failure messages.

using FindState::FindFrom;
using ui::Answer;
using ui::Buttons;
using ui::Icon;

// Both start and found count from one, which leaves 0 free to mean a miss. A start beyond the text
// is a plain miss too. In "one two one" a start of 2 has already passed the first word, so the
// result is 9.
TEST(FindFrom, GivesTheOneBasedStartOfTheFirstOccurrenceAtOrAfterTheStart) {
    struct Case {
        const char16_t* text;
        const char16_t* what;
        qsizetype start;
        bool matchCase;
        qsizetype found;
    };
    const Case cases[] = {
        {u"aaaa", u"aa", 1, false, 1},
        {u"aaaa", u"aa", 2, false, 2},
        {u"aaaa", u"aa", 3, false, 3},
        {u"aaaa", u"aa", 4, false, 0},  // one letter left
        {u"aaaa", u"aa", 5, false, 0},  // past the end
        {u"aaaa", u"aa", 99, false, 0},
        {u"one two one", u"one", 2, false, 9},
        {u"ab\r\ncd", u"cd", 1, false, 5},  // a line end counts two
        {u"Word word", u"word", 1, false, 1},
        {u"Word word", u"word", 1, true, 6},
        {u"Word", u"word", 1, true, 0},
        {u"WORD", u"wOrD", 1, false, 1},
        {u"ein \u00c4RGER", u"\u00e4rger", 1, false, 5},       // letters beyond ASCII fold too
        {u"\u039f\u0394\u03a5\u03a3", u"\u03b4\u03c5\u03c2", 1, false, 2},  // final sigma folds to capital sigma
        {u"\u00c4rger", u"\u00e4rger", 1, true, 0},
        {u"text", u"", 1, false, 0},  // an empty text is never found
        {u"", u"a", 1, false, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text), what = QString::fromUtf16(c.what);
        EXPECT_EQ(FindFrom(text, what, c.start, c.matchCase), c.found)
            << text.toStdString() << " / " << what.toStdString() << " from " << c.start;
    }
}

// QString's own case-insensitive indexOf serves as the reference. The generator has a fixed seed,
// so a failing round and probe come up again on the next run with the same standard library.
TEST(FindFrom, AnyCaseFindsWhatQStringFindsInEveryPlaceOfLongTexts) {
    // Letters with several case variants (Kelvin sign, long s, Greek sigmas, a
    // Deseret pair) in texts long enough to cross the search's slices.
    const char16_t alphabet[] = u"aAkK\u212Asy\u017FS\u00e9\u00c9\u03c3\u03c2\u03a3 \r\n";
    // These letters take two UTF-16 units each, so they cannot stand in the alphabet, which is
    // drawn from one unit at a time.
    const QString pair = QString::fromUcs4(U"\U00010400"), pairLower = QString::fromUcs4(U"\U00010428");
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // The result may be one unit longer than asked, when a surrogate pair is added with one unit
    // left to fill.
    auto randomText = [&](qsizetype length) {
        QString t;
        while (t.size() < length) {
            // About one draw in fifty adds a pair. The size less one keeps the array's terminating
            // null out of the draw.
            if (pick(50) == 0) t += pick(2) ? pair : pairLower;
            else t += QChar(alphabet[pick(int(std::size(alphabet)) - 1)]);
        }
        return t;
    };
    int hits = 0;
    for (int round = 0; round < 40; ++round) {
        // Only the first four rounds use long texts, which keeps the run short while still
        // crossing slices.
        const QString text = randomText(round < 4 ? 70000 : 300);
        for (int probe = 0; probe < 25; ++probe) {
            // Every third round draws up to 80 units, the others at most 4, so that random needles
            // have a chance to occur. Even 80 is below the shortest text of 300, which keeps the
            // range for the piece's position positive.
            const qsizetype length = 1 + pick(round % 3 == 0 ? 80 : 4);
            // Half the texts are a piece of the text in the other case, so they are there.
            QString what = randomText(length);
            // Probes 0, 4, 8 and so on use the piece in upper case, probes 2, 6, 10 in lower case.
            // The cut goes by units, so it may split a surrogate pair.
            if (probe % 2 == 0) {
                what = text.mid(pick(int(text.size() - length)), length);
                what = probe % 4 == 0 ? what.toUpper() : what.toLower();
            }
            // The start is drawn independently of the piece, so a text that is present may lie
            // wholly before it and still be a miss.
            const qsizetype start = 1 + pick(int(text.size()));
            // indexOf counts from zero and gives -1 for a miss. Taking one from the start and
            // adding one to the result turns that into FindFrom's counting, with a miss becoming
            // 0.
            const qsizetype expected = text.indexOf(what, start - 1, Qt::CaseInsensitive) + 1;
            hits += expected > 0;
            ASSERT_EQ(FindFrom(text, what, start, false), expected)
                << "round " << round << " probe " << probe << " from " << start;
        }
    }
    // Of the 1000 probes more than 300 must be hits, otherwise the comparison could pass by
    // agreeing on misses alone.
    EXPECT_GT(hits, 300);
    // A hit that straddles the boundary between slices, and one on the last unit.
    QString text(70000, u'x');
    // The ten letters fill indices 32760 to 32769, on both sides of 32768. The one-based result is
    // therefore 32761.
    text.replace(32760, 10, QStringLiteral("NEEDLEHERE"));
    EXPECT_EQ(FindFrom(text, QStringLiteral("needlehere"), 1, false), 32761);
    // The last x is at index 69998 and the Z at 69999, so the match starts at one-based 69999 and
    // ends with the text.
    text[69999] = u'Z';
    EXPECT_EQ(FindFrom(text, QStringLiteral("xz"), 40000, false), 69999);
}

namespace {

// The start counts from zero here, unlike FindState::findPos and the results of FindFrom. A hit at
// findPos 1 shows up as a selection starting at 0.
struct Selection {
    int start, length;
    bool operator==(const Selection&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print both selections
// when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Selection& s) { return os << "{" << s.start << ", " << s.length << "}"; }

class FindTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        FindState::findText.clear();
        FindState::matchCase = false;
        FindState::findPos = 0;
    }
    // A test may end with the dialog still open, so it is deleted before the base class takes the
    // workspace down. The state is cleared last, after anything the teardown might do to it.
    void TearDown() override {
        if (Form3* d = Form3::instance()) delete d;
        WorkspaceTest::TearDown();
        FindState::findText.clear();
        FindState::matchCase = false;
        FindState::findPos = 0;
    }
    // Document 1 holding content, unmodified, with its plain caption.
    void prepare(const QString& content) {
        // The flag and the caption are set after the text, so that whatever setting the text does
        // to them is overwritten.
        text(1)->setText(content);
        Module1::modified[1] = false;
        doc(1)->setCaption("Document 1");
    }
    // Needed by tests that send keys or check the focus. The ASSERT leaves only this function, so
    // a test that depends on the focus checks it again itself.
    void activate() {
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        text(activeSlot())->setFocus();
    }
    // The dialog is a window of the main window: it is active once the focus is in it.
    static bool waitActive(QWidget* w) {
        // Runs the event loop until the window is active and gives false on a timeout, so callers
        // have to check the result.
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    }
    void pressF3() { keys::press(Qt::Key_F3); }
    // Opens the Find dialog through the menu and types what into its box.
    Form3* openDialog(const QString& what) {
        // Gives null when no dialog appeared or it did not become active. The text goes in as key
        // presses, so it takes the same path as a user's typing and reaches FindState::findText
        // without a button press.
        main->mnuFind_Click();
        Form3* d = Form3::instance();
        if (!d || !waitActive(d)) return nullptr;
        EXPECT_EQ(QApplication::focusWidget(), d->Text1);
        keys::type(what);
        return d;
    }
    // After a hit the dialog is destroyed and d dangles, so callers look at Form3::instance() or a
    // QPointer afterwards.
    void pressFindNext(Form3* d) {
        QTest::mouseClick(d->Command1, Qt::LeftButton);
        processEvents();
    }
    Selection selection(int slot) const { return {text(slot)->SelStart(), text(slot)->SelLength()}; }
    // The record is cleared at the end, so a test can call this after each press and see just that
    // press's message. With any other number of messages it stops at the ASSERT and leaves the
    // record as it was.
    void expectOnlyMessage(const QString& text, const QString& title, Buttons buttons, Icon icon) {
        const auto messages = dialogs->messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message.text, text);
        EXPECT_EQ(messages[0].message.title, title);
        EXPECT_EQ(messages[0].message.buttons, buttons);
        EXPECT_EQ(messages[0].message.icon, icon);
        dialogs->clear();
    }
};

const QString kEnded = QString::fromUtf8("Acabada la búsqueda");
// Asked when the dialog searched a non-empty selection and missed. Yes goes on to the whole text,
// No leaves the dialog and the selection alone.
const QString kSelectionQuestion = QString::fromUtf8(
    "Quillmere searched in the actual selection.\nNo se encontró la palabra buscada.\n"
    "¿Desea empezar a buscar desde el principio?");
// Asked when the dialog searched from the caret to the end and missed. The caption goes in as the
// window shows it, and the wording is compared letter for letter.
QString documentQuestion(const QString& caption) {
    return "Quillmere searched in " + caption +
           QString::fromUtf8(".\nCouldn't find the requiered word.\n¿Do you want to search from the beggining?");
}
const QString kNotFound = "No se ha encontrado la palabra buscada.";

// ---- Find Next (F3) ----

TEST_F(FindTest, F3WalksOneCharacterPastEachHitThenSaysCannotFindAndStartsAgain) {
    prepare("aaaa");
    FindState::findText = "aa";
    activate();
    // A hit leaves its one-based position in findPos, and the next search starts one further on.
    // After the hit at 1 it starts at 2, so overlapping occurrences are found as well.
    for (int expected : {0, 1, 2}) {
        pressF3();
        EXPECT_EQ(selection(1), (Selection{expected, 2}));
        EXPECT_EQ(FindState::findPos, expected + 1);
    }
    ASSERT_TRUE(dialogs->messages().empty());
    // The selection is moved off the last hit so that the miss can be seen to leave it alone.
    // findPos is 3, so the search starts at the fourth letter, where "aa" no longer fits.
    text(1)->select(3, 0);
    pressF3();
    expectOnlyMessage("Cannot Find \"aa\"", "Quillmere", Buttons::OK, Icon::None);
    EXPECT_EQ(FindState::findPos, 0);
    EXPECT_EQ(selection(1), (Selection{3, 0}));  // a miss leaves the selection
    pressF3();
    EXPECT_EQ(selection(1), (Selection{0, 2}));
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(QApplication::focusWidget(), text(1));
}

TEST_F(FindTest, F3LooksForTheLastTextTypedIntoTheDialogAndStartsAtTheTopAfterIt) {
    prepare("cat dog cat dog");
    FindState::findPos = 9;  // left over from an earlier Find Next
    Form3* d = openDialog("dog");
    ASSERT_TRUE(d);
    EXPECT_EQ(FindState::findText, "dog");
    EXPECT_EQ(FindState::findPos, 0);  // the dialog's opening resets it
    text(1)->select(6, 0);  // caret inside the first "dog": the dialog finds the second
    pressFindNext(d);
    ASSERT_EQ(Form3::instance(), nullptr);
    EXPECT_EQ(selection(1), (Selection{12, 3}));
    EXPECT_EQ(FindState::findPos, 0);  // the dialog's hit does not move Find Next
    // With findPos still 0 the search starts at the top, so it takes the first "dog" although the
    // selection is on the second.
    main->mnuFindNext_Click();
    EXPECT_EQ(selection(1), (Selection{4, 3}));
    EXPECT_EQ(FindState::findText, "dog");  // kept after the dialog closed
}

TEST_F(FindTest, F3AfterSwitchingDocumentsGoesOnFromThePreviousDocumentsHit) {
    prepare("xx ab ab");
    FindState::findText = "ab";
    main->mnuFindNext_Click();
    EXPECT_EQ(selection(1), (Selection{3, 2}));
    main->mnunew_Click();
    ASSERT_EQ(activeSlot(), 2);
    text(2)->setText("ab ab ab ab");
    // findPos is 4 from the hit in document 1, so the search here starts at 5. The occurrences
    // begin at 1, 4, 7 and 10, and 7 is the first that qualifies, index 6 in the selection.
    main->mnuFindNext_Click();
    EXPECT_EQ(selection(2), (Selection{6, 2}));  // the first hit at or after position 5
    EXPECT_EQ(selection(1), (Selection{3, 2}));
    // A position past the end of a shorter document is a miss there.
    main->mdiArea()->setActiveSubWindow(doc(1));
    ASSERT_EQ(activeSlot(), 1);
    // findPos is now 7 and the search starts at 8, the last letter of document 1, where two
    // letters no longer fit.
    main->mnuFindNext_Click();
    expectOnlyMessage("Cannot Find \"ab\"", "Quillmere", Buttons::OK, Icon::None);
}

TEST_F(FindTest, F3MatchesCaseOnlyWhenMatchCaseIsOn) {
    prepare("The Word and the word");
    FindState::findText = "word";
    main->mnuFindNext_Click();
    EXPECT_EQ(selection(1), (Selection{4, 4}));
    FindState::findPos = 0;
    FindState::matchCase = true;
    main->mnuFindNext_Click();
    EXPECT_EQ(selection(1), (Selection{17, 4}));
    prepare("Word");
    // The last hit left findPos at 18, beyond this four-letter text. Without the reset the search
    // would miss because of its start and not because of the case.
    FindState::findPos = 0;
    main->mnuFindNext_Click();
    expectOnlyMessage("Cannot Find \"word\"", "Quillmere", Buttons::OK, Icon::None);
}

TEST_F(FindTest, F3WithNoDocumentOpensOneAndFindsNothingInIt) {
    Module1::modified[1] = false;
    doc(1)->close();
    processEvents();
    ASSERT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    FindState::findText = "x";
    main->mnuFindNext_Click();
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    // The only document was closed, so the new one takes slot 1 and its caption again.
    EXPECT_EQ(doc(1)->Caption(), "Document 1");
    expectOnlyMessage("Cannot Find \"x\"", "Quillmere", Buttons::OK, Icon::None);
}

TEST_F(FindTest, F3BeforeAnyTextWasTypedFindsNothing) {
    prepare("some text");
    text(1)->select(2, 3);
    main->mnuFindNext_Click();
    expectOnlyMessage("Cannot Find \"\"", "Quillmere", Buttons::OK, Icon::None);
    EXPECT_EQ(selection(1), (Selection{2, 3}));
    EXPECT_EQ(FindState::findPos, 0);
}

TEST_F(FindTest, F3CountsLineEndsAsTwoPositions) {
    prepare("one\r\ntwo\r\none");
    FindState::findText = "ONE";
    main->mnuFindNext_Click();
    main->mnuFindNext_Click();
    // Each line end takes two positions: "two" starts at 5 and the second "one" at 10. With one
    // position per line end it would be 8.
    EXPECT_EQ(selection(1), (Selection{10, 3}));
    EXPECT_EQ(text(1)->SelText(), "one");
}

// ---- The dialog ----

TEST_F(FindTest, CtrlFShowsTheDialogWithItsControlsAndAnEmptyBox) {
    FindState::findText = "kept";
    activate();
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    keys::press(Qt::Key_F, Qt::ControlModifier);
    Form3* d = Form3::instance();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Find");
    EXPECT_EQ(d->Label1->text(), "Find What:");
    EXPECT_EQ(d->Check1->text(), "&Match Case");
    EXPECT_EQ(d->Command1->text(), "&Find Next");
    EXPECT_EQ(d->Command2->text(), "&Cancel");
    EXPECT_EQ(d->Text1->text(), "");
    EXPECT_EQ(FindState::findText, "kept");  // the empty box does not clear it
    EXPECT_FALSE(d->Check1->isChecked());
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
    // At 96 dots per inch a pixel is 15 twips, so 5280 becomes 352 and 1125 becomes 75.
    EXPECT_EQ(d->size(), QSize(352, 75));  // 5280 x 1125 twips
    ASSERT_TRUE(waitActive(d));
    EXPECT_EQ(QApplication::focusWidget(), d->Text1);
    keys::press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->Check1);
    keys::press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->Command1);
    keys::press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->Command2);
}

TEST_F(FindTest, FindAgainWhileOpenOnlyBringsTheDialogForward) {
    prepare("abc abc");
    Form3* d = openDialog("abc");
    main->mnuFindNext_Click();
    main->mnuFindNext_Click();
    // The two hits start at positions 1 and 5. A fresh opening would put findPos back to 0, so the
    // 5 is what shows below that the dialog was not set up a second time.
    ASSERT_EQ(FindState::findPos, 5);
    main->mnuFind_Click();
    EXPECT_EQ(Form3::instance(), d);
    EXPECT_EQ(d->Text1->text(), "abc");
    EXPECT_EQ(FindState::findPos, 5);  // not set up again
}

TEST_F(FindTest, TheDialogOpensWithMatchCaseAsLastLeftAndTheBoxDecidesAtOnce) {
    FindState::matchCase = true;
    Form3* d = openDialog("");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Check1->isChecked());
    EXPECT_TRUE(FindState::matchCase);
    QTest::mouseClick(d->Check1, Qt::LeftButton);
    EXPECT_FALSE(FindState::matchCase);
    QTest::mouseClick(d->Check1, Qt::LeftButton);
    EXPECT_TRUE(FindState::matchCase);
    // The events are processed so that the old dialog is gone before the next one opens. The tick
    // then has to come from FindState and not from a surviving check box.
    d->Command2_Click();
    processEvents();
    d = openDialog("");
    EXPECT_TRUE(d->Check1->isChecked());
}

TEST_F(FindTest, MatchCaseInTheDialogKeepsALowerCaseTextFromTheCapitalisedWord) {
    prepare("Quill");
    Form3* d = openDialog("quill");
    QTest::mouseClick(d->Check1, Qt::LeftButton);
    pressFindNext(d);
    // The caret is at 0, so the whole text was searched at once and there is nothing left to ask
    // about.
    expectOnlyMessage(kNotFound, kEnded, Buttons::OK, Icon::Exclamation);
    ASSERT_EQ(Form3::instance(), d);  // a miss leaves the dialog open
    // Ticking took effect for F3 as well.
    main->mnuFindNext_Click();
    expectOnlyMessage("Cannot Find \"quill\"", "Quillmere", Buttons::OK, Icon::None);
    QTest::mouseClick(d->Check1, Qt::LeftButton);
    pressFindNext(d);
    EXPECT_EQ(Form3::instance(), nullptr);
    EXPECT_EQ(selection(1), (Selection{0, 5}));
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(FindTest, AHitSelectsTheOccurrenceFocusesTheDocumentAndDestroysTheDialog) {
    prepare("alpha beta gamma");
    activate();
    Form3* d = openDialog("BETA");
    ASSERT_TRUE(waitActive(d));
    // A QPointer turns null when its object is destroyed, which tells a destroyed dialog from one
    // that is merely hidden.
    QPointer<Form3> watch = d;
    pressFindNext(d);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(Form3::instance(), nullptr);
    EXPECT_EQ(selection(1), (Selection{6, 4}));
    EXPECT_EQ(QApplication::focusWidget(), text(1));
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(FindTest, InsideASelectionTheSameOccurrenceIsFoundAgain) {
    prepare("one two two");
    Form3* d = openDialog("two");
    pressFindNext(d);  // caret at 0: the whole text
    ASSERT_EQ(selection(1), (Selection{4, 3}));
    d = openDialog("two");
    // The first hit left "two" selected, so this search is confined to the selection and finds the
    // same word, not the one at 8.
    pressFindNext(d);
    EXPECT_EQ(Form3::instance(), nullptr);
    EXPECT_EQ(selection(1), (Selection{4, 3}));
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(FindTest, AMissInsideTheSelectionAsksWhetherToSearchTheWholeText) {
    prepare("find me, then look here");
    Form3* d = openDialog("find");
    text(1)->select(9, 4);  // "then"
    dialogs->answerMessage(Answer::No);
    pressFindNext(d);
    expectOnlyMessage(kSelectionQuestion, kEnded, Buttons::YesNo, Icon::Question);
    EXPECT_EQ(Form3::instance(), d);
    EXPECT_EQ(selection(1), (Selection{9, 4}));
    dialogs->answerMessage(Answer::Yes);
    pressFindNext(d);
    expectOnlyMessage(kSelectionQuestion, kEnded, Buttons::YesNo, Icon::Question);
    EXPECT_EQ(Form3::instance(), nullptr);
    EXPECT_EQ(selection(1), (Selection{0, 4}));
}

TEST_F(FindTest, AWholeTextMissAfterYesSaysNotFound) {
    prepare("nothing to see");
    Form3* d = openDialog("absent");
    text(1)->select(0, 7);
    // The answers are used in order: Yes for the question about the selection, OK for the message
    // that the whole text has no match.
    dialogs->answerMessage(Answer::Yes);
    dialogs->answerMessage(Answer::OK);
    pressFindNext(d);
    const auto messages = dialogs->messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message.text, kSelectionQuestion);
    EXPECT_EQ(messages[1].message.text, kNotFound);
    EXPECT_EQ(messages[1].message.icon, Icon::Exclamation);
    EXPECT_EQ(Form3::instance(), d);
}

TEST_F(FindTest, FromTheCaretOnlyTheSecondCharacterOnGoesStraightToTheWholeText) {
    prepare("ab cd");
    Form3* d = openDialog("ab");
    // A caret at 0 or 1 counts as the top, so the whole text is searched and "ab" at 0 is found
    // without a question. From 2 on, as below, only the rest is searched first and a miss there
    // asks.
    text(1)->select(1, 0);
    pressFindNext(d);
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(Form3::instance(), nullptr);
    EXPECT_EQ(selection(1), (Selection{0, 2}));

    d = openDialog("ab");
    text(1)->select(2, 0);
    dialogs->answerMessage(Answer::No);
    pressFindNext(d);
    expectOnlyMessage(documentQuestion("Document 1"), "Search endend", Buttons::YesNo, Icon::Question);
    EXPECT_EQ(Form3::instance(), d);
    EXPECT_EQ(selection(1), (Selection{2, 0}));
    dialogs->answerMessage(Answer::Yes);
    pressFindNext(d);
    expectOnlyMessage(documentQuestion("Document 1"), "Search endend", Buttons::YesNo, Icon::Question);
    EXPECT_EQ(Form3::instance(), nullptr);
    EXPECT_EQ(selection(1), (Selection{0, 2}));
}

TEST_F(FindTest, TheQuestionNamesAModifiedDocumentWithItsStar) {
    prepare("word");
    // The caret goes to the end so that the typed text is appended. It then stands behind the only
    // "word", and the search from the caret has to miss and ask.
    text(1)->select(4, 0);
    activate();
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    keys::type(" more");
    ASSERT_EQ(doc(1)->Caption(), "*Document 1");
    Form3* d = openDialog("word");
    dialogs->answerMessage(Answer::No);
    pressFindNext(d);
    expectOnlyMessage("Quillmere searched in *Document 1.\nCouldn't find the requiered word.\n" +
                          QString::fromUtf8("¿Do you want to search from the beggining?"),
                      "Search endend", Buttons::YesNo, Icon::Question);
}

TEST_F(FindTest, FromTheCaretTheRestOfTheTextIsSearchedFirst) {
    prepare("x y x y");
    Form3* d = openDialog("X");
    // An X also stands before the caret, so a search from the top would select index 0 instead of
    // 4.
    text(1)->select(2, 0);
    pressFindNext(d);
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(selection(1), (Selection{4, 1}));
}

TEST_F(FindTest, EachPressWorksOnTheDocumentActiveAtThatMoment) {
    prepare("first");
    Form3* d = openDialog("target");
    // The second document is created while the dialog is open, so the dialog cannot rely on the
    // one it was opened over.
    main->mnunew_Click();
    text(2)->setText("the target");
    main->mdiArea()->setActiveSubWindow(doc(1));
    pressFindNext(d);
    expectOnlyMessage(kNotFound, kEnded, Buttons::OK, Icon::Exclamation);
    main->mdiArea()->setActiveSubWindow(doc(2));
    pressFindNext(d);
    EXPECT_EQ(Form3::instance(), nullptr);
    EXPECT_EQ(activeSlot(), 2);
    EXPECT_EQ(selection(2), (Selection{4, 6}));
}

TEST_F(FindTest, CancelAndTheCloseBoxDestroyTheDialogAndChangeNothingElse) {
    prepare("abc abc");
    for (bool closeBox : {false, true}) {
        FindState::findPos = 0;
        Form3* d = openDialog("abc");
        main->mnuFindNext_Click();
        // Find Next has selected index 0 and set findPos to 1. Moving the selection to a place no
        // search for "abc" would choose makes a search on closing visible.
        text(1)->select(1, 2);
        QPointer<Form3> watch = d;
        if (closeBox) d->close();
        else QTest::mouseClick(d->Command2, Qt::LeftButton);
        processEvents();
        EXPECT_TRUE(watch.isNull()) << closeBox;
        EXPECT_EQ(selection(1), (Selection{1, 2}));
        EXPECT_EQ(FindState::findText, "abc");
        EXPECT_EQ(FindState::findPos, 1);
    }
    EXPECT_TRUE(dialogs->calls().empty());
}

TEST_F(FindTest, EnterAndEscDoNothingInTheDialog) {
    prepare("abc");
    Form3* d = openDialog("abc");
    ASSERT_TRUE(waitActive(d));
    ASSERT_EQ(QApplication::focusWidget(), d->Text1);
    keys::press(Qt::Key_Return);
    keys::press(Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(Form3::instance(), d);
    EXPECT_TRUE(d->isVisible());
    // QDialog normally closes on Esc and presses a default button on Enter. A search would have
    // selected {0, 3}, so the untouched caret shows that Enter did not start one.
    EXPECT_EQ(selection(1), (Selection{0, 0}));
    EXPECT_TRUE(dialogs->calls().empty());
}

}  // namespace
