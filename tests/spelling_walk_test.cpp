// The spelling check walk: which words are offered, and what the dialog's answers do
// to the document, the lists and the dictionary file.
#include <QDir>
#include <QMdiArea>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "spelling_driver.h"
#include "support/workspace_fixture.h"

using namespace Ortografia;
using ui::Answer;

namespace {

// The lists and the cancel flag are global and outlive a check, so they are reset before each
// test. The tests write the dictionary file themselves, since a check reads it afresh, and a test
// that writes none gets the message for a missing file.
class SpellWalkTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        SpellIgnoreAll.clear();
        SpellDictionary.clear();
        SpellCancel = 0;
    }
    void TearDown() override {
        SpellIgnoreAll.clear();
        WorkspaceTest::TearDown();
    }

    QString dictionaryPath() const { return dir.path() + "/dicc.dic"; }
    void writeDictionary(const QByteArray& bytes) {
        QFile f(dictionaryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray dictionaryBytes() const {
        QFile f(dictionaryPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // Puts text in a document as if it had been loaded: not modified.
    void setDocument(int slot, const QString& t) {
        text(slot)->setText(t);
        // The flag is cleared after the text is set, so a true value later can come just from the
        // check.
        Module1::modified[size_t(slot)] = false;
        doc(slot)->setCaption("Document " + QString::number(slot));
    }
    void check() { main->mnuspell_Click(); }

    // A long run of known words with an unknown word at its end, long enough that the
    // walk lets events run several times before it gets there.
    static QString longTextEndingIn(const QString& last) { return QString("x ").repeated(30000) + last; }
};

// One expected offer. selStart counts characters from 0, as the text box does, and an empty word
// has a selection of length 0.
struct Offered {
    QString word;
    int selStart, selLength;
};

// The offers must come in this order and number, with both the word and its place right.
struct WalkCase {
    const char* name;
    QString text;
    QByteArray dictionary;
    std::vector<Offered> offered;
};

// An empty word arises where a mark is followed directly by another mark or by the end. In "Hello,
// world." the word after the comma is empty at 6, "world" starts at 7, and the full stop leaves
// another empty word at 13. These are offered just while no list contains a blank.
TEST_F(SpellWalkTest, OffersEveryWordThatNoListHoldsWithItsSelection) {
    // 40000 characters are more than the 32767 for which HasDigit gives an answer, and the walk
    // passes over such a word.
    const QString longWord(40000, 'a');
    const std::vector<WalkCase> cases = {
        {"four words, two of them empty", "Hello, world.", "", {{"Hello", 0, 5}, {"", 6, 0}, {"world", 7, 5}, {"", 13, 0}}},
        {"a blank in the list passes empty words", "Hello, world.", "zz ", {{"Hello", 0, 5}, {"world", 7, 5}}},
        {"all known", "Hello, world.", "Hello world ", {}},
        {"CR ends a word, LF starts one", "abc\r\ndef", "", {{"abc", 0, 3}, {"def", 5, 3}}},
        {"tab, ! ? and apostrophe stay inside", "hello! it's\tfine?", "x ", {{"hello!", 0, 6}, {"it's\tfine?", 7, 10}}},
        {"hyphen, parentheses and quotes split", "well-known (word) \"quoted\"", "x ",
         {{"well", 0, 4}, {"known", 5, 5}, {"word", 12, 4}, {"quoted", 19, 6}}},
        {"the marks give empty words beside them", "well-known (word) \"quoted\"", "",
         {{"well", 0, 4}, {"known", 5, 5}, {"", 11, 0}, {"word", 12, 4}, {"", 17, 0}, {"", 18, 0}, {"quoted", 19, 6}, {"", 26, 0}}},
        {"words with digits never", "MP3 2000 abc", "x ", {{"abc", 9, 3}}},
        {"case-sensitive", "Hello hello", "hello ", {{"Hello", 0, 5}}},
        {"empty document, empty lists", "", "", {{"", 0, 0}}},
        {"empty document, list with a blank", "", "x ", {}},
        {"semicolon and colon split", "a;b:c", "a ", {{"b", 2, 1}, {"c", 4, 1}}},
        {"a word too long to count is passed over", longWord + " zz", "x ", {{"zz", 40001, 2}}},
        {"words found after a line end of the file", "one two", "\r\none\r\ntwo ", {{"one", 0, 3}}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpellIgnoreAll.clear();
        writeDictionary(c.dictionary);
        setDocument(1, c.text);
        SpellDriver driver(main.get());
        // One Omitt is scripted for each expected word. A dialog too many is counted as
        // unscripted, and one too few shows in the number of offers.
        driver.clickEach(int(c.offered.size()), "BOmitir");
        check();
        EXPECT_EQ(driver.unscripted, 0);
        ASSERT_EQ(driver.offers.size(), c.offered.size());
        for (size_t i = 0; i < c.offered.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(driver.offers[i].word, c.offered[i].word);
            EXPECT_EQ(driver.offers[i].selStart, c.offered[i].selStart);
            EXPECT_EQ(driver.offers[i].selLength, c.offered[i].selLength);
            EXPECT_EQ(driver.offers[i].selText, c.offered[i].word);
        }
        // Omitt must leave the text alone, although each offered word was selected on the way.
        EXPECT_EQ(text(1)->Text(), c.text);
        EXPECT_TRUE(dialogs->calls().empty());
    }
}

TEST_F(SpellWalkTest, ToolsToolbarKeepsItsPlaceDuringAndAfterTheCheck) {
    writeDictionary("x ");
    setDocument(1, "x foo x");
    const int place = ui::twipsToPixelsX(9195);
    // The position is measured inside the cool bar, so it does not depend on where the window
    // stands.
    auto toolsX = [&] { return main->Toolbar3->mapTo(main->CoolBar3, QPoint()).x(); };
    processEvents();
    ASSERT_TRUE(main->ProgressBar1->isVisible());
    ASSERT_EQ(toolsX(), place);
    for (bool fontBar : {true, false}) {
        SCOPED_TRACE(fontBar ? "font toolbar shown" : "font toolbar hidden");
        if (!fontBar) main->mnufont2_Click();
        // The first check ends with the progress bar hidden, so the second starts from a different
        // layout than the first. The toolbar must keep its place from both.
        for (int round = 0; round < 2; ++round) {
            SpellDriver driver(main.get());
            int during = -1;
            bool progressShown = false;
            driver.step([&](FOrt* f) {
                during = toolsX();
                progressShown = main->ProgressBar1->isVisible();
                QTest::mouseClick(f->findChild<QPushButton*>("BOmitir"), Qt::LeftButton);
            });
            check();
            EXPECT_EQ(during, place);
            // The progress bar shows during a check just while the font toolbar is shown.
            EXPECT_EQ(progressShown, fontBar);
            processEvents();
            EXPECT_FALSE(main->ProgressBar1->isVisible());
            EXPECT_TRUE(main->Toolbar3->isVisible());
            EXPECT_EQ(toolsX(), place);
        }
    }
}

TEST_F(SpellWalkTest, PanelProgressAndDocumentDuringAndAfterTheCheck) {
    writeDictionary("x ");
    setDocument(1, "x foo x");
    SpellDriver driver(main.get());
    driver.click("BOmitir");
    check();
    ASSERT_EQ(driver.offers.size(), 1u);
    const SpellOffer& during = driver.offers[0];
    EXPECT_EQ(during.panel, "Checking ... please wait");
    EXPECT_EQ(during.tip, "Double Click here to Cancel Correction.");
    EXPECT_TRUE(during.progressVisible);
    // The maximum is the length of the text, and "x foo x" has seven characters.
    EXPECT_EQ(during.progressMax, 7);
    // The document is disabled during the check, so the user cannot change the text under the
    // walk. The lines below make sure that it is enabled again.
    EXPECT_FALSE(during.docEnabled);

    EXPECT_EQ(main->StatusBar1->panelText(1), "Welcome to Quillmere.");
    EXPECT_TRUE(main->StatusBar1->panel(1)->toolTip().isEmpty());
    EXPECT_FALSE(main->ProgressBar1->isVisible());
    EXPECT_TRUE(text(1)->isEnabled());
    EXPECT_EQ(SpellCancel, 0);
    EXPECT_EQ(SpellDocument, nullptr);
    // Showing and selecting a word is not an edit; after an Omitt the document still counts as
    // unmodified.
    EXPECT_FALSE(Module1::modified[1]);
}

TEST_F(SpellWalkTest, MissingDictionaryIsReportedOnceAndEveryWordOffered) {
    setDocument(1, "ab cd");
    dialogs->answerMessage(Answer::OK);
    SpellDriver driver(main.get());
    driver.clickEach(2, "BOmitir");
    check();
    EXPECT_EQ(driver.words(), (QStringList{"ab", "cd"}));
    const auto messages = dialogs->messages();
    // The file is read once for each check, so two unknown words still bring one message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message.text, "Unable to find the dictionary.\n"
                                        "Make sure the file dicc.dic is in the application folder.\n(" +
                                            dictionaryPath() + ")");
    EXPECT_EQ(messages[0].message.title, "Check Spelling");
    EXPECT_EQ(messages[0].message.icon, ui::Icon::Critical);
    EXPECT_EQ(messages[0].message.buttons, ui::Buttons::OK);
}

TEST_F(SpellWalkTest, ChangeToAKnownWordReplacesWithoutAQuestion) {
    writeDictionary("the cat ");
    setDocument(1, "teh cat");
    // A marker in the undo text: it would be overwritten if the change took a snapshot.
    Module1::undoText[1] = "before";
    SpellDriver driver(main.get());
    driver.click("BCambiar", "the");
    check();
    EXPECT_EQ(driver.words(), (QStringList{"teh"}));
    EXPECT_EQ(text(1)->Text(), "the cat");
    EXPECT_TRUE(dialogs->calls().empty());
    EXPECT_TRUE(Module1::modified[1]);
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    EXPECT_EQ(Module1::undoText[1], "before");  // no snapshot
}

TEST_F(SpellWalkTest, ChangeToAnUnknownWordAsksNoKeepsTheDialogYesReplaces) {
    writeDictionary("end ");
    setDocument(1, "teh end");
    dialogs->answerMessage(Answer::No);
    dialogs->answerMessage(Answer::Yes);
    SpellDriver driver(main.get());
    bool openAfterNo = false;
    QString boxAfterNo;
    // The answer No leaves the dialog open, so the second step meets the same dialog with the
    // typed text still there and presses Change again. The third step answers the next dialog, for
    // "bar".
    driver.click("BCambiar", "foo bar")
        .step([&](FOrt* f) {
            openAfterNo = f->isVisible();
            boxAfterNo = f->Text1->text();
            QTest::mouseClick(f->BCambiar, Qt::LeftButton);
        })
        .click("BOmitir");
    check();
    EXPECT_TRUE(openAfterNo);
    EXPECT_EQ(boxAfterNo, "foo bar");
    // The replacement's first word is not examined again; the one after its blank is.
    ASSERT_EQ(driver.words(), (QStringList{"teh", "bar"}));
    // The text is now "foo bar end" and "bar" starts at 4. The walk goes on from the blank inside
    // the replacement, so the rest of it is examined like any other text.
    EXPECT_EQ(driver.offers[1].selStart, 4);
    EXPECT_EQ(text(1)->Text(), "foo bar end");
    const auto messages = dialogs->messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        EXPECT_EQ(m.message.text, QString::fromUtf8("La palabra \"foo bar\" No se encuentra en el diccionario.\n"
                                                    "Está seguro que desea cambiar?"));
        EXPECT_EQ(m.message.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(m.message.icon, ui::Icon::None);
        EXPECT_EQ(m.message.title, ui::programName());
    }
}

TEST_F(SpellWalkTest, ChangeWithAnEmptyBox) {
    // With a blank in a list the empty replacement is known: the word is deleted.
    writeDictionary("cat ");
    setDocument(1, "teh cat");
    {
        // The inner block ends this driver before the next one is made. Each driver has its own
        // timer, and two alive together would both answer the same dialog.
        SpellDriver driver(main.get());
        driver.click("BCambiar");
        check();
        EXPECT_EQ(driver.words(), (QStringList{"teh"}));
        // The blank before "cat" stays, because just the selected word is replaced.
        EXPECT_EQ(text(1)->Text(), " cat");
        EXPECT_TRUE(dialogs->calls().empty());
    }
    // With both lists empty the question names an empty word.
    writeDictionary("");
    setDocument(1, "teh");
    dialogs->answerMessage(Answer::Yes);
    SpellDriver driver(main.get());
    driver.click("BCambiar");
    check();
    EXPECT_EQ(text(1)->Text(), "");
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].message.text,
              QString::fromUtf8("La palabra \"\" No se encuentra en el diccionario.\nEstá seguro que desea cambiar?"));
}

TEST_F(SpellWalkTest, AddedWordIsNotOfferedAgainAndIsWrittenToTheFile) {
    writeDictionary("bar ");
    setDocument(1, "foo bar foo");
    {
        SpellDriver driver(main.get());
        // One step is enough for two occurrences of "foo": once added, the word is in the list
        // when the walk reaches the second.
        driver.click("BAgregar");
        check();
        EXPECT_EQ(driver.words(), (QStringList{"foo"}));
    }
    EXPECT_EQ(dictionaryBytes(), "bar foo ");
    EXPECT_EQ(SpellDictionary, "bar foo ");
    EXPECT_TRUE(SpellIgnoreAll.isEmpty());
    EXPECT_EQ(text(1)->Text(), "foo bar foo");
    EXPECT_TRUE(dialogs->calls().empty());

    // A later check reads the file again and finds the word there.
    SpellDictionary.clear();
    SpellDriver driver(main.get());
    check();
    EXPECT_TRUE(driver.offers.empty());
}

TEST_F(SpellWalkTest, AddedWordIsWrittenInTheAnsiCodePage) {
    writeDictionary("x ");
    setDocument(1, QString::fromUtf8("café"));
    SpellDriver driver(main.get());
    driver.click("BAgregar");
    check();
    // The file holds one byte for each character, so é is written as e9 and not as the two bytes
    // of UTF-8.
    EXPECT_EQ(dictionaryBytes(), QByteArray("x caf\xe9 "));
}

TEST_F(SpellWalkTest, AddThatCannotWriteTheFileTellsTheUserAndKeepsTheWordForTheCheck) {
    writeDictionary("x ");
    setDocument(1, "foo foo");
    dialogs->answerMessage(Answer::OK);
    SpellDriver driver(main.get());
    // The check has read the file by the time a dialog is up, so the word is accepted and just the
    // writing fails. Putting the folder there earlier would give a refused Add instead.
    driver.step([&](FOrt* f) {
        // A folder takes the file's place after the check has read it.
        QFile::remove(dictionaryPath());
        QDir(dir.path()).mkdir("dicc.dic");
        QTest::mouseClick(f->BAgregar, Qt::LeftButton);
    });
    check();
    EXPECT_EQ(driver.words(), (QStringList{"foo"}));
    const auto messages = dialogs->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message.text,
              "The word could not be saved to the dictionary file.\n(" + dictionaryPath() + ")");
    EXPECT_EQ(messages[0].message.title, "Check Spelling");
    // The word stays in the list in memory in spite of the failed save, and so the second "foo" is
    // not offered.
    EXPECT_EQ(SpellDictionary, "x foo ");
    EXPECT_EQ(main->StatusBar1->panelText(1), "Welcome to Quillmere.");
}

// A refused Add leaves the dialog up: the next answer (here Omitt all) is for the same word.
TEST_F(SpellWalkTest, RefusedAddSaysWhyChangesNothingAndWaitsForAnotherAnswer) {
    const struct {
        const char* name;
        std::function<void()> prepare;
        QString word;
        QString message;
    } cases[] = {
        {"dictionary unreadable", [&] { QDir(dir.path()).mkdir("dicc.dic"); }, "foo",
         "The word could not be added: the dictionary file could not be read.\n(" + dictionaryPath() + ")"},
        {"word outside the code page", [&] { writeDictionary("x "); }, QString::fromUtf8("\u03a9mega"),
         "The word could not be added: the dictionary file cannot hold its characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dictionaryPath());
        QDir(dictionaryPath()).removeRecursively();
        c.prepare();
        const QByteArray before = dictionaryBytes();
        SpellIgnoreAll.clear();
        dialogs->clear();
        dialogs->answerMessage(Answer::OK);
        setDocument(1, c.word + " " + c.word);
        SpellDriver driver(main.get());
        // Two steps but one recorded word, since the refused Add leaves the dialog open. Omitt all
        // then also covers the second occurrence.
        driver.click("BAgregar").click("BOmitirT");
        check();
        EXPECT_EQ(driver.words(), QStringList{c.word});
        EXPECT_EQ(driver.unscripted, 0);
        EXPECT_EQ(SpellIgnoreAll, c.word + " ");
        // The lookup answers 0 for a word that is not held, which counts as false here. The
        // refused word must not enter the dictionary list, just the ignore list.
        EXPECT_FALSE(IsWordInList(SpellDictionary, c.word));
        EXPECT_EQ(dictionaryBytes(), before);
        ASSERT_EQ(dialogs->messages().size(), 1u);
        const ui::MessageRequest& m = dialogs->messages()[0].message;
        EXPECT_EQ(m.text, c.message);
        EXPECT_EQ(m.title, "Check Spelling");
        EXPECT_EQ(m.icon, ui::Icon::Exclamation);
        EXPECT_EQ(text(1)->Text(), c.word + " " + c.word);
    }
}

// A large dictionary is read into its index in steps: the window handles its events
// between them, before the first word is looked up.
TEST_F(SpellWalkTest, ALargeDictionaryLetsTheWindowAnswerBeforeTheFirstWord) {
    // The first word makes this list differ from those of other tests, so an index already built
    // for another list cannot stand in for it.
    QByteArray dictionary = "large-list-of-this-test ";
    for (int i = 0; dictionary.size() < 400000; ++i) dictionary += "w" + QByteArray::number(i) + " ";
    writeDictionary(dictionary);
    setDocument(1, "wrod w17");
    // The -1 stays if the step never runs, and then the last expectation fails too.
    int outsideDialogs = 0, beforeTheOffer = -1;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        // Beats during a dialog are left out, since the dialog's own event loop would supply them.
        // The rest come from the check itself, because nothing else here runs events.
        if (!QApplication::activeModalWidget()) ++outsideDialogs;
    });
    beat.start(0);
    SpellDriver driver(main.get());
    driver.step([&](FOrt* f) {
        beforeTheOffer = outsideDialogs;
        f->BOmitir_Click();
    });
    check();
    EXPECT_EQ(driver.words(), QStringList{"wrod"});
    EXPECT_GT(beforeTheOffer, 0);
}

// The start of a check lets events run between its steps: after the document is
// disabled, after the text is read, between the pieces of the dictionary file and
// between the steps of its index. A cancel or a close in any of them ends the check
// there, cleanly, and leaves no part of the list behind as if it were the list.
TEST_F(SpellWalkTest, CancelOrCloseBetweenTheStepsOfTheStartEndsTheCheck) {
    // The phases stand in the order in which a check goes through them, since the loop below
    // counts from the first to the last. Other means that none of them applies.
    enum Phase { Disabled, TextRead, FileRead, Indexing, Other };
    const char* const names[] = {"document disabled", "text read", "file being read", "index being built"};
    const QString words = "wrod w17";
    for (int phase = Disabled; phase <= Indexing; ++phase) {
        for (const bool close : {false, true}) {
            SCOPED_TRACE(std::string(names[phase]) + (close ? ", document closed" : ", cancelled"));
            // A list of its own, so that no index is left from an earlier case; more
            // than one piece of the file and many steps of the index.
            QByteArray dictionary = "case" + QByteArray::number(phase * 2 + close) + " ";
            for (int i = 0; dictionary.size() < 400000; ++i) dictionary += "w" + QByteArray::number(i) + " ";
            writeDictionary(dictionary);
            // The closing cases work on a new document, so that document 1 remains for the check
            // at the end of the round.
            if (close) main->mnunew_Click();
            const int slot = activeSlot();
            setDocument(slot, words);
            const QPointer<ui::RichTextBox> box = text(slot);
            // These three values are markers that phaseNow reads. The maximum changes from 1 to 8,
            // the length of "wrod w17", when the text is read; the path is filled when the file
            // reading starts; and "before " gives way to the new list when the reading ends.
            main->ProgressBar1->setMaximum(1);
            DictionaryPath.clear();
            SpellDictionary = "before ";

            auto phaseNow = [&] {
                // The box is held through a QPointer, which turns null when the document is
                // destroyed, so the test can ask about it after a close. An enabled box means that
                // the check has not begun or is over.
                if (QApplication::activeModalWidget() || !box || box->isEnabled()) return Other;
                if (main->ProgressBar1->maximum() != words.size()) return Disabled;
                if (DictionaryPath.isEmpty()) return TextRead;
                return SpellDictionary == "before " ? FileRead : Indexing;
            };
            bool acted = false;
            QTimer beat;
            QObject::connect(&beat, &QTimer::timeout, [&] {
                // The action is done once, in the first beat that falls in the wanted phase; a
                // second cancel or close would test something else.
                if (acted || phaseNow() != phase) return;
                acted = true;
                if (close) doc(slot)->close();
                else QTest::mouseDClick(main->StatusBar1->panel(1), Qt::LeftButton);
            });
            beat.start(0);
            {
                SpellDriver driver(main.get());
                check();
                EXPECT_TRUE(driver.offers.empty());
            }
            beat.stop();
            // If the check never let an event through in this phase, nothing would have been
            // tested, and this line reports it.
            EXPECT_TRUE(acted);
            EXPECT_EQ(main->StatusBar1->panelText(1), "Welcome to Quillmere.");
            EXPECT_TRUE(main->StatusBar1->panel(1)->toolTip().isEmpty());
            EXPECT_FALSE(main->ProgressBar1->isVisible());
            EXPECT_EQ(SpellCancel, 0);
            EXPECT_EQ(SpellDocument, nullptr);
            if (close) {
                EXPECT_FALSE(Module1::inUse[size_t(slot)]);
            } else {
                EXPECT_TRUE(box->isEnabled());
            }
            if (phase == FileRead) {
                // The part read so far is thrown away, so a later Add cannot write a shortened
                // list over the file. In the indexing phase the file was already read whole, and
                // the list may stay.
                EXPECT_TRUE(SpellDictionary.isEmpty());
                EXPECT_FALSE(DictionaryReadWhole);
            }
            if (phase == Indexing) {
                EXPECT_EQ(SpellDictionary, QString::fromLatin1(dictionary));
            }

            // Nothing of the stopped check is left in the way of the next one.
            processEvents();
            // In the closing cases another document was active last, so document 1 is activated
            // before the new check.
            main->mdiArea()->setActiveSubWindow(doc(1));
            setDocument(1, words);
            SpellDriver driver(main.get());
            driver.click("BOmitir");
            check();
            EXPECT_EQ(driver.words(), QStringList{"wrod"});
        }
    }
}

TEST_F(SpellWalkTest, OmittOffersTheWordAgainOmittAllNeverInAnyDocument) {
    writeDictionary("x ");
    setDocument(1, "foo foo");
    {
        SpellDriver driver(main.get());
        // Omitt remembers nothing, so the same word needs an answer each time it occurs.
        driver.clickEach(2, "BOmitir");
        check();
        EXPECT_EQ(driver.words(), (QStringList{"foo", "foo"}));
    }
    {
        SpellDriver driver(main.get());
        driver.click("BOmitirT");
        check();
        EXPECT_EQ(driver.words(), (QStringList{"foo"}));
        EXPECT_EQ(SpellIgnoreAll, "foo ");
    }
    main->mnunew_Click();
    ASSERT_EQ(activeSlot(), 2);
    // "foo" was put in the ignore list from document 1 and is passed over here as well; just "bar"
    // needs an answer.
    setDocument(2, "foo bar");
    SpellDriver driver(main.get());
    driver.click("BOmitir");
    check();
    EXPECT_EQ(driver.words(), (QStringList{"bar"}));
    EXPECT_EQ(dictionaryBytes(), "x ");
}

TEST_F(SpellWalkTest, FirstOmittAllPutsABlankInTheListSoEmptyWordsPass) {
    writeDictionary("");
    setDocument(1, "a, b");
    SpellDriver driver(main.get());
    // With both lists empty the words would be "a", an empty one after the comma, and "b". Omitt
    // all on "a" makes the ignore list "a ", whose blank lets the empty word pass, so two steps
    // are enough.
    driver.click("BOmitirT").click("BOmitir");
    check();
    EXPECT_EQ(driver.words(), (QStringList{"a", "b"}));
}

TEST_F(SpellWalkTest, CancelOnTheFirstWordEndsTheCheck) {
    writeDictionary("x ");
    setDocument(1, "foo bar baz");
    {
        SpellDriver driver(main.get());
        driver.click("BCancelar");
        check();
        EXPECT_EQ(driver.words(), (QStringList{"foo"}));
    }
    // The flag must be back at 0, or the cancel would carry over into the next check.
    EXPECT_EQ(SpellCancel, 0);
    EXPECT_FALSE(main->ProgressBar1->isVisible());
    EXPECT_TRUE(text(1)->isEnabled());
    EXPECT_EQ(main->StatusBar1->panelText(1), "Welcome to Quillmere.");
    // The next check starts afresh.
    SpellDriver driver(main.get());
    driver.clickEach(3, "BOmitir");
    check();
    EXPECT_EQ(driver.words(), (QStringList{"foo", "bar", "baz"}));
}

TEST_F(SpellWalkTest, WalkFollowsTheTextAfterACorrectionChangesItsLength) {
    writeDictionary("abcdefghij ");
    setDocument(1, "ab qq");
    {
        SpellDriver driver(main.get());
        driver.click("BCambiar", "abcdefghij").click("BOmitir");
        check();
        ASSERT_EQ(driver.words(), (QStringList{"ab", "qq"}));
        // "ab" grows to ten letters, so "qq" moves from 3 to 11 and the length from 5 to 13. The
        // second half of the test shrinks the word again and expects 3 and 5. A walk that kept its
        // old position or length would miss the word or run past the end.
        EXPECT_EQ(driver.offers[1].selStart, 11);
        EXPECT_EQ(driver.offers[1].progressMax, 13);
    }
    writeDictionary("ab ");
    setDocument(1, "abcdefghij qq");
    SpellDriver driver(main.get());
    driver.click("BCambiar", "ab").click("BOmitir");
    check();
    ASSERT_EQ(driver.words(), (QStringList{"abcdefghij", "qq"}));
    EXPECT_EQ(driver.offers[1].selStart, 3);
    EXPECT_EQ(driver.offers[1].progressMax, 5);
    EXPECT_EQ(text(1)->Text(), "ab qq");
}

TEST_F(SpellWalkTest, DoubleClickOnTheMessagePanelCancelsWhileTheWalkRuns) {
    writeDictionary("x ");
    setDocument(1, longTextEndingIn("bar"));
    SpellDriver driver(main.get());
    bool walking = false;
    // The timer is set before the check but fires when the check first lets events run, so the
    // double click lands in the middle of the walk. The walking flag proves that it did.
    QTimer::singleShot(0, [&] {
        walking = !text(1)->isEnabled();
        QTest::mouseDClick(main->StatusBar1->panel(1), Qt::LeftButton);
    });
    check();
    EXPECT_TRUE(walking);
    EXPECT_TRUE(driver.offers.empty());
    // The progress value stops short of the maximum, which shows that the walk ended early and did
    // not merely find nothing to offer.
    EXPECT_LT(main->ProgressBar1->value(), main->ProgressBar1->maximum());
    EXPECT_EQ(SpellCancel, 0);
    EXPECT_EQ(main->StatusBar1->panelText(1), "Welcome to Quillmere.");
    EXPECT_TRUE(text(1)->isEnabled());
}

TEST_F(SpellWalkTest, DoubleClickOnThePanelAtOtherTimesDoesNothing) {
    writeDictionary("x ");
    setDocument(1, "x bar");
    QTest::mouseDClick(main->StatusBar1->panel(1), Qt::LeftButton);
    main->StatusBar1_PanelDblClick(1);
    // With no check running, the double click must not set the flag, or the check that follows
    // would be cancelled.
    EXPECT_EQ(SpellCancel, 0);
    SpellDriver driver(main.get());
    driver.click("BOmitir");
    // The other panels do not cancel a running check.
    QTimer::singleShot(0, [&] { main->StatusBar1_PanelDblClick(2); });
    check();
    EXPECT_EQ(driver.words(), (QStringList{"bar"}));
}

TEST_F(SpellWalkTest, SecondCheckWhileOneRunsIsRefused) {
    writeDictionary("x ");
    setDocument(1, longTextEndingIn("bar"));
    SpellDriver driver(main.get());
    driver.click("BOmitir");
    QString panelAfterSecond;
    bool disabledAfterSecond = false;
    QTimer::singleShot(0, [&] {
        // The button is pressed from inside the running check. A second check would reset the
        // panel and enable the document when it ended, so both are noted straight after the press.
        main->button("Spell")->trigger();
        panelAfterSecond = main->StatusBar1->panelText(1);
        disabledAfterSecond = !text(1)->isEnabled();
    });
    check();
    EXPECT_EQ(panelAfterSecond, "Checking ... please wait");
    EXPECT_TRUE(disabledAfterSecond);
    // One scripted answer and one word offered: the first check ran to its end, and the second
    // added no dialog.
    EXPECT_EQ(driver.words(), (QStringList{"bar"}));
}

TEST_F(SpellWalkTest, TheWalkStaysWithItsDocumentAndStopsWhenItCloses) {
    writeDictionary("x ");
    setDocument(1, longTextEndingIn("bar"));
    main->mnunew_Click();
    setDocument(2, "baz");
    // A new document becomes the active one, so document 1 is made active again before the check
    // starts on it.
    main->mdiArea()->setActiveSubWindow(doc(1));
    ASSERT_EQ(activeSlot(), 1);
    {
        // Another document made active mid-check changes nothing.
        SpellDriver driver(main.get());
        driver.click("BOmitir");
        QTimer::singleShot(0, [&] { main->mdiArea()->setActiveSubWindow(doc(2)); });
        check();
        ASSERT_EQ(driver.words(), (QStringList{"bar"}));
        // The driver reads the selection from the document under check, so "bar" here shows that
        // the walk did not go over to document 2, which holds "baz".
        EXPECT_EQ(driver.offers[0].selText, "bar");
        EXPECT_TRUE(text(1)->isEnabled());
        EXPECT_TRUE(text(2)->isEnabled());
    }
    main->mdiArea()->setActiveSubWindow(doc(1));
    SpellDriver driver(main.get());
    // The document goes away while the walk is on it. The check has to notice this and still
    // restore the panel and the progress bar and clear SpellDocument, which would otherwise point
    // to a box that is gone.
    QTimer::singleShot(0, [&] { doc(1)->close(); });
    check();
    EXPECT_TRUE(driver.offers.empty());
    EXPECT_FALSE(Module1::inUse[1]);
    EXPECT_EQ(main->StatusBar1->panelText(1), "Welcome to Quillmere.");
    EXPECT_FALSE(main->ProgressBar1->isVisible());
    EXPECT_EQ(SpellDocument, nullptr);
    processEvents();
    EXPECT_TRUE(text(2)->isEnabled());
}

TEST_F(SpellWalkTest, CheckWithNoDocumentOpenChecksANewEmptyOne) {
    doc(1)->close();
    processEvents();
    writeDictionary("");
    SpellDriver driver(main.get());
    driver.click("BOmitir");
    check();
    EXPECT_EQ(activeSlot(), 1);
    // The dictionary is empty, so no list has a blank and the single empty word of the new
    // document is offered.
    ASSERT_EQ(driver.words(), (QStringList{""}));
    EXPECT_EQ(driver.offers[0].selLength, 0);
}

}  // namespace
