#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ansi.h"
#include "common/textfile.h"

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Ansi, EveryByteReadsAsOneCharacterAndWritesBackUnchanged) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = ansi::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ansi::encode(text), all);
    EXPECT_EQ(text[0x80], QChar(0x20AC));  // euro sign
    EXPECT_EQ(text[0x92], QChar(0x2019));
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[undefined], QChar(undefined));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(ansi::encode(QString::fromUtf8("a\u0101b\u4e2d")), QByteArray("a?b?"));
    EXPECT_EQ(ansi::encode(QString::fromUtf8("\U0001F600")), QByteArray("?"));  // one per character
    EXPECT_EQ(ansi::charCode(QChar(0x20AC)), 0x80);
    EXPECT_EQ(ansi::charCode(QChar(0x0101)), 63);
    EXPECT_EQ(ansi::charOf(0x80), QChar(0x20AC));
}

TEST(JoinLinesCrLf, EndsEveryLineWithCrLf) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\nb\r\nc", "a\r\nb\r\nc\r\n"},
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\nb\nc", "a\nb\nc\r\n"},  // a lone LF stays inside its line
        {"a\r\n\r\nb", "a\r\n\r\nb\r\n"},
        {"\r\n", "\r\n"},
        {"a\n\r\n", "a\n\r\n"},
        {"a\r\r\n", "a\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textfile::joinLinesCrLf(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(ReadDocumentFile, ReadsWindows1252AndFailsOnWhatIsNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt");
    writeBytes(path, QByteArray("caf\xe9\r\n\x80 5\n6"));
    QString content;
    ASSERT_TRUE(textfile::readDocumentFile(path, content));
    EXPECT_EQ(content, QString::fromUtf8("caf\u00e9\r\n\u20ac 5\n6\r\n"));

    EXPECT_FALSE(textfile::readDocumentFile(dir.filePath("missing.txt"), content));
    EXPECT_FALSE(textfile::readDocumentFile(dir.path(), content));
}

TEST(ReadDocumentFile, ReadsUpToItsLimitAndNoFurther) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt");
    writeBytes(path, QByteArray(3000, 'x'));
    QString content = "before";
    EXPECT_EQ(textfile::readDocumentFileWithin(path, content, 2999), textfile::ReadResult::TooLarge);
    EXPECT_EQ(content, "before");
    ASSERT_EQ(textfile::readDocumentFileWithin(path, content, 3000), textfile::ReadResult::Read);
    EXPECT_EQ(content, QString(3000, u'x') + "\r\n");

    // Files whose size is not reported: one read to its end, one whose content would never end.
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/self/status")).size(), 0);
    ASSERT_EQ(textfile::readDocumentFileWithin(QStringLiteral("/proc/self/status"), content, 1 << 20),
              textfile::ReadResult::Read);
    EXPECT_TRUE(content.startsWith("Name:")) << content.left(40).toStdString();
    content = QString(3000, u'x') + "\r\n";
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/self/pagemap")).size(), 0);
    EXPECT_EQ(textfile::readDocumentFileWithin(QStringLiteral("/proc/self/pagemap"), content, qint64(4) << 20),
              textfile::ReadResult::TooLarge);
    EXPECT_EQ(content, QString(3000, u'x') + "\r\n");
}

TEST(WriteWholeFile, ReplacesTheContentAndRefusesWhatCannotBeWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    writeBytes(path, "old content that is longer");
    ASSERT_TRUE(textfile::writeWholeFile(path, "new"));
    EXPECT_EQ(readBytes(path), QByteArray("new"));

    EXPECT_FALSE(textfile::writeWholeFile(dir.filePath("no/such/folder/x.txt"), "x"));
    EXPECT_FALSE(textfile::writeWholeFile(dir.path(), "x"));  // a folder of that name

    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(textfile::writeWholeFile(path, "changed"));
    EXPECT_EQ(readBytes(path), QByteArray("new"));
}

TEST(WriteWholeFile, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.txt");
    const QByteArray old(1000, 'o');
    writeBytes(path, old);

    // In a child process, under a file-size limit smaller than the new content.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool ok = textfile::writeWholeFile(path, QByteArray(100000, 'n'));
        _exit(ok ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as success";
    EXPECT_EQ(readBytes(path), old);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"big.txt"});
}

}  // namespace
