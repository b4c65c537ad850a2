// Open of very large and odd files, in the main window and in the HTML editor:
// whatever comes, the program answers, and it either shows the file or refuses it
// with a message that the file is too large.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "html_editor/html_editor_window.h"
#include "support/keys.h"
#include "support/workspace_fixture.h"
#include "ui/layout_limits.h"

using namespace Module1;

namespace {

const QString kTooLarge = QStringLiteral("The file is too large to open.");

// The file is closed, and so flushed, when f goes out of scope, so a test can open it as soon as
// this returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray repeated(const QByteArray& piece, qsizetype times) {
    QByteArray out;
    out.reserve(piece.size() * times);
    for (qsizetype i = 0; i < times; ++i) out += piece;
    return out;
}

class OpenLargeFileTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // Keeps an automatic save from firing in the event loop during a slow load.
        main->tmrAutoSave->stop();
    }
    void TearDown() override {
        // A test may have lowered the limits, which outlive the fixture. TearDown also runs after
        // a failed ASSERT, so the next test starts from the defaults.
        ui::setLayoutLimits(ui::defaultLayoutLimits());
        WorkspaceTest::TearDown();
    }
    void open(const QString& path) {
        // The answer must be queued before the click, because the menu handler asks for the path
        // while it runs.
        dialogs->answerOpen(path);
        main->mnuOpen_Click();
        processEvents();
    }
    // Document 1 holds "mine"; a refused Open leaves it and its caption so, with the message shown.
    void expectRefused(const QString& path, const char* name) {
        text(1)->setText("mine");
        // Cleared after setText, so that a mark left by that change cannot be mistaken for one
        // made by the refused Open. The caption is read after this for the same reason.
        modified[1] = false;
        const QString caption = doc(1)->Caption(), title = fileTitle[1];
        // Drops earlier messages, so the count of one below covers this Open alone even when a
        // test calls the helper in a loop.
        dialogs->clear();
        open(path);
        EXPECT_EQ(text(1)->Text(), "mine") << name;
        EXPECT_EQ(doc(1)->Caption(), caption) << name;
        EXPECT_EQ(fileTitle[1], title) << name;
        EXPECT_FALSE(modified[1]) << name;
        EXPECT_EQ(undoText[1], "mine") << name;
        // An ASSERT, because the next line indexes the first message.
        ASSERT_EQ(dialogs->messages().size(), 1u) << name;
        EXPECT_EQ(dialogs->messages()[0].message.text, kTooLarge) << name;
    }
    // The viewport shows some dark pixels (text), after the event loop has run.
    static bool showsText(QWidget* viewport) {
        const QImage shot = viewport->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 100) return true;
        return false;
    }
};

TEST_F(OpenLargeFileTest, ARichDocumentTallerThan2To23PixelsOpensScrollsToItsEndAndTakesAKey) {
    // 160,000 lines of 36 points: some 9 million pixels high.
    constexpr qsizetype kLines = 160'000;
    const QString path = dir.filePath("tall.rtf");
    // The RTF font size counts half points, so fs72 means 36 points.
    writeFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs72 " + repeated("x\\par ", kLines) + "y}");
    open(path);
    ASSERT_EQ(doc(1)->Caption(), "tall.rtf");
    EXPECT_TRUE(dialogs->messages().empty());
    // The keys pressed below are meant for this box, so the test stops here if the focus is
    // elsewhere.
    ASSERT_EQ(QApplication::focusWidget(), text(1));

    keys::press(Qt::Key_End, Qt::ControlModifier);
    keys::press(Qt::Key_Q);
    EXPECT_TRUE(text(1)->Text().endsWith("x\r\nyq")) << text(1)->Text().right(20).toStdString();
    // Each of the 160,000 par marks ends a paragraph, and the closing "y" stands in one more.
    EXPECT_EQ(text(1)->document()->blockCount(), kLines + 1);
    const QScrollBar* bar = text(1)->verticalScrollBar();
    EXPECT_GT(bar->value(), 1 << 23);
    // Ctrl+End only has to bring the cursor into view, so the bar may rest up to one page short of
    // its maximum.
    EXPECT_GE(bar->value(), bar->maximum() - bar->pageStep());
    EXPECT_TRUE(showsText(text(1)->viewport()));
    EXPECT_EQ(doc(1)->Caption(), "*tall.rtf");
}

TEST_F(OpenLargeFileTest, AFileOf10MbLoadsShowsAndStaysEditable) {
    const QString path = dir.filePath("large.log");
    constexpr qsizetype kSize = 10 * 1000 * 1000;
    const QByteArray line = QByteArray(78, 'x') + "\r\n";
    // A line is 78 letters plus CR LF, 80 bytes, so this gives 125,000 lines with no remainder.
    const qsizetype lines = kSize / line.size();
    writeFile(path, repeated(line, lines));
    open(path);
    EXPECT_EQ(doc(1)->Caption(), "large.log");
    // The text box reports CR LF line ends, and the file already ends with one, so the length
    // equals the file's 10,000,000 bytes.
    EXPECT_EQ(text(1)->Text().size(), lines * line.size());
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_TRUE(showsText(text(1)->viewport()));

    ASSERT_EQ(QApplication::focusWidget(), text(1));
    keys::type("ok");
    EXPECT_TRUE(text(1)->Text().startsWith("okxx"));
    EXPECT_EQ(doc(1)->Caption(), "*large.log");
}

TEST_F(OpenLargeFileTest, AParagraphAsLongAsTheLayoutServesShows) {
    // Read from the limits in force rather than written as a number, so the test follows a change
    // of the default.
    const qsizetype longest = ui::layoutLimits().paragraphLength;
    const QString path = dir.filePath("long.txt");
    writeFile(path, QByteArray(longest, 'x'));
    open(path);
    ASSERT_EQ(doc(1)->Caption(), "long.txt");
    // The two extra characters are the CR LF that Open adds to a last line without one.
    EXPECT_EQ(text(1)->Text().size(), longest + 2);
    EXPECT_TRUE(showsText(text(1)->viewport()));
}

// Past what the layout can serve in about a second, and past what may be read at all.
TEST_F(OpenLargeFileTest, FilesPastTheLimitsAreRefusedWithAMessage) {
    const ui::LayoutLimits limits = ui::layoutLimits();
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"3 million short lines", [](const QString& p) { writeFile(p, repeated("x\r\n", 3'000'000)); }},
        {"a million empty rich-text paragraphs",
         [](const QString& p) { writeFile(p, "{\\rtf1 " + repeated("\\par ", 1'000'000) + "}"); }},
        {"one paragraph a character too long",
         [&](const QString& p) { writeFile(p, QByteArray(limits.paragraphLength + 1, 'x')); }},
        {"a sparse file of 3 GiB",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Sets the length without writing any data. The cast comes before the shift because 3
             // << 30, which is 3,221,225,472, does not fit a 32-bit int.
             ASSERT_TRUE(f.resize(qint64(3) << 30));
         }},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath("big.txt");
        c.make(path);
        expectRefused(path, c.name);
        QFile::remove(path);
    }
    // No size reported and no end: the read stops at its bound.
    expectRefused(QStringLiteral("/proc/self/pagemap"), "/proc/self/pagemap");
}

// Each limit on its own, lowered: at it the file loads, one past it is refused.
TEST_F(OpenLargeFileTest, EachLayoutLimitLetsItsValueInAndRefusesOneMore) {
    // In order: paragraphs, characters in one paragraph, characters in the whole text. Each
    // fitting text meets one limit exactly and stays within the other two, so the one that refuses
    // its longer partner is known.
    ui::setLayoutLimits({100, 50, 1000});
    struct Case {
        const char* name;
        // For the character limit, 25 lines of 40 make exactly 1000 and still load, so line ends
        // are not counted; one more "c" makes 1001. The bold and plain runs of 25 each show that a
        // paragraph is measured across its formatting.
        QByteArray fits, past;
    };
    // Open ends every line with CR LF, which adds the last, empty paragraph.
    const Case cases[] = {
        {"paragraphs", repeated("a\r\n", 99), repeated("a\r\n", 100)},
        {"rich-text paragraphs", "{\\rtf1 " + repeated("a\\par ", 99) + "a}",
         "{\\rtf1 " + repeated("a\\par ", 100) + "a}"},
        {"paragraph length", QByteArray(50, 'b'), QByteArray(51, 'b')},
        {"rich-text paragraph length", "{\\rtf1 {\\b " + QByteArray(25, 'b') + "}" + QByteArray(25, 'c') + "}",
         "{\\rtf1 {\\b " + QByteArray(25, 'b') + "}" + QByteArray(26, 'c') + "}"},
        {"characters", repeated(QByteArray(40, 'c') + "\r\n", 25), repeated(QByteArray(40, 'c') + "\r\n", 25) + "c"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath("limit.rtf");
        // The refused text goes first: it leaves "mine" in the box, so the check after the second
        // Open can tell that the fitting text really replaced it.
        writeFile(path, c.past);
        expectRefused(path, c.name);
        writeFile(path, c.fits);
        dialogs->clear();
        open(path);
        EXPECT_EQ(doc(1)->Caption(), "limit.rtf") << c.name;
        EXPECT_NE(text(1)->Text(), "mine") << c.name;
        EXPECT_TRUE(dialogs->messages().empty()) << c.name;
    }
}

TEST_F(OpenLargeFileTest, TheHtmlEditorRefusesAPageTooLargeForItsBox) {
    main->mnuhtml_Click();
    processEvents();
    frmEditor* editor = frmEditor::current();
    ASSERT_NE(editor, nullptr);
    // Known content that must survive the three refused files below.
    editor->RichTextBox1->setText("<P>mine</P>");
    const QString tooManyLines = dir.filePath("lines.html");
    writeFile(tooManyLines, repeated("<P>\r\n", 1'000'000));
    const QString sparse = dir.filePath("sparse.html");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(1) << 30));
    }
    for (const QString& path : {tooManyLines, sparse, QStringLiteral("/proc/self/pagemap")}) {
        dialogs->clear();
        dialogs->answerOpen(path);
        editor->open_Click();
        processEvents();
        EXPECT_EQ(editor->RichTextBox1->Text(), "<P>mine</P>") << path.toStdString();
        ASSERT_EQ(dialogs->messages().size(), 1u) << path.toStdString();
        // Unlike the main window, the editor adds the path in brackets on a second line of the
        // message.
        EXPECT_EQ(dialogs->messages()[0].message.text, kTooLarge + "\n(" + path + ")");
    }
    // Closes the editor before the fixture tears down the main window it was opened from.
    editor->close();
    processEvents();
}

}  // namespace
