// The word lists: the lookup, its index, the digit test, the word end and the
// dictionary file.
#include "support/qt_printers.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <random>
#include <set>

#include "spelling/dictionary.h"
#include "spelling/word_index.h"
#include "ui/platform.h"
#include "ui/scripted_dialogs.h"

using namespace Ortografia;


namespace {

// Text with no blank appended to a list: it cannot change any answer, but makes the
// list long enough to be looked up through its index.
const QString kNoBlankPadding = "\r\n" + QString(600, 'Q');

// One question to the lookup: the list as it would stand in memory, the word looked for and
// whether it must count as held.
struct LookupCase {
    QString list, word;
    bool held;
};

// A word is held when the list contains it with a blank directly after it, so "cat" is found at
// the end of "concat ". Line ends and tabs do not close a word: "two" in "one\r\ntwo\r\nthree\r\n"
// is not held. The empty word follows the same rule and is held as soon as the list has one blank.
TEST(SpellLookup, WordIsHeldWhenABlankFollowsItWhateverPrecedesIt) {
    const std::vector<LookupCase> cases = {
        {"concat ", "cat", true},
        {"concat ", "concat", true},
        {"concat ", "con", false},
        {"concat ", "oncat", true},
        {"hello ", "Hello", false},
        {"Hello ", "hello", false},
        {"cat dog", "cat", true},
        {"cat dog", "dog", false},
        {"x\r\nword ", "word", true},
        {"x\r\nword ", "x\r\nword", true},
        {"one\r\ntwo\r\nthree\r\n", "two", false},
        {"one\r\ntwo\r\nthree\r\n", "", false},
        {"", "", false},
        {"", "a", false},
        {"a ", "", true},
        {" ", "", true},
        {"abc", "", false},
        {"ab ", "abc", false},
        {"a  b ", "", true},
        {"big bad wolf ", "big bad", true},
        {"big bad wolf ", "bad wolf", true},
        {"big  bad ", "big bad", false},
        {"big bad", "big bad", false},
        {"caf\u00e9 ", "caf\u00e9", true},
        {"caf\u00e9 ", "cafe", false},
        {"it's ", "it's", true},
        {"tab\tin ", "in", true},
        {"tab\tin ", "tab", false},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(("[" + c.list + "] [" + c.word + "]").toStdString());
        // The lookups answer -1 for held and 0 for not held, so the test compares with these
        // values and not with true or false.
        const qint16 want = c.held ? -1 : 0;
        EXPECT_EQ(ScanWordInList(c.list, c.word), want);
        EXPECT_EQ(IsWordInList(c.list, c.word), want);
        EXPECT_EQ(IsWordInList(c.list + kNoBlankPadding, c.word), want);
        // The index works on the runs between blanks, so it is asked here just for words without
        // one. "big bad" spans two runs, and its answer is checked through IsWordInList alone.
        if (!c.word.contains(' ')) {
            SuffixIndex index;
            index.update(c.list);
            EXPECT_EQ(index.contains(c.word), c.held);
        }
    }
}

// Lists from a small alphabet repeat runs and suffixes often, which is where an
// index that keeps each suffix once can go wrong.
QString randomText(std::mt19937& rng, const QString& alphabet, int length) {
    // Characters are picked by place, so one written twice comes twice as often: in "aab  \r\n"
    // the letter a and the blank each have two chances in seven. The range includes both ends, so
    // the alphabet must not be empty.
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    QString s;
    for (int i = 0; i < length; ++i) s += alphabet[pick(rng)];
    return s;
}

TEST(SpellLookup, IndexAgreesWithThePlainScanOnGeneratedLists) {
    // A fixed seed gives the same lists on each run, so a failure can be repeated.
    std::mt19937 rng(20240611);
    // The last alphabet has no blank, so its lists hold no word at all, not even the empty one.
    // "abcA " mixes both cases of a letter to catch a comparison that ignores case.
    const QString listAlphabets[] = {"ab ", "aab  \r\n", "abcA ", "a ", "ab"};
    int held = 0, checked = 0;
    for (const QString& alphabet : listAlphabets) {
        for (int round = 0; round < 40; ++round) {
            // The length runs from 1 to 900. It must not be 0, because the remainder by
            // list.size() further down would then divide by zero.
            const QString list = randomText(rng, alphabet, 1 + int(rng() % 900));
            SuffixIndex index;
            index.update(list);
            // Each distinct suffix of a blank-terminated run is kept exactly once.
            std::set<QString> suffixes;
            // split leaves the text after the last blank as the final piece, and the loop stops
            // before it because no blank closes it. For "ab b" the runs are "ab" and "b", just
            // "ab" is closed, and the expected suffixes are "b" and "ab".
            const QStringList runs = list.split(' ');
            for (int r = 0; r + 1 < runs.size(); ++r)
                for (int k = 1; k <= runs[r].size(); ++k) suffixes.insert(runs[r].right(k));
            ASSERT_EQ(index.suffixCount(), suffixes.size()) << "[" << list.toStdString() << "]";
            // The empty word is put in by hand, so each list is asked about it whatever the random
            // lengths turn out to be.
            std::vector<QString> words = {QString()};
            for (int i = 0; i < 60; ++i) words.push_back(randomText(rng, "abA", int(rng() % 7)));
            // Pieces of the list itself, most of them followed by something else.
            for (int i = 0; i < 60; ++i) {
                // A piece cut from the list often ends in the middle of a run, where it looks
                // familiar but is not held. Blanks are taken out because the index is asked for
                // words without them.
                const int from = int(rng() % list.size());
                QString w = list.mid(from, int(rng() % 12));
                w.remove(' ');
                words.push_back(w);
            }
            for (const QString& w : words) {
                const bool want = ScanWordInList(list, w) == -1;
                ASSERT_EQ(index.contains(w), want) << "[" << list.toStdString() << "] [" << w.toStdString() << "]";
                ASSERT_EQ(IsWordInList(list, w) == -1, want);
                held += want;
                ++checked;
            }
        }
    }
    // The generated cases hold both answers in numbers.
    EXPECT_GT(held, checked / 10);
    // Together with the line above, this asks for more than a tenth of each answer. Were nearly
    // all words held, or nearly none, an index that gave a constant answer could almost pass.
    EXPECT_LT(held, checked - checked / 10);
}

TEST(SpellLookup, IndexFollowsAListThatGrowsOrIsReplaced) {
    std::mt19937 rng(7);
    QString list = randomText(rng, "abc ", 700);
    SuffixIndex grown;
    grown.update(list);
    for (int step = 0; step < 30; ++step) {
        // Appending, as Add and Omitt all do, also in the middle of a run.
        list += randomText(rng, "abc ", 1 + int(rng() % 20));
        // The same index object is updated through all thirty steps, while a new one is built from
        // the full text each time. Both must agree with the plain scan, so a fault in the growing
        // shows apart from one in the building.
        grown.update(list);
        SuffixIndex fresh;
        fresh.update(list);
        for (int i = 0; i < 50; ++i) {
            const QString w = randomText(rng, "abc", int(rng() % 6));
            const bool want = ScanWordInList(list, w) == -1;
            ASSERT_EQ(grown.contains(w), want) << step << " [" << w.toStdString() << "]";
            ASSERT_EQ(fresh.contains(w), want);
        }
        // Equal counts show that no suffix was stored twice or left over when an open run went on.
        // If "ab" is followed by "c ", the run becomes "abc" and "ab" must not count as one of its
        // suffixes.
        EXPECT_EQ(grown.suffixCount(), fresh.suffixCount());
    }
    // A different text is indexed afresh.
    QString other(list.size(), 'z');
    // The new text is as long as the old one, so its length alone does not tell that it changed.
    // The blank at the end closes the run of z, without which "zzz" would not be held.
    other[other.size() - 1] = ' ';
    grown.update(other);
    EXPECT_TRUE(grown.contains(u"zzz"));
    for (const char* w : {"a", "b", "c", "ab"}) EXPECT_FALSE(grown.contains(QString(w))) << w;
}

// The walk reads a large list into its index in steps; the steps must add up to the
// index built at once, also when the list then grows.
TEST(SpellLookup, IndexBuiltInStepsAgreesWithOneBuiltAtOnce) {
    std::mt19937 rng(3);
    for (const qsizetype budget : {1, 9, 200}) {
        QString list = randomText(rng, "abcab  ", 3000);
        SuffixIndex stepped;
        int steps = 1;
        while (!stepped.update(list, budget)) ++steps;
        // Each step may go 40 characters past its budget. For a budget of 200 that makes 3000 /
        // 240, so more than 12 steps are needed; an update that took in the whole list at once
        // would fail here.
        EXPECT_GT(steps, int(list.size() / (budget + 40)));  // each step reads about its budget
        list += randomText(rng, "abc ", 500);
        // The index was complete before the list grew, so these steps have just the new text to
        // take in, again within the budget. The loop has no body because update does the work.
        while (!stepped.update(list, budget)) {
        }
        SuffixIndex whole;
        ASSERT_TRUE(whole.update(list));
        EXPECT_EQ(stepped.suffixCount(), whole.suffixCount()) << budget;
        for (int i = 0; i < 300; ++i) {
            const QString w = randomText(rng, "abc", int(rng() % 7));
            ASSERT_EQ(stepped.contains(w), ScanWordInList(list, w) == -1) << budget << " [" << w.toStdString() << "]";
        }
    }
    // Through the module: ready after some steps, and a short list needs none.
    QString dictionary;
    // The numbers are multiples of seven, so v21 is in the list and v22 is not. The list comes to
    // some 19,400 characters, far more than ten steps of about 500.
    for (int i = 0; i < 3000; ++i) dictionary += "v" + QString::number(i * 7) + ' ';
    int steps = 1;
    while (!PrepareLookups(dictionary, 500)) ++steps;
    EXPECT_GT(steps, 10);
    EXPECT_EQ(IsWordInList(dictionary, u"v21"), -1);
    EXPECT_EQ(IsWordInList(dictionary, u"v22"), 0);
    EXPECT_TRUE(PrepareLookups("short list ", 1));
}

TEST(SpellLookup, LookupSeesWordsAppendedToTheSameList) {
    QString dictionary;
    for (int i = 0; i < 500; ++i) dictionary += "w" + QString::number(i) + ' ';
    EXPECT_EQ(IsWordInList(dictionary, u"w42"), -1);
    // The word is asked for before it is appended, so the index already exists when the list
    // grows. An index that was not brought up to date would go on answering 0.
    EXPECT_EQ(IsWordInList(dictionary, u"neu"), 0);
    dictionary += "neu ";
    EXPECT_EQ(IsWordInList(dictionary, u"neu"), -1);
    EXPECT_EQ(IsWordInList(dictionary, u"eu"), -1);
    QString other = dictionary;
    // The replacement has the same length and takes away the blank after "w42", which joins it to
    // the next word as "w42xw43 ". Going back to the first list afterwards must give the first
    // answer again.
    other.replace("w42 ", "w42x");
    EXPECT_EQ(IsWordInList(other, u"w42"), 0);
    EXPECT_EQ(IsWordInList(dictionary, u"w42"), -1);
    // A list that changes in place (same length, same buffer) is read again.
    dictionary[1] = 'X';
    EXPECT_EQ(IsWordInList(dictionary, u"w0"), 0);
    EXPECT_EQ(IsWordInList(dictionary, u"wX"), -1);
}

// The answer is -1 with a digit from 0 to 9, 0 without one, and no value when the word has more
// than 32767 characters, the largest qint16. A digit in the 32767th place is still found; one
// character more and there is no answer, digit or not.
TEST(SpellLookup, HasDigit) {
    const struct {
        QString word;
        std::optional<qint16> answer;
    } cases[] = {
        {"MP3", -1}, {"2000", -1}, {"0", -1}, {"9lives", -1}, {"", 0}, {"abc", 0}, {"a-b", 0},
        {QString::fromUtf8("\u0663"), 0},  // Arabic-Indic three
        {QString::fromUtf8("\uff13"), 0},  // full-width three
        {QString(32767, 'a'), 0},
        {QString(32766, 'a') + "1", -1},
        {QString(32768, 'a'), std::nullopt},
        {QString(32767, 'a') + "1", std::nullopt},
    };
    for (const auto& c : cases) {
        // The trace shows the first 20 characters and the length, which is enough to tell the very
        // long cases apart.
        SCOPED_TRACE(c.word.left(20).toStdString() + " length " + std::to_string(c.word.size()));
        EXPECT_EQ(HasDigit(c.word), c.answer);
    }
}

// Positions count from 1, and the result is the position just after the word. In "Hello, world."
// the word at 1 ends at 6, the comma. A start on a delimiter or past the end gives the start back,
// which means an empty word, and a word that runs to the end of the text gives its length plus
// one.
TEST(SpellLookup, WordEnd) {
    const struct {
        QString text;
        int start, end;
    } cases[] = {
        {"Hello, world.", 1, 6}, {"Hello, world.", 7, 7}, {"Hello, world.", 8, 13}, {"Hello, world.", 14, 14},
        {"abc\r\ndef", 1, 4},   {"abc\r\ndef", 6, 9},    {"ab\tc!d?", 1, 8},      {"\"q\"", 1, 1},
        {"\"q\"", 2, 3},        {"a;b:c", 3, 4},          {"", 1, 1},              {"x", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.start));
        EXPECT_EQ(WordEnd(c.text, c.start), c.end);
    }
    for (QChar d : WordDelimiters) EXPECT_TRUE(IsDelimiter(d)) << int(d.unicode());
    EXPECT_EQ(WordDelimiters, "\",. -();:");
    // CR and LF are not delimiters, although WordEnd stops at CR. Code that looks for the start of
    // a word has to test for LF separately, as the walk in the next test does.
    for (QChar other : QString("\t!?'\r\n\u00bf\u00a1a1_/"))
        EXPECT_FALSE(IsDelimiter(other)) << int(other.unicode());
}

// NextOffer looks at many words at once; it must stop exactly where the walk, position
// by position, would first offer a word.
TEST(SpellLookup, NextOfferStopsWhereThePositionByPositionWalkWould) {
    const QStringList known = {"alpha", "beta", "gamma", "delta", "it's", "don't!", "caf\u00e9"};
    QString dictionary;
    for (const QString& w : known) dictionary += w + ' ';
    dictionary += kNoBlankPadding + ' ';  // long enough to be indexed
    // The pieces cover the ways to pass or fail: unknown words, a word with a digit, a known word
    // in other case, "ph" from the middle of "alpha", and the empty word, which the blanks in the
    // list make known.
    const QStringList pieces = known + QStringList{"wrod", "MP3", "Alpha", "ph", "", "omitted", QString(40, 'z')};
    const QStringList separators = {" ", ", ", ". ", "\r\n", "-", "(", ")", ";", ":", "\"", "\t", "  "};
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> piece(0, int(pieces.size()) - 1), sep(0, int(separators.size()) - 1);
    // With the second list "omitted" and "wrod" pass as well, so both global lists have a part in
    // the result.
    const QString ignoreLists[] = {"", "omitted wrod "};
    for (const QString& ignore : ignoreLists) {
        SpellDictionary = dictionary;
        SpellIgnoreAll = ignore;
        for (int round = 0; round < 200; ++round) {
            QString text;
            const int words = round % 50;
            for (int i = 0; i < words; ++i) text += pieces[piece(rng)] + separators[sep(rng)];
            const qint32 n = qint32(text.size());
            // Without words the text is empty and n is 0; the lower bound 1 would then exceed the
            // upper one, which the distribution does not allow.
            std::uniform_int_distribution<qint32> at(1, std::max<qint32>(n, 1));
            qint32 from = at(rng), to = at(rng);
            if (from > to) std::swap(from, to);
            qint32 expected = to + 1;
            // A word can start after a delimiter or LF at p, so it begins at p + 1. The first word
            // of the text has no such mark before it and is not judged here.
            for (qint32 p = from; p <= to && p <= n; ++p) {
                const QChar c = text[p - 1];
                if (c != '\n' && !IsDelimiter(c)) continue;
                const qint32 end = WordEnd(text, p + 1);
                // Position p + 1 counted from 1 is index p counted from 0, and the length is end -
                // p - 1. In "a wrod b" the blank is at 2 and WordEnd gives 7, so mid(2, 4) is
                // "wrod". A mark at the very end of the text is followed by an empty word.
                if (!PassesOver(p + 1 <= n ? QStringView(text).mid(p, end - p - 1) : QStringView())) {
                    expected = p;
                    break;
                }
            }
            // The result one past the range means that nothing is to be offered. The clamping
            // matters for an empty text: from and to are 1, the range passed is 1 to 0, and the
            // answer must be 1.
            ASSERT_EQ(NextOffer(text, from, std::min(to, n)), std::min(expected, std::min(to, n) + 1))
                << text.toStdString() << " from " << from << " to " << to;
        }
    }
    SpellDictionary.clear();
    SpellIgnoreAll.clear();
}

// The program folder is pointed at a temporary one, so loading and saving work on a file of the
// test's own. The folder, the list and the path are global and are put back afterwards.
class DictionaryFileTest : public ::testing::Test {
protected:
    void SetUp() override { ui::setProgramFolder(dir.path()); }
    void TearDown() override {
        ui::setProgramFolder(QString());
        SpellDictionary.clear();
        DictionaryPath.clear();
    }
    QString path() const { return dir.path() + "/dicc.dic"; }
    // Opening with WriteOnly empties an existing file first, so the bytes given are the whole
    // file. A failed ASSERT in a helper leaves just the helper; the test itself goes on.
    void write(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
};

TEST_F(DictionaryFileTest, PathHasOneSlashBetweenFolderAndName) {
    const struct {
        const char* folder;
        const char* path;
    } cases[] = {{"/", "/dicc.dic"}, {"/opt/quillmere", "/opt/quillmere/dicc.dic"},
                 {"/opt/quillmere/", "/opt/quillmere/dicc.dic"}};
    for (const auto& c : cases) {
        ui::setProgramFolder(c.folder);
        EXPECT_EQ(DictionaryFilePath(), c.path);
    }
}

TEST_F(DictionaryFileTest, MissingFileIsReportedWithItsPath) {
    dialogs.answerMessage(ui::Answer::OK);
    EXPECT_EQ(LoadDictionary(), "");
    // The path is set even though there is no file, so a later Add knows where to create one.
    EXPECT_EQ(DictionaryPath, path());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const ui::MessageRequest& m = dialogs.messages()[0].message;
    EXPECT_EQ(m.text, "Unable to find the dictionary.\nMake sure the file dicc.dic is in the application folder.\n(" +
                          path() + ")");
    EXPECT_EQ(m.title, "Check Spelling");
    EXPECT_EQ(m.icon, ui::Icon::Critical);
    EXPECT_EQ(m.buttons, ui::Buttons::OK);
}

TEST_F(DictionaryFileTest, UnreadableFileGivesAnEmptyListQuietly) {
    // A folder with the dictionary's name exists but cannot be opened as a file. That gives an
    // empty list without the message for a missing file.
    ASSERT_TRUE(QDir(dir.path()).mkdir("dicc.dic"));
    EXPECT_EQ(LoadDictionary(), "");
    EXPECT_EQ(DictionaryPath, path());
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(DictionaryFileTest, FileIsReadWholeByteForCharacter) {
    // The line ends must come through unchanged, since the lookup does not treat them as blanks.
    // Byte 80 becomes the euro sign, and 81 becomes the control character of the same number, so
    // no byte is dropped.
    write("one two\r\nthree caf\xe9 \x80 \x81\r\n");
    EXPECT_EQ(LoadDictionary(), QString::fromUtf8("one two\r\nthree café € \u0081\r\n"));
    EXPECT_TRUE(dialogs.calls().empty());
    write("");
    EXPECT_EQ(LoadDictionary(), "");
    EXPECT_TRUE(dialogs.calls().empty());
}

// The walk reads the file a piece at a time: the pieces add up to the whole file,
// each byte one character, and only a reading that reached the end counts as whole.
TEST_F(DictionaryFileTest, FileReadInPiecesIsTheWholeFile) {
    QByteArray bytes;
    // 7 and 256 have no common factor, so 3000 bytes run through all 256 values, NUL and line ends
    // included.
    for (int i = 0; i < 3000; ++i) bytes += char(i * 7 % 256);
    write(bytes);
    const QString whole = LoadDictionary();
    ASSERT_EQ(whole.size(), bytes.size());
    EXPECT_EQ(whole[bytes.indexOf('\x80')], QChar(0x20AC));  // the euro sign's byte
    // The sizes lie around the edges: 2999 leaves one byte for another piece, 3000 is the file
    // exactly and 3001 is more than it has.
    for (const qsizetype piece : {1, 7, 256, 2999, 3000, 3001}) {
        SCOPED_TRACE(piece);
        DictionaryReader reader;
        int pieces = 1;
        for (; !reader.read(piece); ++pieces) {
            ASSERT_FALSE(DictionaryReadWhole);
            // After so many pieces the text may not be longer than they allow, which shows that
            // the reader does not run ahead of its budget.
            ASSERT_LE(reader.text().size(), pieces * piece);
        }
        // This is a lower bound because the reader may need one more call to notice that the file
        // has ended.
        EXPECT_GE(pieces, int(bytes.size() / piece));
        EXPECT_EQ(reader.text(), whole);
        EXPECT_TRUE(DictionaryReadWhole);
    }
    // A file that cannot be read ends the reading at once, with nothing read.
    QFile::remove(path());
    ASSERT_TRUE(QDir(dir.path()).mkdir("dicc.dic"));
    DictionaryReader reader;
    // A true result means that the reading is over, not that it worked. Callers must look at
    // DictionaryReadWhole to tell the two apart.
    EXPECT_TRUE(reader.read(1));
    EXPECT_TRUE(reader.text().isEmpty());
    EXPECT_FALSE(DictionaryReadWhole);
}

TEST_F(DictionaryFileTest, SaveWritesTheListAsItStands) {
    write("old ");
    SpellDictionary = LoadDictionary() + QString::fromUtf8("new naïve ");
    EXPECT_TRUE(SaveDictionary());
    EXPECT_EQ(read(), QByteArray("old new na\xefve "));
    SpellDictionary.clear();
    // Saving an empty list must leave an empty file; none of the earlier words may remain in it.
    EXPECT_TRUE(SaveDictionary());
    EXPECT_EQ(read(), QByteArray());
}

TEST_F(DictionaryFileTest, SaveFailureIsReportedAndLeavesTheOldFile) {
    write("old ");
    LoadDictionary();
    // Two ways to fail are tried: a folder that does not exist, and below it a path taken by a
    // folder. The dictionary first written must keep its bytes, and SaveDictionary tells the
    // caller by returning false.
    DictionaryPath = dir.path() + "/missing-folder/dicc.dic";
    SpellDictionary = "old new ";
    EXPECT_FALSE(SaveDictionary());
    EXPECT_EQ(read(), "old ");
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    ASSERT_TRUE(QDir(dir.path() + "/taken").mkdir("dicc.dic"));
    DictionaryPath = dir.path() + "/taken/dicc.dic";
    EXPECT_FALSE(SaveDictionary());
}

// Add rewrites the whole file from the list in hand, so it may do so only when that
// list is all of the file, and only with a word the file can hold as typed.
TEST_F(DictionaryFileTest, AddRewritesTheFileOnlyFromAWholeListAndWithAWordItCanHold) {
    const QString folder = dir.path() + "/elsewhere";
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct {
        const char* name;
        std::function<void()> prepare;  // before the check reads the list
        QString word;
        AddResult result;
        QString list;      // SpellDictionary afterwards
        QByteArray bytes;  // the file afterwards, "<none>" when it is no file
        // The default does nothing, so just the case that changes the disk between reading and
        // adding has to give a function.
        std::function<void()> beforeAdd = [] {};
    } cases[] = {
        {"read whole", [&] { write("old "); }, "new", AddResult::Added, "old new ", "old new "},
        {"code page word", [&] { write("old "); }, QString::fromUtf8("\u20acuro"), AddResult::Added,
         QString::fromUtf8("old \u20acuro "), "old \x80uro "},
        {"no file yet", [&] { dialogs.answerMessage(ui::Answer::OK); }, "new", AddResult::Added, "new ", "new "},
        {"a folder of that name", [&] { QDir().mkdir(path()); }, "new", AddResult::ListNotRead, "", "<none>"},
        {"a link to a folder", [&] { QFile::link(folder, path()); }, "new", AddResult::ListNotRead, "", "<none>"},
        {"outside the code page", [&] { write("old "); }, QString::fromUtf8("\u03a9mega"), AddResult::CannotHold,
         "old ", "old "},
        {"file gone when written", [&] { write("old "); }, "new", AddResult::NotSaved, "old new ", "<none>",
         [&] {
             QFile::remove(path());
             QDir().mkdir(path());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left a file, a link or a folder. Taking the link away first
        // keeps the recursive removal off the folder it points to.
        QFile::remove(path());
        QDir(path()).removeRecursively();
        dialogs.clear();
        c.prepare();
        // Loading sets the path and the record of whether the file was read whole, and AddWord
        // depends on both, so the load has to come before the add in each case.
        SpellDictionary = LoadDictionary();
        c.beforeAdd();
        EXPECT_EQ(AddWord(c.word), c.result);
        // When the file cannot be written, the word still stays in the list in memory; when the
        // add is refused beforehand, the list is left as it was.
        EXPECT_EQ(SpellDictionary, c.list);
        EXPECT_EQ(read(), c.bytes);
        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(dialogs.unexpected(), 0);
    }
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// A file of another user that this process may not read (the superuser reads it all).
TEST_F(DictionaryFileTest, AddLeavesAFileItCouldNotReadAlone) {
    write("many words ");
    // The owner may write but not read, so a rewrite would succeed and replace the many words with
    // one. Adding has to be refused because the list in hand is not the file's.
    QFile::setPermissions(path(), QFileDevice::WriteOwner);
    if (QFile(path()).open(QIODevice::ReadOnly)) GTEST_SKIP() << "this process reads every file";
    SpellDictionary = LoadDictionary();
    EXPECT_EQ(AddWord("new"), AddResult::ListNotRead);
    QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(read(), "many words ");
}

}  // namespace
