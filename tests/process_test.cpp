/*
 * Checks how a command line is split into program and arguments, how programs are started from it,
 * and which paths count as ordinary files. The splitting tests compare results directly, while the
 * starting tests use small shell scripts that write to a log in a temporary folder. Since a
 * started program runs on its own, its arguments are known only from that log, which the tests
 * wait for.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/process.h"

namespace {

struct SplitCase {
    const char* line;
    const char* program;
    QStringList arguments;
};

// A quote after backslashes halves them: three and a quote give one backslash and a literal quote,
// four and a quote give two and open a quoted part. Backslashes before anything else stay as they
// are, as in C:\path\x. A doubled quote inside quotes is one literal quote, and "" alone is an
// empty argument.
TEST(SplitCommandLine, AsWindowsProgramsSplitTheirs) {
    const SplitCase cases[] = {
        {"prog a b", "prog", {"a", "b"}},
        {"  prog\ta   b  ", "prog", {"a", "b"}},
        {"\"/opt/my tools/prog\" \"a b\" c", "/opt/my tools/prog", {"a b", "c"}},
        {"\"/opt/my tools/prog\"", "/opt/my tools/prog", {}},
        {"\"/opt/unclosed", "/opt/unclosed", {}},
        {"prog \"a \"\"b\"\" c\"", "prog", {"a \"b\" c"}},
        {"prog a\\\\\\\"b", "prog", {"a\\\"b"}},
        {"prog a\\\\\\\\\"b c\"", "prog", {"a\\\\b c"}},
        {"prog C:\\path\\x \\\\server\\share", "prog", {"C:\\path\\x", "\\\\server\\share"}},
        {"prog \"\" x", "prog", {"", "x"}},
        {"prog a\"b c\"d", "prog", {"ab cd"}},
        {"", "", {}},
        {"   ", "", {}},
        {"\"\"", "", {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.line);
        const ui::CommandLine parts = ui::SplitCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(parts.program, QString::fromUtf8(c.program));
        EXPECT_EQ(parts.arguments, c.arguments);
    }
}

TEST(SplitCommandLine, EndsAtTheFirstNul) {
    const QString line = QStringLiteral("prog one") + QChar(u'\0') + QStringLiteral(" two");
    const ui::CommandLine parts = ui::SplitCommandLine(line);
    EXPECT_EQ(parts.program, "prog");
    EXPECT_EQ(parts.arguments, QStringList{"one"});
}

TEST(SplitCommandLine, AnUnquotedNameWithBlanksRunsToTheLongestExistingFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("my tools"));
    const QString tool = dir.filePath("my tools/sys info");
    // The files are empty and not made executable: the split asks whether a file exists, not
    // whether it can run.
    for (const QString& f : {tool, dir.filePath("my")}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The shorter "my" exists too, but cannot stand in for the whole name.
    ui::CommandLine parts = ui::SplitCommandLine(tool + " --all \"x y\"");
    EXPECT_EQ(parts.program, tool);
    EXPECT_EQ(parts.arguments, (QStringList{"--all", "x y"}));

    parts = ui::SplitCommandLine(dir.filePath("my tools/none") + " x");
    // No file has the longer name, so the program falls back to "my", and the rest of the path
    // becomes the first argument.
    EXPECT_EQ(parts.program, dir.filePath("my"));
    EXPECT_EQ(parts.arguments, (QStringList{"tools/none", "x"}));

    // A folder is not a file to run.
    parts = ui::SplitCommandLine(dir.filePath("my tools") + " x");
    EXPECT_EQ(parts.program, dir.filePath("my"));
}

class StartTest : public ::testing::Test {
protected:
    // A program that writes its arguments, one per line, to the log.
    QString recorder(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The quoted "$@" keeps each argument whole, so "a b" makes one line in the log and not
        // two.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + QFile::encodeName(log()) +
                "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::ExeGroup);
        return path;
    }
    QString log() const { return dir.filePath("log"); }
    QStringList logged(int lines) const {
        QStringList got;
        // Polls for up to 10 seconds until enough lines are there. On a timeout the lines read so
        // far are returned, so the caller's comparison shows what did arrive. Empty arguments
        // leave no trace, since empty lines are skipped.
        [[maybe_unused]] const bool all = QTest::qWaitFor(
            [&] {
                QFile f(log());
                if (!f.open(QIODevice::ReadOnly)) return false;
                got = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
                return got.size() >= lines;
            },
            10000);
        return got;
    }

    QTemporaryDir dir;
};

TEST_F(StartTest, ArgumentsReachTheProgramAsTheyStandWithoutAShell) {
    const QString program = recorder("rec.sh");
    const QString pwned = dir.filePath("pwned");
    ASSERT_TRUE(ui::StartCommandLine(program + " \"a b\" x;touch " + pwned + " '$HOME' `id` *"));
    // A shell would have run touch, expanded the home folder and the star, and replaced the
    // backquoted part. Here they arrive as six plain arguments, and single quotes do not group.
    EXPECT_EQ(logged(6), (QStringList{"a b", "x;touch", pwned, "'$HOME'", "`id`", "*"}));
    EXPECT_FALSE(QFile::exists(pwned));
}

TEST_F(StartTest, ProgramsThatCannotStart) {
    const QString plain = dir.filePath("plain.sh");
    {
        QFile f(plain);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script would create the log if it ran, so a missing log shows that it did not. It is
        // written without the execute permission.
        f.write("#!/bin/sh\ntouch '" + QFile::encodeName(log()) + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const QString cases[] = {dir.filePath("missing"), plain, dir.filePath("folder"), "", "  ",
                             "no-such-program-of-quillmere"};
    for (const QString& line : cases) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_FALSE(ui::StartCommandLine(line));
    }
    EXPECT_FALSE(ui::StartProgram(plain));
    // Gives a program started by mistake time to leave its mark before the log is looked for.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(log()));
}

TEST_F(StartTest, OrdinaryFilesOnly) {
    const QString tool = dir.filePath("tool");
    QDir(dir.path()).mkdir("folder");
    for (const QString& f : {tool, dir.filePath(".dot"), dir.filePath("listed")}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(ui::OrdinaryFileExists(tool));
    EXPECT_TRUE(ui::OrdinaryFileExists(dir.path() + "//tool"));
    EXPECT_FALSE(ui::OrdinaryFileExists(dir.filePath("missing")));
    EXPECT_FALSE(ui::OrdinaryFileExists(dir.filePath("folder")));
    EXPECT_FALSE(ui::OrdinaryFileExists(dir.filePath(".dot")));
    EXPECT_FALSE(ui::OrdinaryFileExists("/dev/null"));
    EXPECT_FALSE(ui::OrdinaryFileExists(""));
    EXPECT_TRUE(ui::OrdinaryFileExists(dir.filePath("listed")));

    // The folder's list of hidden names, as the file managers keep it.
    QFile hidden(dir.filePath(".hidden"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.write("other\r\nlisted\n");
    hidden.close();
    // The same file passed a moment ago; being named in the list is what hides it now.
    EXPECT_FALSE(ui::OrdinaryFileExists(dir.filePath("listed")));
    EXPECT_TRUE(ui::OrdinaryFileExists(tool));
}

}  // namespace
