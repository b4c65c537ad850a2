// Open of very large files: one of 100 MB loads, one too large for the control to
// hold ends quietly; either way the program goes on.
#include <QFile>
#include <QTest>

#include "support/keys.h"
#include "support/workspace_fixture.h"

using namespace Module1;

namespace {

class OpenLargeFileTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        main->tmrAutoSave->stop();
    }
};

TEST_F(OpenLargeFileTest, AFileOf100MbLoadsAndStaysEditable) {
    const QString path = dir.filePath("large.log");
    constexpr qsizetype kSize = 100 * 1000 * 1000;
    const QByteArray line = QByteArray(78, 'x') + "\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (qsizetype n = 0; n < kSize; n += line.size()) f.write(line);
    }
    const qsizetype lines = (kSize + line.size() - 1) / line.size();
    dialogs->answerOpen(path);
    main->mnuOpen_Click();
    EXPECT_EQ(doc(1)->Caption(), "large.log");
    EXPECT_EQ(text(1)->Text().size(), lines * line.size());
    EXPECT_TRUE(dialogs->messages().empty());

    text(1)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), text(1));
    keys::type("ok");
    EXPECT_TRUE(text(1)->Text().startsWith("okxx"));
    EXPECT_EQ(doc(1)->Caption(), "*large.log");
}

TEST_F(OpenLargeFileTest, AFileTooLargeForTheControlEndsQuietly) {
    // A sparse file: large on paper, no disk used.
    const QString path = dir.filePath("huge.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(3) << 30));
    }
    text(1)->setText("mine");
    modified[1] = false;
    dialogs->answerOpen(path);
    main->mnuOpen_Click();
    EXPECT_EQ(text(1)->Text(), "mine");
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    EXPECT_EQ(fileTitle[1], "");
    EXPECT_FALSE(modified[1]);
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(undoText[1], "mine");
}

}  // namespace
