/*
 * Checks the byte-to-text conversion of Windows-1252 and the reading and writing of whole files,
 * on real files in temporary folders. Tests put raw bytes on disk with their own helpers, call the
 * code under test, then compare bytes, inode, owner, mode and the folder's list of names. Cases
 * that need a resource limit or another user run in a forked child, because neither could be
 * undone in the test process; the child's answer comes back as its exit status.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ansi.h"
#include "common/textfile.h"

namespace {

// Gives an empty array when the file cannot be opened, so a comparison with non-empty bytes also
// fails for a missing file.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Returns void because ASSERT_TRUE needs it; a failed open leaves this helper but not the calling
// test. The destructor of f closes the file, so the bytes are on disk for the caller's next step.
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
    // The code page assigns no character to these five bytes. They must decode to the code point
    // of the same number, or the round trip above would lose them.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(text[undefined], QChar(undefined));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
}

TEST(Ansi, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(ansi::encode(QString::fromUtf8("a\u0101b\u4e2d")), QByteArray("a?b?"));
    // This character takes two QChars in a QString, a surrogate pair, yet must give one question
    // mark and not two.
    EXPECT_EQ(ansi::encode(QString::fromUtf8("\U0001F600")), QByteArray("?"));  // one per character
    EXPECT_EQ(ansi::charCode(QChar(0x20AC)), 0x80);
    // 63 is the code of the question mark, the same replacement that encode uses.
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
    // CR LF or a lone CR ends a line, and a break at the end adds no empty line after it. In
    // "a\r\r\n" the first CR ends "a" and the CR LF ends an empty line, which gives "a\r\n\r\n".
    for (const auto& c : cases)
        EXPECT_EQ(textfile::joinLinesCrLf(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(ReadDocumentFile, ReadsWindows1252AndFailsOnWhatIsNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt");
    // The blank after \x80 ends the hex escape; a digit directly behind it would be taken as part
    // of the number. The last line has no break here, and the expected text shows one added.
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
    // One byte over the limit is refused and content keeps its earlier value. The limit counts the
    // bytes of the file, not the result: 3000 bytes pass at 3000 although the text grows to 3002
    // characters.
    EXPECT_EQ(textfile::readDocumentFileWithin(path, content, 2999), textfile::ReadResult::TooLarge);
    EXPECT_EQ(content, "before");
    ASSERT_EQ(textfile::readDocumentFileWithin(path, content, 3000), textfile::ReadResult::Read);
    EXPECT_EQ(content, QString(3000, u'x') + "\r\n");

    // Files whose size is not reported: one read to its end, one whose content would never end.
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/self/status")).size(), 0);
    // With a reported size of 0, the limit has to be applied to the bytes really read.
    ASSERT_EQ(textfile::readDocumentFileWithin(QStringLiteral("/proc/self/status"), content, 1 << 20),
              textfile::ReadResult::Read);
    EXPECT_TRUE(content.startsWith("Name:")) << content.left(40).toStdString();
    // Sets a known value again, so that the check after the refused read can show it untouched.
    content = QString(3000, u'x') + "\r\n";
    ASSERT_EQ(QFileInfo(QStringLiteral("/proc/self/pagemap")).size(), 0);
    EXPECT_EQ(textfile::readDocumentFileWithin(QStringLiteral("/proc/self/pagemap"), content, qint64(4) << 20),
              textfile::ReadResult::TooLarge);
    EXPECT_EQ(content, QString(3000, u'x') + "\r\n");
}

TEST(WriteWholeFile, ReplacesTheContentAndRefusesWhatCannotBeWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    // Longer than the new content, so that a write without truncation would leave a visible tail.
    writeBytes(path, "old content that is longer");
    ASSERT_TRUE(textfile::writeWholeFile(path, "new"));
    EXPECT_EQ(readBytes(path), QByteArray("new"));

    EXPECT_FALSE(textfile::writeWholeFile(dir.filePath("no/such/folder/x.txt"), "x"));
    EXPECT_FALSE(textfile::writeWholeFile(dir.path(), "x"));  // a folder of that name

    // The folder stays writable, so putting a new file in the old one's place would still be
    // possible. The refusal has to come from the mode of the file itself.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(textfile::writeWholeFile(path, "changed"));
    EXPECT_EQ(readBytes(path), QByteArray("new"));
}

// Runs body in a child process: 1 when it returned true, 0 when false, -1 when the
// child did not end by itself.
int inChild(const std::function<bool()>& body) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    // _exit keeps the child from returning into the test runner and from flushing its copies of
    // the parent's output buffers a second time.
    if (pid == 0) _exit(body() ? 1 : 0);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Every name in the folder, hidden ones included.
QStringList namesIn(const QTemporaryDir& dir) {
    // Sorted by name, so expected lists must be written in that order.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// QFile::link makes symbolic links on Unix, hence the direct system call.
bool hardLink(const QString& existing, const QString& name) {
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(name).constData()) == 0;
}

// Follows symbolic links. After a failure the test goes on with a zeroed structure.
struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

TEST(WriteWholeFile, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    // A file of one name, and one of two names (hard links), which is written in place.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "single");
        QTemporaryDir dir;
        const QString path = dir.filePath("big.txt");
        const QByteArray old(1000, 'o');
        writeBytes(path, old);
        QStringList names{"big.txt"};
        if (linked) {
            ASSERT_TRUE(hardLink(path, dir.filePath("other")));
            names << "other";
        }
        // Under a file-size limit smaller than the new content.
        const int result = inChild([&] {
            // By default this signal would kill the child at the limit and inChild would give -1.
            // Ignored, it lets the write fail with an error that writeWholeFile can report.
            signal(SIGXFSZ, SIG_IGN);
            // The old 1000 bytes fit under 4096 and the new 100000 do not, so the write can begin
            // but not finish.
            rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            return textfile::writeWholeFile(path, QByteArray(100000, 'n'));
        });
        EXPECT_EQ(result, 0) << "the failed write was reported as success";
        for (const QString& name : names) EXPECT_EQ(readBytes(dir.filePath(name)), old) << name.toStdString();
        // No temporary file or backup is left beside it.
        EXPECT_EQ(namesIn(dir), names);
    }
}

TEST(WriteWholeFile, WritesThroughHardAndSymbolicLinks) {
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.txt");
    writeBytes(path, "old");
    ASSERT_TRUE(hardLink(path, dir.filePath("hard")));
    ASSERT_TRUE(QFile::link(path, dir.filePath("soft")));
    // A file renamed over this one would have another inode and would cut the hard link off from
    // the new content.
    const ino_t inode = statOf(path).st_ino;

    ASSERT_TRUE(textfile::writeWholeFile(path, "through the first name"));
    EXPECT_EQ(readBytes(dir.filePath("hard")), QByteArray("through the first name"));
    ASSERT_TRUE(textfile::writeWholeFile(dir.filePath("hard"), "through the second"));
    EXPECT_EQ(readBytes(path), QByteArray("through the second"));
    ASSERT_TRUE(textfile::writeWholeFile(dir.filePath("soft"), "through the symbolic link"));
    EXPECT_EQ(readBytes(dir.filePath("hard")), QByteArray("through the symbolic link"));
    EXPECT_TRUE(QFileInfo(dir.filePath("soft")).isSymLink());
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(statOf(path).st_nlink, nlink_t(2));
    EXPECT_EQ(namesIn(dir), (QStringList{"doc.txt", "hard", "soft"}));
}

TEST(WriteWholeFile, KeepsTheOwnerGroupAndModeOfTheFileItReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("theirs.txt");
    const QByteArray name = QFile::encodeName(path);
    writeBytes(path, "old");
    const bool root = geteuid() == 0;
    // Only the superuser can give a file to another user.
    const uid_t uid = root ? 65534 : geteuid();
    const gid_t gid = root ? 65534 : getegid();
    ASSERT_EQ(::chown(name.constData(), uid, gid), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);

    ASSERT_TRUE(textfile::writeWholeFile(path, "new"));
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, uid);
    EXPECT_EQ(st.st_gid, gid);
    // The mask drops the file type bits, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(readBytes(path), QByteArray("new"));

    // A new file gets the mode that the process's mask leaves of read and write for all.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(textfile::writeWholeFile(dir.filePath("new.txt"), "x"));
    // With a mask of 022, for example, 0666 becomes 0644.
    EXPECT_EQ(statOf(dir.filePath("new.txt")).st_mode & 07777, mode_t(0666 & ~mask));
    EXPECT_EQ(namesIn(dir), (QStringList{"new.txt", "theirs.txt"}));
}

TEST(WriteWholeFile, AnOwnerThatCannotBeSetIsKeptByWritingInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to act as another user";
    QTemporaryDir dir;
    // QTemporaryDir makes its folder for the owner alone. The other user needs to enter it to
    // reach the file, and may also create files in it, so a leftover would show in the final list.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    const QString path = dir.filePath("roots.txt");
    writeBytes(path, "old content, longer than the new");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);

    // Another user, who may write the file but cannot give a new one to its owner.
    const int result = inChild([&] {
        // The group goes first, since after setuid the process no longer has the right to change
        // it.
        if (setgid(65534) != 0 || setuid(65534) != 0) return false;
        return textfile::writeWholeFile(path, "new");
    });
    // A failed change of user would give 0, so 1 means that the write succeeded as the other user.
    EXPECT_EQ(result, 1);
    const struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, uid_t(0));
    EXPECT_EQ(st.st_gid, gid_t(0));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0666));
    EXPECT_EQ(readBytes(path), QByteArray("new"));
    EXPECT_EQ(namesIn(dir), QStringList{"roots.txt"});
}

}  // namespace
