#include <QFile>
#include <QProcess>
#include <QStandardPaths>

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
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QString pdfText(const QString& pdf) { return run("pdftotext", {"-layout", pdf, "-"}); }
    static int pages(const QString& pdf) {
        for (const QString& line : run("pdfinfo", {pdf}).split('\n'))
            if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
        return 0;
    }
    QString print(int copies, const QString& name = "out.pdf") {
        const QString pdf = dir.filePath(name);
        dialogs->answerPrint(copies, pdf);
        main->mnuPrint_Click();
        return pdf;
    }
};

TEST_F(PrintingTest, PrintsTheSelectionOrElseTheWholeText) {
    text(1)->setText("alpha bravo\r\ncharlie");
    text(1)->select(6, 5);
    QString out = pdfText(print(1, "sel.pdf"));
    EXPECT_TRUE(out.contains("bravo"));
    EXPECT_FALSE(out.contains("alpha"));
    EXPECT_FALSE(out.contains("charlie"));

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
    EXPECT_FALSE(out.left(firstLine).contains("word59"));
}

TEST_F(PrintingTest, FormattingDoesNotReachThePaper) {
    text(1)->setText("heavy words");
    text(1)->select(0, 11);
    text(1)->setSelBold(true);
    text(1)->setSelFontSize(30);
    text(1)->select(0, 0);
    const QString pdf = print(1);
    EXPECT_TRUE(pdfText(pdf).contains("heavy words"));
    const QString fonts = run("pdffonts", {pdf});
    EXPECT_FALSE(fonts.contains("Bold", Qt::CaseInsensitive)) << fonts.toStdString();
}

TEST_F(PrintingTest, CancelPrintsNothing) {
    text(1)->setText("nothing");
    dialogs->answerPrint(std::nullopt, dir.filePath("none.pdf"));
    main->mnuPrint_Click();
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pdf")));
}

TEST_F(PrintingTest, WithNoDocumentTheDialogComesFirst) {
    main->mnuClose_Click();
    processEvents();
    ASSERT_FALSE(inUse[1]);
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

}  // namespace
