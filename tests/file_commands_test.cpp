// Open, Save and Save As on the active document: the file format, the document
// table's fields, the caption, and the quiet end of every failure.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QWindow>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/keys.h"
#include "support/workspace_fixture.h"

using namespace Module1;
using Kind = ui::ScriptedDialogs::Kind;

namespace {

// Bold "bold" after a plain "Hello ".
const QByteArray kRich = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                         "\\pard\\f0\\fs20 Hello {\\b bold}}\r\n";

class FileCommandsTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        main->tmrAutoSave->stop();
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    void open(const QString& path) {
        dialogs->answerOpen(path);
        main->mnuOpen_Click();
    }
    // The active document's text typed by the user (which marks it modified).
    // As the user does: into the document's window, made active, then the keys.
    void type(int slot, const QString& typed) {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == main.get(); }));
        main->mdiArea()->setActiveSubWindow(doc(slot));
        text(slot)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), text(slot));
        keys::type(typed);
    }
    // The document of slot 1 as it stands: text, caption, file fields, flag.
    struct State {
        QString text, caption, title, path;
        bool modified;
        bool operator==(const State&) const = default;
        friend void PrintTo(const State& s, std::ostream* os) {
            *os << "{" << s.text.toStdString() << " | " << s.caption.toStdString() << " | "
                << s.title.toStdString() << " | " << s.path.toStdString() << " | " << s.modified << "}";
        }
    };
    State state(int slot = 1) const {
        const auto i = size_t(slot);
        return {text(slot)->Text(), doc(slot)->Caption(), fileTitle[i], filePath[i], modified[i]};
    }
    int openCount() const { return int(main->mdiArea()->subWindowList().size()); }
};

TEST_F(FileCommandsTest, OpenReadsLinesEndingAtCrOrCrLfEachFollowedByCrLf) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {"no line end after the last line", "one\r\ntwo\r\nthree", "one\r\ntwo\r\nthree\r\n"},
        {"lines ended by CR", "a\rb\r", "a\r\nb\r\n"},
        // One line holding its LFs; the CR LF comes after all of it.
        {"lone LF stays inside the line", "a\nb\n", "a\r\nb\r\n\r\n"},
        {"empty lines", "\r\n\r\n", "\r\n\r\n"},
        {"empty file", "", ""},
        {"Windows-1252", "caf\xe9 \x80 \x93quoted\x94", "café € “quoted”\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("in.txt"), c.bytes);
        open(file("in.txt"));
        EXPECT_EQ(text(1)->Text(), QString::fromUtf8(c.text));
        EXPECT_FALSE(modified[1]);
    }
    EXPECT_EQ(openCount(), 1);  // always into the active document
}

TEST_F(FileCommandsTest, OpenOverAModifiedDocumentAsksNothingAndKeepsTheOldTextAsSnapshot) {
    writeBytes(file("notes.txt"), "from the file");
    type(1, "unsaved");
    ASSERT_EQ(doc(1)->Caption(), "*Document 1");
    open(file("notes.txt"));
    EXPECT_EQ(state(), (State{"from the file\r\n", "notes.txt", "notes.txt", file("notes.txt"), false}));
    EXPECT_EQ(undoText[1], "unsaved");
    ASSERT_EQ(dialogs->calls().size(), 1u);
    const auto& call = dialogs->calls()[0];
    EXPECT_EQ(call.kind, Kind::Open);
    EXPECT_EQ(call.file.filter, DocumentFilter());
    EXPECT_EQ(call.file.flags, 4);
    // The first edit after the load marks it.
    type(1, "x");
    EXPECT_EQ(doc(1)->Caption(), "*notes.txt");
    EXPECT_TRUE(modified[1]);
}

TEST_F(FileCommandsTest, CancelledOpenChangesNothingButTheSnapshot) {
    type(1, "kept");
    const State before = state();
    dialogs->answerOpen(std::nullopt);
    main->mnuOpen_Click();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoText[1], "kept");
}

TEST_F(FileCommandsTest, OpenWithNoDocumentOpenLoadsIntoANewOne) {
    writeBytes(file("a.txt"), "loaded");
    modified[1] = false;
    doc(1)->close();
    processEvents();
    ASSERT_EQ(openCount(), 0);
    dialogs->answerOpen(std::nullopt);
    main->mnuOpen_Click();
    ASSERT_EQ(openCount(), 1);  // created before the dialog, left open and empty
    EXPECT_EQ(state(), (State{"", "Document 1", "", "", false}));

    doc(1)->close();
    processEvents();
    open(file("a.txt"));
    ASSERT_EQ(openCount(), 1);
    EXPECT_EQ(state(), (State{"loaded\r\n", "a.txt", "a.txt", file("a.txt"), false}));
    // Its snapshot is the empty text: Undo leaves the loaded file in place.
    main->mnuUndo_Click();
    EXPECT_EQ(text(1)->Text(), "loaded\r\n");
}

TEST_F(FileCommandsTest, TheOpenDialogOffersTheLastChosenNameOfAnyDocument) {
    writeBytes(file("first.txt"), "1");
    open(file("first.txt"));
    main->mnunew_Click();
    dialogs->answerOpen(std::nullopt);
    main->mnuOpen_Click();
    ASSERT_EQ(dialogs->calls().size(), 2u);
    EXPECT_EQ(dialogs->calls()[1].file.initialName, file("first.txt"));
}

// Needs the RTF reader.
TEST_F(FileCommandsTest, ContentDecidesRichOrPlainWhateverTheName) {
    writeBytes(file("rich.txt"), kRich);
    open(file("rich.txt"));
    EXPECT_EQ(text(1)->Text(), "Hello bold");
    text(1)->select(6, 4);
    EXPECT_EQ(text(1)->SelBold(), true);
    text(1)->select(0, 5);
    EXPECT_EQ(text(1)->SelBold(), false);
    EXPECT_FALSE(modified[1]);

    writeBytes(file("plain.rtf"), "{not rich} \\b text");
    open(file("plain.rtf"));
    EXPECT_EQ(text(1)->Text(), "{not rich} \\b text\r\n");
}

TEST_F(FileCommandsTest, OpenOfWhatCannotBeReadEndsQuietlyAfterTheSnapshot) {
    QDir(dir.path()).mkdir("folder");
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"missing file", file("no such file.txt")},
        {"missing folder", file("no/such/folder.txt")},
        {"a folder", file("folder")},
        {"a read that fails", "/proc/self/mem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        text(1)->setText(c.name);
        modified[1] = false;
        const State before = state();
        open(c.path);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(undoText[1], c.name);
        EXPECT_EQ(dialogs->calls().size(), 1u);  // the dialog, no message
    }
    // The program goes on.
    writeBytes(file("good.txt"), "good");
    open(file("good.txt"));
    EXPECT_EQ(text(1)->Text(), "good\r\n");
}

TEST_F(FileCommandsTest, OpenOfAFileWithoutReadPermissionEndsQuietly) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    writeBytes(file("secret.txt"), "secret");
    QFile::setPermissions(file("secret.txt"), QFileDevice::WriteOwner);
    text(1)->setText("mine");
    const State before = state();
    open(file("secret.txt"));
    EXPECT_EQ(state(), before);
    EXPECT_EQ(dialogs->messages().size(), 0u);
}

TEST_F(FileCommandsTest, AFileWithNulBytesLoadsAndTheDocumentStaysUsable) {
    writeBytes(file("binary.dat"), QByteArray("before\0\0after\r\n\x01\x02\xff", 18));
    open(file("binary.dat"));
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(doc(1)->Caption(), "binary.dat");
    const QString t = text(1)->Text();
    EXPECT_TRUE(t.startsWith("before")) << t.toStdString();
    EXPECT_TRUE(t.contains("after\r\n")) << t.toStdString();
    // Positions of Text still match the control's content.
    const int at = int(t.indexOf("after"));
    text(1)->select(at, 5);
    EXPECT_EQ(text(1)->SelText(), "after");
    text(1)->setSelText("AFTER");
    main->mnuSave_Click();
    EXPECT_TRUE(readBytes(file("binary.dat")).contains("AFTER\r\n"));
}

TEST_F(FileCommandsTest, SaveWritesThePlainFormToTheDocumentsOwnFile) {
    writeBytes(file("doc.txt"), "old");
    open(file("doc.txt"));
    text(1)->setSelText("Café € ");
    ASSERT_EQ(doc(1)->Caption(), "*doc.txt");
    main->mnuSave_Click();
    EXPECT_EQ(readBytes(file("doc.txt")), QByteArray("Caf\xe9 \x80 old\r\n"));
    EXPECT_EQ(state(), (State{"Café € old\r\n", "doc.txt", "doc.txt", file("doc.txt"), false}));
    EXPECT_TRUE(dialogs->calls().size() == 1u);  // only the Open dialog

    // Not modified: the file is written again all the same, the caption stays.
    writeBytes(file("doc.txt"), "changed elsewhere");
    main->mnuSave_Click();
    EXPECT_EQ(readBytes(file("doc.txt")), QByteArray("Caf\xe9 \x80 old\r\n"));
    EXPECT_EQ(doc(1)->Caption(), "doc.txt");
}

TEST_F(FileCommandsTest, SaveWritesOnlyTheActiveDocumentsOwnFile) {
    writeBytes(file("a.txt"), "a");
    writeBytes(file("b.txt"), "b");
    open(file("a.txt"));
    main->mnunew_Click();
    open(file("b.txt"));  // the dialog's last choice is now b.txt
    text(1)->setText("new a");
    text(2)->setText("new b");
    main->mdiArea()->setActiveSubWindow(doc(1));
    main->mnuSave_Click();
    EXPECT_EQ(readBytes(file("a.txt")), "new a");
    EXPECT_EQ(readBytes(file("b.txt")), "b");
    EXPECT_EQ(doc(1)->Caption(), "a.txt");
    EXPECT_EQ(doc(2)->Caption(), "*b.txt");
}

TEST_F(FileCommandsTest, SaveOfANewDocumentRunsSaveAs) {
    type(1, "fresh");
    dialogs->answerSave(std::nullopt);
    main->mnuSave_Click();
    ASSERT_EQ(dialogs->calls().size(), 1u);
    EXPECT_EQ(dialogs->calls()[0].kind, Kind::Save);
    EXPECT_EQ(dialogs->calls()[0].file.filter, DocumentFilter());
    EXPECT_EQ(state(), (State{"fresh", "*Document 1", "", "", true}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});

    dialogs->answerSave(file("fresh.txt"));
    main->mnuSave_Click();
    EXPECT_EQ(state(), (State{"fresh", "fresh.txt", "fresh.txt", file("fresh.txt"), false}));
    EXPECT_TRUE(readBytes(file("fresh.txt")).startsWith("{\\rtf"));  // Save As writes the rich form

    // With no document open, Save gets an empty one and asks for its name.
    modified[1] = false;
    doc(1)->close();
    processEvents();
    dialogs->answerSave(std::nullopt);
    main->mnuSave_Click();
    ASSERT_TRUE(doc(1));
    EXPECT_EQ(dialogs->calls().back().kind, Kind::Save);
    EXPECT_EQ(state(), (State{"", "Document 1", "", "", false}));
}

TEST_F(FileCommandsTest, SaveIntoAReadOnlyFileWritesNothingAndStaysModified) {
    writeBytes(file("locked.txt"), "locked");
    open(file("locked.txt"));
    QFile::setPermissions(file("locked.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    type(1, "more ");
    const State before = state();
    main->mnuSave_Click();
    EXPECT_EQ(readBytes(file("locked.txt")), "locked");
    EXPECT_EQ(state(), before);
    EXPECT_EQ(doc(1)->Caption(), "*locked.txt");
    EXPECT_EQ(dialogs->calls().size(), 1u);  // the Open dialog only

    // The program goes on: once writable again, Save works.
    QFile::setPermissions(file("locked.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    main->mnuSave_Click();
    EXPECT_EQ(readBytes(file("locked.txt")), "more locked\r\n");
    EXPECT_FALSE(modified[1]);
}

// A file-size limit for this process, with the signal that would end it ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(FileCommandsTest, ASaveThatFailsPartWayLeavesTheOldFileAndTheFlag) {
    const QByteArray old(1000, 'o');
    writeBytes(file("big.txt"), old);
    open(file("big.txt"));
    text(1)->setText(QString(100000, u'n'));
    ASSERT_TRUE(modified[1]);
    {
        FileSizeLimit limit(4096);
        main->mnuSave_Click();
        dialogs->answerSave(file("big-as.rtf"));
        main->mnuSaveAs_Click();
    }
    EXPECT_EQ(readBytes(file("big.txt")), old);
    EXPECT_EQ(state(), (State{QString(100000, u'n'), "*big.txt", "big.txt", file("big.txt"), true}));
    // No half-written file or leftover beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"big.txt"});
    EXPECT_TRUE(dialogs->messages().empty());
}

TEST_F(FileCommandsTest, ASaveOverTheFileSizeLimitFailsWithoutEndingTheProgram) {
    const QByteArray old(1000, 'o');
    writeBytes(file("big.txt"), old);
    open(file("big.txt"));
    text(1)->setText(QString(100000, u'n'));
    // A child set up as the program sets itself up, the signal at the system's default.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        ui::prepareProcess();
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        main->mnuSave_Click();
        _exit(modified[1] ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save cleared the modified flag";
    EXPECT_EQ(readBytes(file("big.txt")), old);
}

TEST_F(FileCommandsTest, SaveAsAsksBeforeReplacingAnExistingFile) {
    writeBytes(file("there.rtf"), "old");
    type(1, "new");
    const State before = state();
    main->CommonDialog1.FileName = file("there.rtf");
    // The real save dialog: Enter takes the offered name, the question that follows is
    // answered No (Escape), which leaves the dialog open, and Escape then cancels it.
    ui::setDialogs(nullptr);
    QStringList questions;
    bool dialogSeen = false;
    int ticks = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* focus = QApplication::focusWidget();
        if (++ticks > 500) {
            if (modal) modal->close();  // a dialog that never answers fails below
            return;
        }
        if (!modal) return;
        // Offscreen has no window manager to hand the dialog back its activation.
        if (!focus || focus->window() != modal) {
            modal->activateWindow();
            return;
        }
        // Keys go in from a fresh event: the question opens inside the key's handling,
        // and this timer does not fire while its own handler runs.
        const auto press = [focus](Qt::Key key) {
            QTimer::singleShot(0, focus, [focus, key] { QTest::keyClick(focus, key); });
        };
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (!questions.contains(box->text())) questions << box->text();
            press(Qt::Key_Escape);
        } else if (qobject_cast<QFileDialog*>(modal)) {
            press(dialogSeen ? Qt::Key_Escape : Qt::Key_Return);
            dialogSeen = true;
        }
    });
    driver.start(20);
    main->mnuSaveAs_Click();
    driver.stop();
    ui::setDialogs(dialogs.get());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains("there.rtf")) << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains("replace")) << questions[0].toStdString();
    EXPECT_EQ(readBytes(file("there.rtf")), "old");
    EXPECT_EQ(state(), before);
}

TEST_F(FileCommandsTest, SaveAsWritesTheRichFormWhateverTheExtension) {
    text(1)->setText("Hello bold");
    text(1)->select(6, 4);
    text(1)->setSelBold(true);
    dialogs->answerSave(file("as.txt"));
    main->mnuSaveAs_Click();
    EXPECT_TRUE(readBytes(file("as.txt")).startsWith("{\\rtf"));
    EXPECT_EQ(state(), (State{"Hello bold", "as.txt", "as.txt", file("as.txt"), false}));

    // Later Saves write the plain form into that file.
    text(1)->select(10, 0);
    type(1, "!");
    main->mnuSave_Click();
    EXPECT_EQ(readBytes(file("as.txt")), "Hello bold!");
    EXPECT_EQ(doc(1)->Caption(), "as.txt");
}

TEST_F(FileCommandsTest, CaptionsShowTheFileTitleAsItIs) {
    // Qt reads "[*]" in a window title as its modified marker.
    QMenu* fileMenu = main->menu("mnuFile");
    auto shown = [&] {
        processEvents();
        emit fileMenu->aboutToShow();
        QStringList listed;
        for (QAction* a : fileMenu->actions())
            if (a->text().startsWith("&1 ")) listed << a->text().mid(3);
        // The maximised document's caption stands in the main window's title.
        return std::pair{main->windowHandle()->title(), listed.join('|')};
    };
    for (const QString name : {"notes[*].txt", "a[*][*]b.txt", "[*]"}) {
        SCOPED_TRACE(name.toStdString());
        writeBytes(file(name), "text");
        open(file(name));
        EXPECT_EQ(doc(1)->Caption(), name);
        EXPECT_EQ(shown(), std::pair("Quillmere - [" + name + "]", name));
        type(1, "x");
        EXPECT_EQ(doc(1)->Caption(), "*" + name);
        EXPECT_EQ(shown(), std::pair("Quillmere - [*" + name + "]", "*" + name));
        main->mnuSave_Click();
        EXPECT_EQ(shown(), std::pair("Quillmere - [" + name + "]", name));
    }
    dialogs->answerSave(file("saved[*].rtf"));
    main->mnuSaveAs_Click();
    EXPECT_EQ(shown(), std::pair(QString("Quillmere - [saved[*].rtf]"), QString("saved[*].rtf")));
}

// Needs the RTF reader and writer.
TEST_F(FileCommandsTest, SaveAsKeepsTheFormattingAndSaveDropsIt) {
    writeBytes(file("rich.rtf"), kRich);
    open(file("rich.rtf"));
    dialogs->answerSave(file("copy.txt"));
    main->mnuSaveAs_Click();
    main->mnunew_Click();
    open(file("copy.txt"));
    EXPECT_EQ(text(2)->Text(), "Hello bold");
    text(2)->select(6, 4);
    EXPECT_EQ(text(2)->SelBold(), true);

    // Save of a document opened from a rich-text file writes its plain text.
    main->mnuSave_Click();
    EXPECT_EQ(readBytes(file("copy.txt")), "Hello bold");
    open(file("copy.txt"));
    EXPECT_EQ(text(2)->Text(), "Hello bold\r\n");
    text(2)->select(6, 4);
    EXPECT_EQ(text(2)->SelBold(), false);
}

TEST_F(FileCommandsTest, CancelledOrFailedSaveAsChangesNothing) {
    writeBytes(file("orig.txt"), "orig");
    open(file("orig.txt"));
    type(1, "edit ");
    writeBytes(file("readonly.rtf"), "ro");
    QFile::setPermissions(file("readonly.rtf"), QFileDevice::ReadOwner);
    const State before = state();
    const std::optional<QString> answers[] = {std::nullopt, file("no/such/folder/x.rtf"), file("readonly.rtf"),
                                              dir.path()};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.value_or("cancel").toStdString());
        dialogs->answerSave(answer);
        main->mnuSaveAs_Click();
        EXPECT_EQ(state(), before);
    }
    EXPECT_EQ(readBytes(file("orig.txt")), "orig");
    EXPECT_EQ(readBytes(file("readonly.rtf")), "ro");
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_TRUE(dialogs->allAnswered());
}

}  // namespace
