// The HTML editor: the page template and the page files, the editor window with its
// menus, toolbar, shortcuts and dialog, the preview window, and the main window that
// hides while the editor is open.
#include <QFile>
#include <QPointer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <unistd.h>

#include "html_editor/page_file.h"
#include "support/keys.h"
#include "support/html_workspace_fixture.h"
#include "workspace/about_box.h"


namespace {

// The expected page is spelled out here instead of being taken from PageFile::NewPageTemplate(),
// so a changed template fails the tests rather than being compared with itself. Each line end is a
// written CR LF, because both the box text and the saved bytes are compared exactly.
const QString kTemplate = QStringLiteral(
    "<HTML>\r\n\r\n<HEAD>\r\n<TITLE>Web Page</TITLE>\r\n</HEAD>\r\n\r\n<BODY>\r\n\r\n</BODY>\r\n\r\n</HTML>\r\n");

// A file that cannot be opened gives a marker text, so a comparison against it fails with a
// readable message and a missing file is not mistaken for an empty one.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll();
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper, and the
// calling test runs on with the failure recorded. The QFile closes when it goes out of scope, so
// the bytes are in the file before the caller reads it.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// ---- Plain rules ------------------------------------------------------------------

TEST(PageFileTest, TemplateIsElevenLinesEachEndedByCrLf) {
    const QString t = PageFile::NewPageTemplate();
    EXPECT_EQ(t, kTemplate);
    // The four blank lines count too: seven lines with a tag and four without give 11.
    EXPECT_EQ(t.count(QStringLiteral("\r\n")), 11);
    EXPECT_TRUE(t.endsWith(QStringLiteral("</HTML>\r\n")));
}

// The preview path comes out the same whether or not the folder ends in a slash, so callers need
// not trim it and no double slash appears.
TEST(PageFileTest, FilterAndPreviewPath) {
    EXPECT_EQ(PageFile::PageFilter(), QStringLiteral("HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm"));
    EXPECT_EQ(PageFile::PreviewPath(QStringLiteral("/opt/q")), QStringLiteral("/opt/q/preview.html"));
    EXPECT_EQ(PageFile::PreviewPath(QStringLiteral("/opt/q/")), QStringLiteral("/opt/q/preview.html"));
}

// Only CR or CR LF ends a line on reading, and every line comes back ended by CR LF. Thus "a\rb\r"
// becomes two lines, while "a\nb\nc" has no CR, stays a single line and gets one CR LF at its end.
// Bytes are decoded as Windows-1252: E9 gives U+00E9 and 80 gives U+20AC, the euro sign.
TEST(PageFileTest, ReadFollowsTheLineRuleAndTheCodePage) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"CR LF lines are kept", "<P>\r\n</P>\r\n", QStringLiteral("<P>\r\n</P>\r\n")},
        {"a last line without an end gets CR LF", "<P>\r\nend", QStringLiteral("<P>\r\nend\r\n")},
        {"lone CR ends a line", "a\rb\r", QStringLiteral("a\r\nb\r\n")},
        {"lone LFs stay inside one line", "a\nb\nc", QStringLiteral("a\nb\nc\r\n")},
        {"an empty file is an empty page", "", QString()},
        {"Windows-1252 bytes", "caf\xE9 \x80\r\n", QStringLiteral("caf\u00E9 \u20AC\r\n")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("page.html"));
        writeBytes(path, c.bytes);
        // The starting text is not empty, so the empty-file case shows that Read clears its output
        // instead of merely leaving it untouched. A null QString compares equal to an empty one.
        QString text = QStringLiteral("before");
        ASSERT_EQ(PageFile::Read(path, text), textfile::ReadResult::Read) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
    }
}

// Two kinds of failure are tried, a path with no file and a path that is a folder. The caller's
// string must keep its value in both, which lets the editor report the error without losing the
// page.
TEST(PageFileTest, ReadFailureLeavesTheTextAlone) {
    QTemporaryDir dir;
    for (const QString& path : {dir.filePath(QStringLiteral("missing.html")), dir.path()}) {
        QString text = QStringLiteral("before");
        EXPECT_EQ(PageFile::Read(path, text), textfile::ReadResult::Failed) << path.toStdString();
        EXPECT_EQ(text, QStringLiteral("before"));
    }
}

TEST(PageFileTest, WriteReplacesTheWholeFileInTheCodePage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    // The old content is far longer than the new 13 bytes, so a write that did not cut the file
    // short would leave a tail of x characters. The accented letter must take one byte, E9, not
    // the two of UTF-8.
    writeBytes(path, QByteArray(500, 'x'));
    ASSERT_TRUE(PageFile::Write(path, QStringLiteral("<P>caf\u00E9</P>\r\n")));
    EXPECT_EQ(readBytes(path), QByteArray("<P>caf\xE9</P>\r\n"));
}

TEST(PageFileTest, WriteFailureKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked.html"));
    writeBytes(locked, "old");
    // With the write bits gone for everyone, Write has to report failure and must not have emptied
    // the file on the way.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_FALSE(PageFile::Write(locked, QStringLiteral("new")));
    EXPECT_EQ(readBytes(locked), QByteArray("old"));
    // The other two failures are a folder that does not exist, which Write does not create, and a
    // target that is itself a folder.
    EXPECT_FALSE(PageFile::Write(dir.filePath(QStringLiteral("no/such/folder/page.html")), QStringLiteral("new")));
    EXPECT_FALSE(PageFile::Write(dir.path(), QStringLiteral("new")));
}

// ToBox turns a lone LF into U+2028, the line break inside a paragraph, and leaves CR LF as it is.
// FromBox starts from the document's raw text, where U+2029 ends a paragraph, and restores both
// forms. For "a\nb\nc\r\n" the box gets two U+2028 and one CR LF, and the raw form with its
// closing U+2029 leads back to the same page.
TEST(PageFileTest, LoneLineFeedsPassThroughTheBoxAsLineBreaksWithinTheirLine) {
    struct Case {
        QString page, box, raw;
    };
    // The second case has a break at the very start and an empty paragraph, so no break may be
    // dropped or merged. The third keeps a no-break space from turning into a plain one.
    const Case cases[] = {
        {QStringLiteral("a\nb\nc\r\n"), QStringLiteral("a\u2028b\u2028c\r\n"), QStringLiteral("a\u2028b\u2028c\u2029")},
        {QStringLiteral("\nx\r\n\r\n"), QStringLiteral("\u2028x\r\n\r\n"), QStringLiteral("\u2028x\u2029\u2029")},
        {QStringLiteral("<P>\u00A0</P>"), QStringLiteral("<P>\u00A0</P>"), QStringLiteral("<P>\u00A0</P>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageFile::ToBox(c.page), c.box);
        EXPECT_EQ(PageFile::FromBox(c.raw), c.page);
    }
}

TEST(WebEngineSandboxTest, IsSwitchedOffForTheSuperuserOnly) {
    // The variable belongs to the whole process, so its value is put aside and cleared first;
    // otherwise a setting from outside could pass for the work of prepareSandbox. It is put back
    // at the end for the tests that follow.
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    webengine::prepareSandbox();
    // The expectation is tied to the effective user id, so the test holds both for root, where the
    // variable must be set, and for an ordinary user, where it must stay unset.
    EXPECT_EQ(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), geteuid() == 0);
    // A null array means the variable was not set before, and it is then removed again rather than
    // left behind with an empty value.
    if (saved.isNull()) qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    else qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
}

// ---- The editor window ------------------------------------------------------------

class HtmlEditorTest : public HtmlWorkspaceTest {
protected:
    // Goes through the main window's menu handler, as a user would, and lets pending events run
    // before looking for the editor. The result is null if no editor opened, so tests that are
    // about opening check it first.
    frmEditor* openEditor() {
        main->mnuhtml_Click();
        processEvents();
        return frmEditor::current();
    }
    QString pagePath(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Holds only while the program folder is the fixture's folder; the test for a preview that
    // cannot be written points the program folder elsewhere.
    QString previewPath() const { return dir.filePath(QStringLiteral("preview.html")); }
};

TEST_F(HtmlEditorTest, OpeningShowsTheTemplateAndHidesTheMainWindowKeepingItsDocuments) {
    // The document is given text before the editor opens, so the checks can tell a main window
    // that was hidden from one that was closed and built again.
    text(1)->setText(QStringLiteral("my letter"));
    ASSERT_TRUE(main->isVisible());

    frmEditor* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isMaximized());
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Quillmere - HTML Editor"));
    EXPECT_EQ(editor->RichTextBox1->Text(), kTemplate);
    EXPECT_FALSE(main->isVisible());
    ASSERT_NE(doc(1), nullptr);
    EXPECT_EQ(text(1)->Text(), QStringLiteral("my letter"));

    editor->exit_Click();
    processEvents();
    EXPECT_EQ(frmEditor::current(), nullptr);
    EXPECT_TRUE(main->isVisible());
    ASSERT_NE(doc(1), nullptr);
    EXPECT_TRUE(doc(1)->isVisible());
    EXPECT_EQ(text(1)->Text(), QStringLiteral("my letter"));
}

TEST_F(HtmlEditorTest, ReopeningStartsAgainFromTheTemplateWithAFreshDialog) {
    frmEditor* editor = openEditor();
    // The answer is queued ahead of the click because open_Click asks for it while it runs. The
    // same order holds for each scripted dialog below.
    dialogs->answerOpen(pagePath("a.html"));
    writeBytes(pagePath("a.html"), "<P>a</P>");
    editor->open_Click();
    // Now both the box and the dialog carry something from this session, a typed text and a chosen
    // file name. Neither may show up in the next editor.
    editor->RichTextBox1->setText(QStringLiteral("typed"));
    editor->exit_Click();
    processEvents();

    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->RichTextBox1->Text(), kTemplate);
    EXPECT_TRUE(editor->CommonDialog1.FileName.isEmpty());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(HtmlEditorTest, NewPutsTheTemplateBackWithoutAQuestion) {
    frmEditor* editor = openEditor();
    editor->mnunew_Click();
    EXPECT_EQ(editor->RichTextBox1->Text(), kTemplate);
    // The box now differs from the template, so the second New really discards a draft. The empty
    // call list below shows that this happens without any dialog.
    editor->RichTextBox1->setText(QStringLiteral("<P>draft</P>"));
    editor->mnunew_Click();
    EXPECT_EQ(editor->RichTextBox1->Text(), kTemplate);
    EXPECT_TRUE(dialogs->calls().empty());
}

TEST_F(HtmlEditorTest, OpenLoadsThePageThroughTheEditorsOwnDialog) {
    frmEditor* editor = openEditor();
    // The file has no line end after its last tag, so the text expected in the box is one CR LF
    // longer than the file.
    writeBytes(pagePath("one.html"), "<HTML>\r\n<BODY>caf\xE9</BODY>\r\n</HTML>");
    writeBytes(pagePath("empty.htm"), "");
    // A marker in the main window's dialog: if the editor shared that dialog, this name would be
    // offered first and then be overwritten by the chosen page.
    main->CommonDialog1.FileName = QStringLiteral("/elsewhere/doc.rtf");

    dialogs->answerOpen(pagePath("one.html"));
    editor->open_Click();
    EXPECT_EQ(editor->RichTextBox1->Text(), QStringLiteral("<HTML>\r\n<BODY>caf\u00E9</BODY>\r\n</HTML>\r\n"));

    // Opening an empty file must clear the page loaded just before it.
    dialogs->answerOpen(pagePath("empty.htm"));
    editor->open_Click();
    EXPECT_EQ(editor->RichTextBox1->Text(), QString());

    // Stops the test here on a wrong count, because the checks below index the first and second
    // call directly.
    ASSERT_EQ(dialogs->calls().size(), 2u);
    for (const auto& call : dialogs->calls()) {
        EXPECT_EQ(call.kind, ui::ScriptedDialogs::Kind::Open);
        EXPECT_EQ(call.file.filter, QStringLiteral("HTML Files (*.html)|*.html|HTM Files (*.htm)|*.htm"));
    }
    // Not the main window's dialog: it starts empty, then offers the last choice.
    EXPECT_TRUE(dialogs->calls()[0].file.initialName.isEmpty());
    EXPECT_EQ(dialogs->calls()[1].file.initialName, pagePath("one.html"));
    EXPECT_EQ(main->CommonDialog1.FileName, QStringLiteral("/elsewhere/doc.rtf"));
}

TEST_F(HtmlEditorTest, LoneLineFeedsAndTypedLineBreaksSurviveSaving) {
    frmEditor* editor = openEditor();
    writeBytes(pagePath("lf.html"), "<P>\none\ntwo</P>");
    dialogs->answerOpen(pagePath("lf.html"));
    editor->open_Click();
    // One line holding the LFs, then the CR LF the reader adds.
    EXPECT_EQ(editor->RichTextBox1->document()->blockCount(), 2);
    // pageText turns the breaks inside the line back into lone LFs, so the page equals what the
    // reader produced from the file.
    EXPECT_EQ(editor->pageText(), QStringLiteral("<P>\none\ntwo</P>\r\n"));

    dialogs->answerSave(pagePath("copy.html"));
    editor->save_Click();
    EXPECT_EQ(readBytes(pagePath("copy.html")), QByteArray("<P>\none\ntwo</P>\r\n"));

    // A no-break space stays one.
    writeBytes(pagePath("nbsp.html"), "<P>a\xA0" "b</P>");
    dialogs->answerOpen(pagePath("nbsp.html"));
    editor->open_Click();
    // Preview writes the page to a fixed file without a dialog, which makes it a short way to see
    // the bytes the editor would write.
    editor->mnuprev_Click();
    // The literal is split after \xA0 because the b that follows is itself a hex digit and would
    // be read as part of the escape.
    EXPECT_EQ(readBytes(previewPath()), QByteArray("<P>a\xA0" "b</P>\r\n"));

    // Shift+Enter breaks the line inside its paragraph; it is written as a line feed.
    editor->RichTextBox1->setText(QStringLiteral("ab"));
    // Puts the caret between the two letters, so the break typed below gives "a", LF, "b".
    editor->RichTextBox1->setSelStart(1);
    editor->activateWindow();
    // The previews above opened another window, which may have taken the activation. The key press
    // needs the editor active and the box focused, so both are waited for or checked first.
    ASSERT_TRUE(QTest::qWaitFor([editor] { return QApplication::activeWindow() == editor; }));
    editor->RichTextBox1->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor->RichTextBox1);
    keys::press(Qt::Key_Return, Qt::ShiftModifier);
    editor->mnuprev_Click();
    // No CR LF follows the b. The reader adds a missing last line end, but writing adds nothing to
    // the text in the box.
    EXPECT_EQ(readBytes(previewPath()), QByteArray("a\nb"));
}

TEST_F(HtmlEditorTest, OpenThatIsCancelledOrFailsKeepsThePage) {
    frmEditor* editor = openEditor();
    editor->RichTextBox1->setText(QStringLiteral("<P>mine</P>"));

    // No value stands for a cancelled dialog. That is not an error, so no message may follow,
    // unlike the missing file below, which brings exactly one message naming the path.
    dialogs->answerOpen(std::nullopt);
    editor->open_Click();
    EXPECT_EQ(editor->RichTextBox1->Text(), QStringLiteral("<P>mine</P>"));
    EXPECT_TRUE(dialogs->messages().empty());

    dialogs->answerOpen(pagePath("missing.html"));
    dialogs->answerMessage(ui::Answer::OK);
    editor->open_Click();
    EXPECT_EQ(editor->RichTextBox1->Text(), QStringLiteral("<P>mine</P>"));
    const auto messages = dialogs->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].message.text.contains(QStringLiteral("could not be opened")));
    EXPECT_TRUE(messages[0].message.text.contains(pagePath("missing.html")));
    EXPECT_EQ(dialogs->unexpected(), 0);
    EXPECT_TRUE(editor->isVisible());
}

TEST_F(HtmlEditorTest, SaveReplacesTheChosenFileAndAsksEveryTime) {
    frmEditor* editor = openEditor();
    // The old file is longer than the page saved over it, so any leftover bytes would show in the
    // comparison.
    writeBytes(pagePath("old.html"), QByteArray(300, 'x'));
    editor->RichTextBox1->setText(QStringLiteral("<P>caf\u00E9</P>\r\n"));

    dialogs->answerSave(pagePath("old.html"));
    editor->save_Click();
    EXPECT_EQ(readBytes(pagePath("old.html")), QByteArray("<P>caf\xE9</P>\r\n"));
    EXPECT_TRUE(dialogs->messages().empty());

    editor->RichTextBox1->setText(QStringLiteral("<P>two</P>"));
    // The second save still asks although a file was already chosen, and cancelling it must leave
    // the first version on disk. The earlier choice only serves as the name offered.
    dialogs->answerSave(std::nullopt);
    editor->save_Click();
    EXPECT_EQ(readBytes(pagePath("old.html")), QByteArray("<P>caf\xE9</P>\r\n"));

    ASSERT_EQ(dialogs->calls().size(), 2u);
    EXPECT_EQ(dialogs->calls()[1].kind, ui::ScriptedDialogs::Kind::Save);
    EXPECT_EQ(dialogs->calls()[1].file.filter, PageFile::PageFilter());
    EXPECT_EQ(dialogs->calls()[1].file.initialName, pagePath("old.html"));
}

TEST_F(HtmlEditorTest, SaveThatFailsSaysSoAndKeepsTheFile) {
    frmEditor* editor = openEditor();
    writeBytes(pagePath("locked.html"), "old");
    // Without a write bit the save fails. Then the old bytes must remain, one message must appear
    // and the page must still be in the box for another try.
    QFile::setPermissions(pagePath("locked.html"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    dialogs->answerSave(pagePath("locked.html"));
    dialogs->answerMessage(ui::Answer::OK);
    editor->save_Click();
    EXPECT_EQ(readBytes(pagePath("locked.html")), QByteArray("old"));
    const auto messages = dialogs->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].message.text.contains(QStringLiteral("could not be saved")));
    EXPECT_EQ(editor->RichTextBox1->Text(), kTemplate);
}

TEST_F(HtmlEditorTest, PreviewWritesThePreviewFileAndReusesItsWindow) {
    frmEditor* editor = openEditor();
    editor->RichTextBox1->setText(QStringLiteral("<TITLE>One</TITLE>"));
    editor->mnuprev_Click();
    Browser* view = Browser::current();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(readBytes(previewPath()), QByteArray("<TITLE>One</TITLE>"));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Quillmere - HTML View"));
    // The requested URL is checked, not the loaded one, so the test need not wait for the page to
    // finish loading.
    EXPECT_EQ(view->Web->page()->requestedUrl(), QUrl::fromLocalFile(previewPath()));

    editor->RichTextBox1->setText(QStringLiteral("<TITLE>Two</TITLE>"));
    editor->mnuprev_Click();
    EXPECT_EQ(Browser::current(), view);
    // Both previews use the same path and hence the same URL, so it is the file's content that
    // tells the second from the first.
    EXPECT_EQ(readBytes(previewPath()), QByteArray("<TITLE>Two</TITLE>"));
    EXPECT_EQ(view->Web->page()->requestedUrl(), QUrl::fromLocalFile(previewPath()));
    EXPECT_TRUE(dialogs->calls().empty());
}

TEST_F(HtmlEditorTest, PreviewThatCannotWriteShowsNoPreview) {
    frmEditor* editor = openEditor();
    // The preview file would now go into a folder that does not exist. The write comes before the
    // window, so its failure must end in one message and no Browser at all.
    ui::setProgramFolder(dir.filePath(QStringLiteral("no/such/folder")));
    dialogs->answerMessage(ui::Answer::OK);
    editor->mnuprev_Click();
    EXPECT_EQ(Browser::current(), nullptr);
    const auto messages = dialogs->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].message.text.contains(QStringLiteral("preview file could not be written")));
    EXPECT_TRUE(editor->isVisible());
}

// The preview window does not belong to the editor's lifetime: after the editor closes, the same
// Browser object is still current and visible beside the restored main window.
TEST_F(HtmlEditorTest, ClosingTheEditorLeavesThePreviewOpen) {
    frmEditor* editor = openEditor();
    editor->mnuprev_Click();
    Browser* view = Browser::current();
    ASSERT_NE(view, nullptr);
    editor->exit_Click();
    processEvents();
    EXPECT_EQ(Browser::current(), view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(HtmlEditorTest, EveryWayOutClosesTheEditorAndBringsTheMainWindowBack) {
    // The toolbar and menu entries are triggered as actions instead of calling exit_Click, so
    // their connections are tested too. The third way skips them and closes the window directly.
    const std::pair<const char*, std::function<void(frmEditor*)>> ways[] = {
        {"toolbar Close", [](frmEditor* e) { e->button(QStringLiteral("Close"))->trigger(); }},
        {"File > Exit", [](frmEditor* e) { e->item(QStringLiteral("exit"))->trigger(); }},
        {"the close box", [](frmEditor* e) { e->close(); }},
    };
    for (const auto& [name, way] : ways) {
        frmEditor* editor = openEditor();
        ASSERT_NE(editor, nullptr) << name;
        // Each round needs the main window hidden again, or its return at the end of the round
        // would prove nothing.
        ASSERT_FALSE(main->isVisible()) << name;
        // A QPointer turns null when its object is destroyed, so the check below tells a deleted
        // editor from one that is merely hidden, without touching a dead pointer.
        QPointer<frmEditor> watch(editor);
        way(editor);
        processEvents();
        EXPECT_TRUE(watch.isNull()) << name;
        EXPECT_EQ(frmEditor::current(), nullptr) << name;
        EXPECT_TRUE(main->isVisible()) << name;
    }
}

TEST_F(HtmlEditorTest, MainToolbarWebButtonOpensTheEditor) {
    main->button(QStringLiteral("Web"))->trigger();
    processEvents();
    ASSERT_NE(frmEditor::current(), nullptr);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(HtmlEditorTest, HelpAboutShowsTheAboutBoxModallyAndTheEditorWaits) {
    frmEditor* editor = openEditor();
    bool shown = false, mainHidden = false;
    // Triggering About does not return until the modal box closes, so the checks are queued
    // beforehand and run inside the box's own event loop. They only record what they see and then
    // close the box, which lets trigger() return. If no Form4 is modal, both flags stay false and
    // the test fails below.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<Form4*>(QApplication::activeModalWidget());
        if (!box) return;
        shown = true;
        mainHidden = !main->isVisible();
        box->close();
    });
    editor->item(QStringLiteral("about"))->trigger();
    EXPECT_TRUE(shown) << "no modal About box";
    EXPECT_TRUE(mainHidden);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Closing the box must lead back to the same editor, with the main window still hidden.
    EXPECT_EQ(frmEditor::current(), editor);
    EXPECT_FALSE(main->isVisible());
}

TEST_F(HtmlEditorTest, MenusAndToolbarAreAsDesigned) {
    frmEditor* editor = openEditor();
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    // The entries stand in menu order. One with an empty caption is a separator, for which only
    // the object name is checked. Exit has no shortcut, so its empty text is compared like the
    // others.
    const Item file[] = {{"mnunew", "New", "Ctrl+N"},  {"open", "&Open", "Ctrl+O"}, {"save", "&Save", "Ctrl+G"},
                         {"line", "", ""},             {"mnuprev", "&Preview", "F5"}, {"menu", "", ""},
                         {"exit", "&Exit", ""}};
    const QList<QAction*> bar = editor->menuBar()->actions();
    // The sizes are asserted before any indexing, here and for the lists below, so a missing entry
    // ends the test instead of reading past the list.
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("&Help"));
    const QList<QAction*> fileItems = editor->menu(QStringLiteral("file"))->actions();
    ASSERT_EQ(fileItems.size(), qsizetype(std::size(file)));
    for (size_t i = 0; i < std::size(file); ++i) {
        QAction* a = fileItems[qsizetype(i)];
        EXPECT_EQ(a->objectName(), QString::fromLatin1(file[i].name));
        EXPECT_EQ(a->isSeparator(), *file[i].caption == 0) << file[i].name;
        if (a->isSeparator()) continue;
        EXPECT_EQ(a->text(), QString::fromLatin1(file[i].caption)) << file[i].name;
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(file[i].shortcut)) << file[i].name;
    }
    const QList<QAction*> helpItems = editor->menu(QStringLiteral("help"))->actions();
    ASSERT_EQ(helpItems.size(), 1);
    EXPECT_EQ(helpItems[0]->objectName(), QStringLiteral("about"));
    EXPECT_EQ(helpItems[0]->text(), QStringLiteral("&About"));

    // Each pair is a button's key and its tooltip. They differ for one button: its key is Close
    // but its tip says Exit. An empty key marks a separator.
    const std::pair<const char*, const char*> keys[] = {
        {"New", "New"}, {"Open", "Open"}, {"Save", "Save"}, {"", ""}, {"Close", "Exit"}, {"", ""}, {"Preview", "Preview"}};
    const QList<QAction*> buttons = editor->Toolbar1->actions();
    ASSERT_EQ(buttons.size(), qsizetype(std::size(keys)));
    for (size_t i = 0; i < std::size(keys); ++i) {
        QAction* b = buttons[qsizetype(i)];
        EXPECT_EQ(b->isSeparator(), *keys[i].first == 0) << i;
        if (b->isSeparator()) continue;
        EXPECT_EQ(b->objectName(), QString::fromLatin1(keys[i].first));
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(keys[i].second));
        // The buttons show an icon only, so the tooltip is the one place where their wording
        // appears.
        EXPECT_TRUE(b->text().isEmpty()) << keys[i].first;
        EXPECT_FALSE(b->icon().isNull()) << keys[i].first;
    }
}

TEST_F(HtmlEditorTest, ToolbarDispatchesByExactKey) {
    frmEditor* editor = openEditor();
    writeBytes(pagePath("p.html"), "<P>p</P>");

    // The steps build on each other: New replaces the x, Open loads p.html, and Save and Preview
    // then write that page, each to its own file.
    editor->RichTextBox1->setText(QStringLiteral("x"));
    editor->Toolbar1_ButtonClick(QStringLiteral("New"));
    EXPECT_EQ(editor->RichTextBox1->Text(), kTemplate);

    dialogs->answerOpen(pagePath("p.html"));
    editor->Toolbar1_ButtonClick(QStringLiteral("Open"));
    EXPECT_EQ(editor->RichTextBox1->Text(), QStringLiteral("<P>p</P>\r\n"));

    dialogs->answerSave(pagePath("q.html"));
    editor->Toolbar1_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(readBytes(pagePath("q.html")), QByteArray("<P>p</P>\r\n"));

    editor->Toolbar1_ButtonClick(QStringLiteral("Preview"));
    EXPECT_NE(Browser::current(), nullptr);
    EXPECT_EQ(readBytes(previewPath()), QByteArray("<P>p</P>\r\n"));

    // Keys match exactly: another case, another language, a key of the main toolbar or a trailing
    // space does nothing, so the page stays and the editor remains open.
    for (const char* other : {"new", "Nuevo", "Web", "Close "}) {
        editor->Toolbar1_ButtonClick(QString::fromLatin1(other));
        EXPECT_EQ(editor->RichTextBox1->Text(), QStringLiteral("<P>p</P>\r\n")) << other;
        EXPECT_EQ(frmEditor::current(), editor) << other;
    }
    // The two calls are the Open and the Save above. New, Preview and the unknown keys asked
    // nothing.
    EXPECT_EQ(dialogs->calls().size(), 2u);

    // Close comes last because the editor is gone afterwards.
    editor->Toolbar1_ButtonClick(QStringLiteral("Close"));
    processEvents();
    EXPECT_EQ(frmEditor::current(), nullptr);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(HtmlEditorTest, ShortcutKeysReachTheEditorsCommandsFromTheBox) {
    frmEditor* editor = openEditor();
    QApplication::setActiveWindow(editor);
    // Shortcuts reach only an active window, so where the platform will not activate one the test
    // is skipped rather than failed.
    if (!QTest::qWaitForWindowActive(editor)) GTEST_SKIP() << "the editor cannot be activated here";
    ui::RichTextBox* box = editor->RichTextBox1;
    box->setFocus();
    writeBytes(pagePath("k.html"), "<P>k</P>");

    box->setText(QStringLiteral("x"));
    // The keys must start from the box, since the point is that it does not swallow the shortcuts
    // before the editor's menu sees them.
    ASSERT_EQ(QApplication::focusWidget(), box);
    keys::press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), kTemplate);

    dialogs->answerOpen(pagePath("k.html"));
    keys::press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(box->Text(), QStringLiteral("<P>k</P>\r\n"));

    dialogs->answerSave(pagePath("saved.html"));
    keys::press(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(readBytes(pagePath("saved.html")), QByteArray("<P>k</P>\r\n"));

    keys::press(Qt::Key_F5);
    EXPECT_NE(Browser::current(), nullptr);
    EXPECT_EQ(readBytes(previewPath()), QByteArray("<P>k</P>\r\n"));

    // With no Edit menu here, the box's own editing keys work.
    editor->activateWindow();
    // F5 opened the preview window, so the editor has to be made active and the box focused again
    // before more keys are sent.
    QApplication::setActiveWindow(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    keys::press(Qt::Key_A, Qt::ControlModifier);
    // The text is "<P>k</P>" plus CR LF, 10 characters, so the selection length must count a line
    // end as two characters to agree.
    EXPECT_EQ(box->SelLength(), box->Text().size());
    EXPECT_EQ(dialogs->unexpected(), 0);
}

// The box keeps a margin of 105 twips at the right and starts 360 twips down, below the toolbar
// strip. The 405 twips taken from the height cover that offset and leave 45 below. At 96 dpi, 15
// twips to a pixel, that makes 7 pixels off the width and 27 off the height.
TEST_F(HtmlEditorTest, BoxFitsTheWindowExceptWhenMinimised) {
    frmEditor* editor = openEditor();
    // The editor opens maximised, so it is brought back to normal before a size of its own is
    // given.
    editor->showNormal();
    editor->resize(600, 500);
    processEvents();
    QWidget* client = editor->centralWidget();
    ui::RichTextBox* box = editor->RichTextBox1;
    const int right = ui::twipsToPixelsX(105), bottom = ui::twipsToPixelsY(405);
    EXPECT_EQ(box->width(), client->width() - right);
    EXPECT_EQ(box->height(), client->height() - bottom);
    EXPECT_EQ(box->x(), 0);
    EXPECT_EQ(box->y(), ui::twipsToPixelsY(360));
    EXPECT_EQ(editor->CoolBar1->width(), client->width());

    // The client area is changed while the window is minimised, so a refit would show as a new
    // size. Form_Resize is called directly, without relying on a resize event arriving.
    const QSize fitted = box->size();
    editor->showMinimized();
    client->resize(300, 200);
    editor->Form_Resize();
    EXPECT_EQ(box->size(), fitted);

    // Smaller than the margins: the box shrinks to nothing, never below.
    editor->showNormal();
    // At 96 dpi the formula would give 4 - 7 = -3 by 10 - 27 = -17, so both values have to be held
    // at 0.
    client->resize(4, 10);
    editor->Form_Resize();
    EXPECT_EQ(box->size(), QSize(0, 0));
}

TEST_F(HtmlEditorTest, PreviewControlFitsItsWindow) {
    frmEditor* editor = openEditor();
    editor->mnuprev_Click();
    Browser* view = Browser::current();
    ASSERT_NE(view, nullptr);
    view->showNormal();
    view->resize(500, 400);
    processEvents();
    EXPECT_EQ(view->Web->height(), 400 - ui::twipsToPixelsY(150));
    // The 20 twips come off before the conversion back to pixels. At 96 dpi, 500 pixels are 7500
    // twips, and 7480 twips are not a whole number of pixels, so the test uses the same conversion
    // and gets the same rounding.
    EXPECT_EQ(view->Web->width(), ui::twipsToPixelsX(ui::pixelsToTwipsX(500) - 20));
    EXPECT_EQ(view->Web->pos(), QPoint(0, 0));
}

}  // namespace
