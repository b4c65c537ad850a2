/*
 * Drives the print command from the main window to the finished PDF. A test fills a text box,
 * queues the print dialog's answer on the scripted dialogs, runs mnuPrint_Click and reads the file
 * back with the poppler command-line tools, so text, page order and fonts are judged on real
 * output. The answer has to be queued first, because the command asks for it while it runs. One
 * table test skips the window and calls ui::pagesToPrint directly, and the last test works the
 * real Qt dialog with mouse and keyboard.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "ui/printer.h"

#include "support/workspace_fixture.h"

using namespace Module1;

namespace {

class PrintingTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils is not installed";
    }
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        // Waits up to 30 seconds and returns standard output alone. The exit code is not looked
        // at, so a tool that cannot read its file shows up as missing text in the caller's check.
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QString pdfText(const QString& pdf) { return run("pdftotext", {"-layout", pdf, "-"}); }
    // Reads the pdfinfo line that starts with "Pages:"; mid(6) drops those six characters, so
    // "Pages:   3" gives 3. Without such a line the count is 0.
    static int pages(const QString& pdf) {
        for (const QString& line : run("pdfinfo", {pdf}).split('\n'))
            if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
        return 0;
    }
    // The text of each page, in order.
    static QStringList pageTexts(const QString& pdf) {
        // pdftotext ends each page with a form feed, so three pages split into four pieces, the
        // last one blank. Dropping that piece makes the list as long as the document; a blank page
        // in the middle stays.
        QStringList texts = pdfText(pdf).split(u'\f');
        if (!texts.isEmpty() && texts.last().trimmed().isEmpty()) texts.removeLast();
        return texts;
    }
    // Returns the full path whether or not a file was written, so a test of a failing print has to
    // check for the file itself. The optional choose hook sets further options on the printer.
    QString print(int copies, const QString& name = "out.pdf", std::function<void(QPrinter&)> choose = {}) {
        const QString pdf = dir.filePath(name);
        dialogs->answerPrint(copies, pdf, std::move(choose));
        main->mnuPrint_Click();
        return pdf;
    }
};

TEST_F(PrintingTest, PrintsTheSelectionOrElseTheWholeText) {
    text(1)->setText("alpha bravo\r\ncharlie");
    // "alpha " fills offsets 0 to 5, so start 6 with length 5 selects exactly "bravo".
    text(1)->select(6, 5);
    QString out = pdfText(print(1, "sel.pdf"));
    EXPECT_TRUE(out.contains("bravo"));
    EXPECT_FALSE(out.contains("alpha"));
    EXPECT_FALSE(out.contains("charlie"));

    // A selection of length zero counts as none, so the whole text is printed.
    text(1)->select(0, 0);
    out = pdfText(print(1, "all.pdf"));
    EXPECT_TRUE(out.contains("alpha bravo"));
    EXPECT_TRUE(out.contains("charlie"));
    EXPECT_LT(out.indexOf("alpha"), out.indexOf("charlie"));
    ASSERT_EQ(dialogs->calls().size(), 2u);
    EXPECT_EQ(dialogs->calls()[0].flags, 0);
}

TEST_F(PrintingTest, TheChosenNumberOfCopiesComesOut) {
    text(1)->setText("one page of text");
    // Copies are pages of the file itself: one page printed three times gives three pages, each
    // with the sentence once.
    const QString pdf = print(3);
    EXPECT_EQ(pages(pdf), 3);
    EXPECT_EQ(pdfText(pdf).count("one page of text"), 3);
}

TEST_F(PrintingTest, EachCommandIsAJobOfItsOwn) {
    text(1)->setText("north");
    const QString a = print(1, "a.pdf");
    text(1)->setText("south");
    const QString b = print(1, "b.pdf");
    EXPECT_TRUE(pdfText(a).contains("north"));
    EXPECT_FALSE(pdfText(a).contains("south"));
    EXPECT_TRUE(pdfText(b).contains("south"));
}

TEST_F(PrintingTest, LongTextIsWrappedAndBrokenIntoPages) {
    QString words;
    for (int i = 0; i < 60; ++i) words += QString("word%1 ").arg(i);
    QString lines;
    for (int i = 0; i < 200; ++i) lines += QString("line %1\r\n").arg(i);
    text(1)->setText(words + "\r\n" + lines);
    const QString pdf = print(1);
    const QString out = pdfText(pdf);
    EXPECT_TRUE(out.contains("word0 ") && out.contains("word59"));
    EXPECT_TRUE(out.contains("line 199"));
    EXPECT_GE(pages(pdf), 2);
    // The long paragraph is wrapped, not cut at the page's edge.
    const int firstLine = out.indexOf('\n');
    // Together with the check that word59 is present at all, this tells a wrapped paragraph from a
    // cut one: the last word stands on a later line than the first.
    EXPECT_FALSE(out.left(firstLine).contains("word59"));
}

TEST_F(PrintingTest, FormattingDoesNotReachThePaper) {
    text(1)->setText("heavy words");
    text(1)->select(0, 11);
    text(1)->setSelBold(true);
    text(1)->setSelFontSize(30);
    // Drops the selection again, so the text is printed as a whole and not as a selection.
    text(1)->select(0, 0);
    const QString pdf = print(1);
    EXPECT_TRUE(pdfText(pdf).contains("heavy words"));
    const QString fonts = run("pdffonts", {pdf});
    EXPECT_FALSE(fonts.contains("Bold", Qt::CaseInsensitive)) << fonts.toStdString();
}

TEST_F(PrintingTest, CancelPrintsNothing) {
    text(1)->setText("nothing");
    // No number of copies stands for Cancel. The file name is given all the same, so its absence
    // cannot be what kept the file from appearing.
    dialogs->answerPrint(std::nullopt, dir.filePath("none.pdf"));
    main->mnuPrint_Click();
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}

TEST_F(PrintingTest, WithNoDocumentTheDialogComesFirst) {
    main->mnuClose_Click();
    processEvents();
    ASSERT_FALSE(inUse[1]);
    // Starts as true, so the check below also fails if the callback never runs.
    bool documentDuringDialog = true;
    dialogs->whileOpen([&] { documentDuringDialog = inUse[1]; });
    const QString pdf = print(1);
    EXPECT_FALSE(documentDuringDialog);
    EXPECT_TRUE(doc(1));
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(PrintingTest, APrinterThatFailsEndsQuietly) {
    text(1)->setText("x");
    const QString pdf = print(1, "no/such/folder/out.pdf");
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST(PagesToPrint, RangeOrderCopiesAndCollation) {
    struct Case {
        const char* what;
        // Left empty, it means every page.
        QPageRanges ranges;
        bool lastPageFirst;
        int copies;
        bool collate;
        std::vector<int> pages;
    };
    auto range = [](int from, int to) {
        QPageRanges r;
        r.addRange(from, to);
        return r;
    };
    QPageRanges oddOnes;
    oddOnes.addPage(1);
    oddOnes.addPage(3);
    const Case cases[] = {
        {"every page", {}, false, 1, true, {1, 2, 3}},
        {"one page", range(1, 1), false, 1, true, {1}},
        {"a range past the end", range(2, 9), false, 1, true, {2, 3}},
        {"a range after the end", range(4, 5), false, 1, true, {}},
        {"pages apart", oddOnes, false, 1, true, {1, 3}},
        {"reverse", {}, true, 1, true, {3, 2, 1}},
        {"reverse range", range(2, 3), true, 1, true, {3, 2}},
        {"collated copies", range(2, 3), false, 2, true, {2, 3, 2, 3}},
        {"uncollated copies", range(2, 3), false, 2, false, {2, 2, 3, 3}},
        {"reverse uncollated", {}, true, 2, false, {3, 3, 2, 2, 1, 1}},
    };
    for (const Case& c : cases) {
        // The document has three pages, so 2 to 9 is cut to 2 and 3, and 4 to 5 leaves nothing.
        // Collated copies repeat the whole list, 2 3 2 3; uncollated ones repeat each page, 2 2 3
        // 3.
        const ui::PageChoice choice{c.ranges, c.lastPageFirst, c.copies, c.collate};
        EXPECT_EQ(ui::pagesToPrint(3, choice), c.pages) << c.what;
    }
}

// What the print dialog offers besides copies reaches the paper: a text of three pages,
// printed with each choice, gives the pages of the whole print in the chosen order.
TEST_F(PrintingTest, PageRangeOrderAndCollationOfTheDialogAreHonoured) {
    QString probe;
    for (int i = 0; i < 400; ++i) probe += QString("line %1\r\n").arg(i);
    text(1)->setText(probe);
    // The number of lines on a page depends on font and paper, so it is measured on the first page
    // of a long print. A missing or blank page would still count as one line, which the next check
    // turns down.
    const qsizetype perPage = pageTexts(print(1, "probe.pdf")).value(0).trimmed().split('\n').size();
    ASSERT_GT(perPage, 1);
    QString three;
    // Two full pages and one line more make three pages: at 50 lines a page, 101 lines leave a
    // single one on the third.
    for (qsizetype i = 0; i < 2 * perPage + 1; ++i) three += QString("line %1\r\n").arg(i);
    text(1)->setText(three);
    const QStringList whole = pageTexts(print(1, "whole.pdf"));
    ASSERT_EQ(whole.size(), 3);

    struct Case {
        const char* what;
        int from, to;  // 0, 0: every page
        bool reverse;
        int copies;
        bool collate;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"pages 1 to 1", 1, 1, false, 1, true, {1}},
        {"pages 2 to 3, reversed", 2, 3, true, 1, true, {3, 2}},
        {"every page, reversed", 0, 0, true, 1, true, {3, 2, 1}},
        {"pages 2 to 3, two collated copies", 2, 3, false, 2, true, {2, 3, 2, 3}},
        {"pages 2 to 3, two copies not collated", 2, 3, false, 2, false, {2, 2, 3, 3}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case writes a file of its own, so a print that fails cannot be mistaken for an
        // earlier one that worked.
        const QString pdf = print(c.copies, QString("case%1.pdf").arg(n++), [&c](QPrinter& printer) {
            if (c.from) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            printer.setPageOrder(c.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
            printer.setCollateCopies(c.collate);
        });
        QStringList expected;
        // Pages count from 1 and the list from 0, so page 3 is whole[2].
        for (int page : c.pages) expected << whole[page - 1];
        EXPECT_EQ(pageTexts(pdf), expected) << c.what;
    }

    // A range with no page of the text prints nothing.
    const QString none = print(1, "none.pdf", [](QPrinter& printer) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(4, 5);
    });
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_TRUE(dialogs->messages().empty());
}

// The program's own print dialog, used as the user would: "Pages from" 2 "to" 3, "Reverse".
TEST_F(PrintingTest, ThePrintDialogsPagesAndReverseReachThePaper) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a real printer would get the job";
    QString lines;
    for (int i = 0; i < 400; ++i) lines += QString("line %1\r\n").arg(i);
    text(1)->setText(lines);
    const QStringList whole = pageTexts(print(1, "whole.pdf"));
    ASSERT_GE(whole.size(), 3);

    const QString pdf = dir.filePath("dialog.pdf");
    bool answered = false;
    // As the user: the file's name, then "Pages from" 2 "to" 3 and "Reverse" on the options.
    auto fill = [&](QPrintDialog* dlg) {
        // Keys go to the widget with the focus, which needs an active window. A failing ASSERT
        // leaves just the lambda it stands in, here fill, so the test itself checks answered at
        // the end.
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([dlg] { return QApplication::activeWindow() == dlg; }));
        auto button = [dlg](const QString& text) -> QAbstractButton* {
            for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
                if (b->text() == text) return b;
            return nullptr;
        };
        // Clicks near the left edge, where a radio button or check box has its mark; the middle of
        // a wide one may be empty space that does not react.
        auto click = [](QWidget* w) {
            ASSERT_NE(w, nullptr);
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        };
        // Writes to whatever has the focus, so the field has to be clicked first. Ctrl+A selects
        // the old content and the typed text replaces it.
        auto type = [dlg](const QString& text) {
            ASSERT_TRUE(dlg->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), text);
        };
        click(dlg->findChild<QLineEdit*>("filename"));
        type(pdf);
        click(button("&Options >>"));
        click(button("Pages from"));
        auto* from = dlg->findChild<QSpinBox*>("from");
        auto* to = dlg->findChild<QSpinBox*>("to");
        ASSERT_TRUE(from && to && from->isVisible() && to->isVisible());
        click(to);
        type("3");
        click(from);
        type("2");
        click(button("Reverse"));
        answered = true;
        click(button("&Print"));
    };
    // The dialog blocks inside mnuPrint_Click in an event loop of its own, so its user has to be
    // scheduled beforehand. The timer fires once that loop runs, when the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        fill(dlg);
        // Whatever failed on the way, the dialog does not stay open.
        if (dlg->isVisible()) dlg->reject();
    });
    ui::setDialogs(nullptr);  // the real dialogs
    main->mnuPrint_Click();
    // Put back before the assertion, which may leave the test early.
    ui::setDialogs(dialogs.get());
    ASSERT_TRUE(answered);
    EXPECT_EQ(pageTexts(pdf), (QStringList{whole[2], whole[1]}));
}

}  // namespace
