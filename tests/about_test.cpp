/*
 * Runs the About box and its System Info lookup against a registry hive kept as a .reg text and
 * small shell scripts that take the place of the tool. A test writes the hive, calls Form4
 * directly or through the open box, then looks at two records: the log the scripts append to and
 * the messages the scripted dialogs took. The scripts run as programs of their own, so the log is
 * polled, while messages can be read as soon as the call returns. Answers to messages must be
 * queued before the call that shows them, and anything done to the box must run inside its modal
 * loop, which withAbout arranges.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "support/keys.h"
#include "support/workspace_fixture.h"
#include "ui/platform.h"
#include "ui/registry.h"
#include "workspace/about_box.h"

namespace reg = ui::registry;

namespace {

// The whole list of messages is compared with this text, so a second message fails a test just as
// a wrong one does.
const QString kNotAvailable =
    QStringLiteral("La informaci\u00f3n del sistema no est\u00e1 disponible en este momento.");
// A key header, already ended by its line break so that value lines can be appended to it
// directly. Backslashes stand single in a header; in a quoted value they are doubled, see
// quoted().
const QString kPathKey = QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n");
const QString kLocationKey = QStringLiteral("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\r\n");

// A text as a .reg file quotes it.
QString quoted(const QString& text) {
    QString out = text;
    // Backslashes go first. In the other order the backslash put before a quote would itself be
    // doubled: a"b has to become a\"b, not a\\"b.
    out.replace("\\", "\\\\").replace("\"", "\\\"");
    return '"' + out + '"';
}

class AboutTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // The file does not exist yet. A test that never calls writeHive therefore runs without a
        // hive, which is how some tests get their failure.
        reg::setHivePath(tmp.filePath("hive.reg"));
    }
    void TearDown() override {
        // Checked after every test, so a lookup that leaves a key open on a failing or throwing
        // path shows up whatever else the test looked at.
        EXPECT_EQ(reg::openKeyCount(), 0);
        EXPECT_EQ(dialogs->unexpected(), 0);
        // The hive path is kept outside the fixture and would otherwise go on naming a file in a
        // temporary folder that is about to be removed.
        reg::setHivePath(QString());
        WorkspaceTest::TearDown();
    }

    // Replaces the whole hive: the signature line, a blank line, then the body in UTF-8. The file
    // is closed when the function returns, so the text is complete before a lookup reads it.
    void writeHive(const QString& body) {
        QFile f(tmp.filePath("hive.reg"));
        // A failed assertion here leaves only this helper; the calling test runs on with the hive
        // as it was.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("Windows Registry Editor Version 5.00\r\n\r\n" + body).toUtf8());
    }
    // The "PATH" value, written as the hive writes its data ("\"text\"", "dword:..", "hex(1):").
    static QString pathValue(const QString& data) { return kPathKey + "\"PATH\"=" + data + "\r\n"; }
    // This value names a folder, to which the lookup adds MSINFO32.EXE, whereas "PATH" holds a
    // complete command line.
    static QString locationValue(const QString& data) { return kLocationKey + "\"MSINFO\"=" + data + "\r\n"; }

    // A program that appends one line to the log: its tag and its arguments, "|" between them.
    QString recorder(const QString& path, const QString& tag) {
        // Creates the folders above the script as well, so callers can pass a path several levels
        // deep.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // "$@" keeps each argument whole, so the log shows where the command line was split: tag A
        // with the arguments "one two" and "three" gives A|one two|three. The line is appended, so
        // two starts leave two lines.
        f.write("#!/bin/sh\nline='" + tag.toUtf8() + "'\nfor a in \"$@\"; do line=\"$line|$a\"; done\n" +
                "printf '%s\\n' \"$line\" >> '" + QFile::encodeName(tmp.filePath("log")) + "'\n");
        // Closed before anyone runs it, so that the text is on disk and no open write handle
        // stands in the way of starting it.
        f.close();
        // The execute bit is what makes the script a program. Tests that need a file which exists
        // but cannot start set the permissions again without it.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                         QFile::ExeGroup);
        return path;
    }
    // A folder holding an MSINFO32.EXE that records "B".
    QString toolFolder() {
        // Only the folder goes into the hive. The script inside must bear exactly this name, since
        // the lookup supplies the name itself.
        const QString folder = tmp.filePath("msinfo");
        recorder(folder + "/MSINFO32.EXE", "B");
        return folder;
    }

    // A log that does not exist gives an empty list, so "nothing was started" needs no separate
    // check.
    QStringList readLog() const {
        QFile f(tmp.filePath("log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // The log once it has the lines expected, or what it has after a while.
    QStringList waitForLog(int lines) const {
        // The result is dropped because a timeout shows itself in the caller's comparison, with
        // the lines that did arrive. With 0 lines the condition holds at once, and the pause below
        // is then the whole time a wrong start has to appear.
        [[maybe_unused]] const bool all = QTest::qWaitFor([&] { return readLog().size() >= lines; }, 10000);
        // A start too many would show by now.
        QTest::qWait(150);
        return readLog();
    }

    // The messages shown, by text.
    QStringList messages() const {
        QStringList texts;
        for (const auto& m : dialogs->messages()) texts << m.message.text;
        return texts;
    }
    void expectNotAvailableOnce() const {
        // Besides checking the text, this stops the helper before front() is called on an empty
        // list.
        ASSERT_EQ(messages(), QStringList{kNotAvailable});
        const ui::MessageRequest& m = dialogs->messages().front().message;
        EXPECT_EQ(m.buttons, ui::Buttons::OK);
        EXPECT_EQ(m.icon, ui::Icon::None);
        EXPECT_EQ(m.title, "Quillmere");  // none of its own: the program's name
    }

    // Opens the About box from Help > About and runs body inside its modal loop.
    // Returns whether the box had closed by the time body ended.
    bool withAbout(const std::function<void(Form4*)>& body) {
        // Both flags are written by the timer's function while mnuabout_Click is still running,
        // and read after it has returned.
        bool ran = false, closed = false;
        // Must be queued before the box is opened: mnuabout_Click blocks until the box closes, so
        // the body can run only from an event handled in that inner loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<Form4*>(QApplication::activeModalWidget());
            if (!box) return;
            ran = true;
            box->activateWindow();
            // Keys reach the box once the window system has made it active.
            EXPECT_TRUE(QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }));
            body(box);
            // Read before the forced close below; otherwise the function would report true for
            // every body.
            closed = !box->isVisible();
            // A body that leaves the box open would otherwise keep mnuabout_Click, and with it the
            // test, from returning.
            if (!closed) box->close();
        });
        main->mnuabout_Click();
        EXPECT_TRUE(ran) << "the About box did not open modally";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return closed;
    }

    // Holds the hive, the log and the scripts of one test. It is a member, so it is removed with
    // the fixture, after TearDown has run.
    QTemporaryDir tmp;
};

// --- System Info ---

TEST_F(AboutTest, WithBothPlacesOnlyThePathValueIsUsed) {
    // Each place has a working program with a tag of its own. A start from the folder would log B,
    // and a start from both would give two lines, so the single line A|one proves that the path
    // value alone was used.
    const QString a = recorder(tmp.filePath("a.sh"), "A");
    writeHive(pathValue(quoted(a + " one")) + locationValue(quoted(toolFolder())));
    Form4::StartSysInfo();
    EXPECT_EQ(waitForLog(1), QStringList{"A|one"});
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AboutTest, WithoutAPathValueTheToolIsStartedFromItsFolder) {
    const QString folder = toolFolder();
    struct Case {
        const char* what;
        QString hive;
    };
    // In these cases PATH is not read at all: its key is absent, its value is absent, or it is too
    // long. That is what sends the lookup on to the folder. A PATH that is read but gives no
    // command line ends the lookup instead, as a later test shows.
    const Case cases[] = {
        {"only the second place", locationValue(quoted(folder))},
        {"a folder that already ends with a separator", locationValue(quoted(folder + "/"))},
        {"the first key without its value", kPathKey + "\"Other\"=\"x\"\r\n" + locationValue(quoted(folder))},
        // 1024 characters and a NUL do not fit the buffer.
        {"a path value too long to read",
         pathValue(quoted(tmp.filePath("a.sh") + QString(1024, ' '))) + locationValue(quoted(folder))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scripts append, so a line left by the case before would satisfy the wait at once and
        // then be counted as well.
        QFile::remove(tmp.filePath("log"));
        writeHive(c.hive);
        Form4::StartSysInfo();
        EXPECT_EQ(waitForLog(1), QStringList{"B"});
        EXPECT_TRUE(messages().isEmpty());
    }
}

TEST_F(AboutTest, WhenTheToolIsNotInItsFolderTheUserIsTold) {
    const QString folder = tmp.filePath("tools");
    // A directory with the tool's name: the name exists, but it is not a file that could be
    // started.
    QDir().mkpath(folder + "/dir/MSINFO32.EXE");
    QDir().mkpath(folder + "/hidden");
    recorder(folder + "/hidden/MSINFO32.EXE", "hidden");
    // The script beside this list is complete and executable, and would log "hidden" if it ran.
    // Being named in .hidden is what has to keep it from being started.
    QFile list(folder + "/hidden/.hidden");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("MSINFO32.EXE\n");
    list.close();
    recorder(folder + "/plain/MSINFO32.EXE", "plain");
    // Takes away the execute bit that recorder set, so the file is found and the failure comes
    // from the start itself.
    QFile(folder + "/plain/MSINFO32.EXE").setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    struct Case {
        const char* what;
        QString hive;  // null: no hive file at all
    };
    const Case cases[] = {
        {"no hive", QString()},
        {"neither place", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft]\r\n"},
        {"a missing file", locationValue(quoted(folder))},
        {"a folder in its place", locationValue(quoted(folder + "/dir"))},
        {"a hidden file", locationValue(quoted(folder + "/hidden"))},
        {"a file that cannot start", locationValue(quoted(folder + "/plain"))},
        {"an empty folder text", locationValue("\"\"")},
        {"a folder value of zero bytes", locationValue("hex(1):")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        // Removed for each case, since the hive of the case before would otherwise serve the one
        // that wants no file at all.
        QFile::remove(tmp.filePath("hive.reg"));
        // Tests for null, not for empty: only the case built with QString() goes without a hive
        // file.
        if (!c.hive.isNull()) writeHive(c.hive);
        // Queued before the call, because the message is shown and answered inside StartSysInfo.
        dialogs->answerMessage(ui::Answer::OK);
        Form4::StartSysInfo();
        expectNotAvailableOnce();
        EXPECT_TRUE(dialogs->allAnswered());
    }
    // The log is not removed between the cases, so this one look covers them all: neither the
    // hidden nor the plain script has run.
    EXPECT_EQ(waitForLog(0), QStringList{});
}

TEST_F(AboutTest, APathValueThatGivesNoCommandLineEndsAtOnce) {
    // A folder that works is in the hive on purpose. Were the lookup to fall back on it, the
    // script would log B and the check at the end would fail.
    const QString folder = toolFolder();
    // The second place would start the tool; it is never tried.
    struct Case {
        const char* what;
        QString data;
    };
    // A value that was read counts as found even if no text comes of it. With plain "hex:" bytes,
    // for instance, GetKeyValue reports success and leaves the text alone, so there is nothing to
    // start. Zero bytes, an empty text and blanks end the same way: one message and no second try.
    const Case cases[] = {
        {"zero bytes", "hex(1):"},
        {"zero bytes of another type", "hex:"},
        {"an empty text", "\"\""},
        {"a text of blanks", "\"   \""},
        {"bytes", "hex:2f,62,69,6e"},
        {"an expandable text", "hex(2):2f,00,62,00,00,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs->clear();
        writeHive(pathValue(c.data) + locationValue(quoted(folder)));
        dialogs->answerMessage(ui::Answer::OK);
        Form4::StartSysInfo();
        expectNotAvailableOnce();
    }
    EXPECT_EQ(waitForLog(0), QStringList{});
}

// Once PATH gives a command line, the choice is made. A program that then fails to start brings up
// the message; it does not send the lookup on to the folder, although a working tool is there.
TEST_F(AboutTest, APathProgramThatCannotStartIsAFailureOfItsOwn) {
    const QString folder = toolFolder();
    const QString plain = recorder(tmp.filePath("plain.sh"), "plain");
    QFile(plain).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QDir().mkpath(tmp.filePath("folder"));
    // Three reasons for a failed start: no such file, a file without the execute bit, and a
    // folder.
    for (const QString& program : {tmp.filePath("missing"), plain, tmp.filePath("folder")}) {
        SCOPED_TRACE(program.toStdString());
        dialogs->clear();
        writeHive(pathValue(quoted(program)) + locationValue(quoted(folder)));
        dialogs->answerMessage(ui::Answer::OK);
        Form4::StartSysInfo();
        expectNotAvailableOnce();
    }
    EXPECT_EQ(waitForLog(0), QStringList{});
}

TEST_F(AboutTest, ThePathValueIsACommandLineWithoutAShell) {
    const QString spaced = recorder(tmp.filePath("my tools/a.sh"), "A");
    const QString pwned = tmp.filePath("pwned");
    struct Case {
        QString line;
        QString logged;
    };
    // The quoted line must give the program and two arguments, with "one two" kept together. In
    // the unquoted ones the blank in "my tools" belongs to the program's path, so the first blank
    // cannot simply end it. In the last, text is split at blanks alone: "x;touch" stays one
    // argument, and four arguments follow the tag.
    const Case cases[] = {
        {'"' + spaced + "\" \"one two\" three", "A|one two|three"},
        // Unquoted, as the tool's own installers write it.
        {spaced + " one", "A|one"},
        {spaced + " x;touch " + pwned + " $(touch " + pwned + ")", "A|x;touch|" + pwned + "|$(touch|" + pwned + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QFile::remove(tmp.filePath("log"));
        writeHive(pathValue(quoted(c.line)));
        Form4::StartSysInfo();
        EXPECT_EQ(waitForLog(1), QStringList{c.logged});
        EXPECT_TRUE(messages().isEmpty());
    }
    // A shell would have run one of the touch commands and created this file. It has to be missing
    // even though its name was passed as an argument.
    EXPECT_FALSE(QFile::exists(pwned));
}

TEST_F(AboutTest, PressingSystemInfoTwiceStartsTheToolTwice) {
    // The script gets no arguments, so each start logs the bare tag.
    writeHive(pathValue(quoted(recorder(tmp.filePath("a.sh"), "A"))));
    bool stillOpen = false;
    withAbout([&](Form4* box) {
        QTest::mouseClick(box->Command2, Qt::LeftButton);
        QTest::mouseClick(box->Command2, Qt::LeftButton);
        // Waited for inside the body, while the box is still open, so both starts are seen to
        // happen without the box closing.
        EXPECT_EQ(waitForLog(2), (QStringList{"A", "A"}));
        // Taken here because withAbout closes the box as soon as the body ends.
        stillOpen = box->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AboutTest, AFailedSystemInfoLeavesTheBoxOpen) {
    // No hive was written, so the lookup finds nothing and shows its message; the answer has to be
    // waiting before the button is pressed.
    dialogs->answerMessage(ui::Answer::OK);
    bool stillOpen = false;
    withAbout([&](Form4* box) {
        box->Command2->click();
        stillOpen = box->isVisible();
    });
    EXPECT_TRUE(stillOpen);
    expectNotAvailableOnce();
}

// --- Reading one value ---

TEST_F(AboutTest, GetKeyValueDeliversTextsAndNumbers) {
    // The same number is stored in two widths: dword 00000105 and the two bytes 05,01, low byte
    // first, are both 1 * 256 + 5 = 261. Of the texts, one has no closing NUL and one has two.
    // "Full" has 1023 characters, which with its NUL make 1024, the longest that still fits.
    writeHive(kPathKey + "\"Text\"=\"/usr/bin/tool --all\"\r\n"
                         "\"Accent\"=\"Informaci\u00f3n\"\r\n"
                         "\"Number\"=dword:00000105\r\n"
                         "\"Largest\"=dword:ffffffff\r\n"
                         "\"Short\"=hex(4):05,01\r\n"
                         "\"NoNul\"=hex(1):61,00,62,00\r\n"
                         "\"TwoNuls\"=hex(1):61,00,62,00,00,00,00,00\r\n"
                         "\"Full\"=" +
              quoted(QString(1023, 'x')) + "\r\n");
    struct Case {
        const char* name;
        QString value;
    };
    // Numbers come back as unsigned decimal text, so ffffffff is 4294967295 and not -1. One
    // closing NUL is dropped if there is one; the second of "TwoNuls" stays in the text.
    const Case cases[] = {
        {"Text", "/usr/bin/tool --all"},
        {"Accent", QStringLiteral("Informaci\u00f3n")},
        {"Number", "261"},
        {"Largest", "4294967295"},
        {"Short", "261"},
        {"NoNul", "ab"},
        {"TwoNuls", QStringLiteral("ab") + QChar(u'\0')},
        {"Full", QString(1023, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a text no case expects, so a call that returns true without delivering
        // anything is caught.
        QString value = "before";
        EXPECT_TRUE(Form4::GetKeyValue(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", c.name,
                                       value));
        EXPECT_EQ(value, c.value);
    }
}

// Three outcomes a caller must tell apart: false with the text emptied, true with the text
// untouched, and the exception EmptyValue.
TEST_F(AboutTest, GetKeyValueFailures) {
    writeHive(kPathKey + "\"Long\"=" + quoted(QString(1024, 'x')) + "\r\n" +
              "\"Bytes\"=hex:01,02\r\n"
              "\"Empty\"=hex(1):\r\n");
    const QString key = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
    QString value = "before";
    // Not read: the text is emptied.
    EXPECT_FALSE(Form4::GetKeyValue(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Nothing", "PATH", value));
    EXPECT_EQ(value, "");
    // Set again before each call, since the failure before has emptied it and a second emptying
    // could not be seen.
    value = "before";
    EXPECT_FALSE(Form4::GetKeyValue(reg::HKEY_LOCAL_MACHINE, key, "Missing", value));
    EXPECT_EQ(value, "");
    value = "before";
    // 1024 characters and their NUL are one more than fits; the value is refused whole rather than
    // cut short.
    EXPECT_FALSE(Form4::GetKeyValue(reg::HKEY_LOCAL_MACHINE, key, "Long", value));
    EXPECT_EQ(value, "");
    // Read, but of a type that gives no text: the text stays as it was.
    value = "before";
    EXPECT_TRUE(Form4::GetKeyValue(reg::HKEY_LOCAL_MACHINE, key, "Bytes", value));
    EXPECT_EQ(value, "before");
    // Zero bytes is a failure that goes to the caller.
    EXPECT_THROW(Form4::GetKeyValue(reg::HKEY_LOCAL_MACHINE, key, "Empty", value), Form4::EmptyValue);
    // Looked at right after the exception, which must not skip the closing of the key.
    EXPECT_EQ(reg::openKeyCount(), 0);
}

TEST_F(AboutTest, GetKeyValueAsksOnlyForTheRightToRead) {
    writeHive(pathValue("\"tool\""));
    // The hive cannot be changed, so a key opened for changing is refused...
    reg::HKEY key = 0;
    // Reading rights together with rights to change. The refusal below shows that the hive really
    // tells them apart; without it, the successful read at the end would prove nothing about the
    // rights GetKeyValue asks for.
    const reg::DWORD changing = reg::KEY_QUERY_VALUE | reg::KEY_SET_VALUE | reg::KEY_CREATE_SUB_KEY |
                                reg::KEY_ENUMERATE_SUB_KEYS | reg::KEY_NOTIFY | reg::KEY_CREATE_LINK |
                                reg::READ_CONTROL;
    ASSERT_EQ(reg::RegOpenKeyExA(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", 0, changing,
                                 &key),
              reg::ERROR_ACCESS_DENIED);
    // ...while the value is read all the same.
    QString value;
    EXPECT_TRUE(Form4::GetKeyValue(reg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", value));
    EXPECT_EQ(value, "tool");
}

// --- The window ---

QRect twips(int left, int top, int width, int height) {
    // Each number is converted by itself, so width and height are not the difference of two
    // rounded edges.
    return QRect(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                 ui::twipsToPixelsY(height));
}

TEST_F(AboutTest, TheBoxAsItOpens) {
    withAbout([&](Form4* box) {
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        EXPECT_EQ(box->windowTitle(), "Quillmere");
        EXPECT_FALSE(box->windowIcon().isNull());

        const QSize size(ui::twipsToPixelsX(6405), ui::twipsToPixelsY(3540));
        EXPECT_EQ(box->size(), size);
        // Minimum and maximum both equal the size, which keeps the user from resizing the window.
        EXPECT_EQ(box->minimumSize(), size);
        EXPECT_EQ(box->maximumSize(), size);
        const Qt::WindowFlags flags = box->windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        const QPoint centre = box->screen()->availableGeometry().center();
        // One pixel is allowed, because halving an odd difference has to round to one side.
        EXPECT_LE((box->frameGeometry().center() - centre).manhattanLength(), 1);

        // The pictures at their places, as large as the pictures themselves.
        EXPECT_EQ(box->Picture1->geometry(), QRect(twips(1440, 0, 0, 0).topLeft(), QSize(213, 35)));
        EXPECT_EQ(box->Picture2->geometry(), QRect(twips(120, 600, 0, 0).topLeft(), QSize(409, 88)));
        for (QLabel* picture : {box->Picture1, box->Picture2}) {
            EXPECT_EQ(picture->pixmap().size(), picture->size());
            EXPECT_EQ(picture->frameShape(), QFrame::NoFrame);
        }

        EXPECT_EQ(box->Label1->geometry(), twips(2040, 2040, 1755, 255));
        EXPECT_EQ(box->Label2->geometry(), twips(120, 2400, 6135, 615));
        EXPECT_EQ(box->Label1->text(), "The Quillmere team");
        EXPECT_TRUE(box->Label1->alignment() & Qt::AlignHCenter);
        EXPECT_TRUE(box->Label2->text().startsWith("Quillmere"));
        for (QLabel* label : {box->Label1, box->Label2}) EXPECT_FALSE(label->autoFillBackground());
        // Both texts are seen whole.
        const QFontMetrics line(box->Label1->font());
        EXPECT_LE(line.horizontalAdvance(box->Label1->text()), box->Label1->width());
        EXPECT_LE(line.height(), box->Label1->height());
        const QFontMetrics note(box->Label2->font());
        // Measures the text wrapped at the label's width. The height of 10000 is merely large
        // enough not to limit the result.
        EXPECT_LE(note.boundingRect(QRect(0, 0, box->Label2->width(), 10000), Qt::TextWordWrap, box->Label2->text())
                      .height(),
                  box->Label2->height());

        EXPECT_EQ(box->Command1->text(), "&OK");
        EXPECT_EQ(box->Command2->text(), "&System Info ...");
        EXPECT_EQ(box->Command1->geometry(), twips(3480, 3120, 1335, 375));
        EXPECT_EQ(box->Command2->geometry(), twips(4800, 3120, 1335, 375));
        // With no default button, Enter does not press "&OK" while the focus is elsewhere. The
        // test of Enter and Esc below relies on this.
        for (QPushButton* b : {box->Command1, box->Command2}) EXPECT_FALSE(b->isDefault());

        // "&OK" first, then "&System Info ...", and round again.
        EXPECT_EQ(QApplication::focusWidget(), box->Command1);
        // Two Tabs lead back to the first button, so these two are the only stops in the round.
        keys::press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), box->Command2);
        keys::press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), box->Command1);
    });
}

TEST_F(AboutTest, OkTheCloseBoxAndEnterOnOkCloseTheBox) {
    const std::function<void(Form4*)> ways[] = {
        [](Form4* box) { QTest::mouseClick(box->Command1, Qt::LeftButton); },
        [](Form4* box) { box->close(); },
        [](Form4* box) {
            // Enter acts on the focused button, so the focus is made certain first. A failure here
            // leaves only the lambda, and withAbout then closes the box itself.
            ASSERT_EQ(QApplication::focusWidget(), box->Command1);
            keys::press(Qt::Key_Return);
        },
        [](Form4* box) {
            ASSERT_EQ(QApplication::focusWidget(), box->Command1);
            // The keypad's Enter is a key code of its own in Qt, distinct from Key_Return, and has
            // to be tried separately.
            keys::press(Qt::Key_Enter, Qt::KeypadModifier);
        },
    };
    int way = 0;
    for (const auto& close : ways) {
        SCOPED_TRACE(way++);
        // True only if the way itself closed the box; the forced close in withAbout comes after
        // the answer is taken.
        EXPECT_TRUE(withAbout(close));
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AboutTest, EnterAndEscPressOnlyAFocusedButton) {
    // Enter on "&System Info ..." presses it: nothing to start, so the message.
    dialogs->answerMessage(ui::Answer::OK);
    // False means the box was still open once the message had been answered.
    EXPECT_FALSE(withAbout([](Form4* box) {
        box->Command2->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box->Command2);
        keys::press(Qt::Key_Return);
    }));
    expectNotAvailableOnce();
    // Forgets the first message, so that the check at the end speaks for the second opening alone.
    dialogs->clear();

    // Esc presses nothing, wherever the focus is; Enter with no button focused neither.
    EXPECT_FALSE(withAbout([](Form4* box) {
        ASSERT_EQ(QApplication::focusWidget(), box->Command1);
        keys::press(Qt::Key_Escape);
        box->Command2->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box->Command2);
        keys::press(Qt::Key_Escape);
        box->Command2->clearFocus();
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        // With no button focused, the keys go to the box itself. Checking the receiver makes sure
        // that they arrive somewhere and are not simply lost.
        ASSERT_EQ(keys::receiver(), box);
        keys::press(Qt::Key_Return);
        keys::press(Qt::Key_Escape);
    }));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AboutTest, EveryOpeningStartsFromTheDesign) {
    // Leaves the focus on the second button; the next opening must not take that over.
    withAbout([](Form4* box) { box->Command2->setFocus(); });
    withAbout([](Form4* box) { EXPECT_EQ(box->focusWidget(), box->Command1); });
}

}  // namespace
