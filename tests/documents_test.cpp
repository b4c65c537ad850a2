// The document table, the document window and the commands over open documents.
#include <QFile>
#include <QFontDatabase>
#include <QMdiArea>
#include <QRawFont>
#include <QTest>

#include "support/keys.h"
#include "support/workspace_fixture.h"

using namespace Module1;
using ui::Answer;

namespace {

const char* kQuestion = "This document has been changed. Do you wish to save?";

// The tests read and set the tables of Module1 directly, by slot number from 1 to 30. Answers to
// dialogs are queued before the action that asks, and are used up in that order. A closed window
// goes away only when events are processed, so processEvents() stands between closing a document
// and checking its slot or the number of windows.
class DocumentsTest : public WorkspaceTest {
protected:
    // Opens documents until slot `last` is taken.
    void openUpTo(int last) {
        while (!inUse[size_t(last)]) main->mnunew_Click();
    }
    // As the user does: into the document's window, made active, then the keys.
    void type(int slot, const QString& typed) {
        // The order matters: the main window becomes active, then the document inside it, then its
        // text box takes the focus. Keys sent earlier could end up in another document. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == main.get(); }));
        main->mdiArea()->setActiveSubWindow(doc(slot));
        text(slot)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), text(slot));
        keys::type(typed);
    }
    int openCount() const { return int(main->mdiArea()->subWindowList().size()); }
    // A file that cannot be opened gives the same empty result as an empty file, so compare with
    // bytes that are not empty.
    QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A file that cannot be written any more.
    QString readOnlyFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The permission is taken away only after the content is written and the file closed. On
        // Unix it does not bind the root user, so tests that rely on a failing save need an
        // ordinary account.
        QFile::setPermissions(path, QFile::ReadOwner);
        return path;
    }
};

TEST_F(DocumentsTest, LoadOpensDocumentOneAndSetsUpPanelsAndLists) {
    ASSERT_EQ(openCount(), 1);
    ASSERT_TRUE(doc(1));
    EXPECT_EQ(doc(1)->Caption(), "Document 1");
    EXPECT_EQ(doc(1)->Tag, "1");
    EXPECT_EQ(activeSlot(), 1);

    ui::StatusBar* bar = main->StatusBar1;
    ASSERT_EQ(bar->panelCount(), 4);
    const double widths[] = {3500, 900, 900, 7000};
    // Panels count from 1 and the array from 0.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(bar->panelWidth(i), widths[i - 1]) << i;
    EXPECT_EQ(bar->panelText(1), "Welcome to Quillmere.");
    for (int i = 2; i <= 4; ++i) EXPECT_TRUE(bar->panelText(i).isEmpty()) << i;

    // Sizes run from 5 to 72, which makes 72 - 5 + 1 = 68 entries. Entry i holds i + 5, so index 5
    // is size 10; each text begins with a blank, which a search by text has to include.
    ASSERT_EQ(main->list2->count(), 68);
    EXPECT_EQ(main->list2->itemText(0), " 5");
    EXPECT_EQ(main->list2->itemText(67), " 72");
    EXPECT_EQ(main->list2->currentIndex(), 5);
    EXPECT_EQ(main->list2->currentText(), " 10");

    const QStringList families = ui::screenFonts();
    ASSERT_EQ(main->list1->count(), families.size());
    for (int i = 0; i < families.size(); ++i) EXPECT_EQ(main->list1->itemText(i), families[i]);
    for (const char* standIn : {"Monospace", "Sans Serif", "Serif"}) EXPECT_EQ(main->list1->findText(standIn), -1);
    // Arial is chosen only where it is installed; elsewhere the list shows no choice, although the
    // document still names Arial as its font.
    if (families.contains("Arial")) EXPECT_EQ(main->list1->currentText(), "Arial");
    else EXPECT_EQ(main->list1->currentIndex(), -1);

    // The first document types Arial at 10 points.
    EXPECT_EQ(text(1)->SelFontName().value_or(""), "Arial");
    EXPECT_DOUBLE_EQ(text(1)->SelFontSize().value_or(0), 10.0);
    // Reading the font at the caret of an empty document is not enough: a typed character shows
    // that the font is really used for new text.
    type(1, "x");
    text(1)->select(0, 1);
    EXPECT_DOUBLE_EQ(text(1)->SelFontSize().value_or(0), 10.0);
    EXPECT_EQ(text(1)->SelFontName().value_or(""), "Arial");
}

TEST_F(DocumentsTest, FirstChangeMarksTheDocumentOnce) {
    type(1, "a");
    EXPECT_TRUE(modified[1]);
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    type(1, "bc");
    // Only the step from unmodified to modified touches the caption, so more typing must not add a
    // second star.
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
}

TEST_F(DocumentsTest, SuppressChangeSwallowsExactlyOneNotification) {
    suppressChange = true;
    text(1)->setText("loaded");
    EXPECT_FALSE(modified[1]);
    // The change handler clears the flag itself. Whoever sets it must cause one notification
    // afterwards, or the flag stays set and hides the next real change.
    EXPECT_FALSE(suppressChange);
    EXPECT_EQ(doc(1)->Caption(), "Document 1");
    // An assignment that changes nothing still notifies once.
    suppressChange = true;
    text(1)->setText("loaded");
    // If an assignment of equal text did not notify, the flag would still be set here, and the "x"
    // typed next would go unmarked.
    EXPECT_FALSE(suppressChange);
    type(1, "x");
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
}

TEST_F(DocumentsTest, ThirtyDocumentsAtMost) {
    openUpTo(30);
    ASSERT_EQ(openCount(), 30);
    EXPECT_EQ(doc(12)->Tag, "12");
    EXPECT_EQ(doc(12)->Caption(), "Document 12");
    EXPECT_TRUE(dialogs->messages().empty());

    dialogs->answerMessage(Answer::OK);
    main->mnunew_Click();
    EXPECT_EQ(openCount(), 30);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const auto& m = dialogs->messages()[0].message;
    // The New command writes "documents" with a small letter, while ActiveDocumentIndex() shows
    // the sentence with "Documents". The two texts are checked separately.
    EXPECT_EQ(m.text, "You are only allowed 30 documents opened at one time.");
    EXPECT_EQ(m.title, "Quillmere");
    EXPECT_EQ(m.buttons, ui::Buttons::OK);
    EXPECT_EQ(m.icon, ui::Icon::None);
    EXPECT_EQ(newSlot, -1);
}

TEST_F(DocumentsTest, ActiveDocumentIndexWithAFullTableAndNoActiveWindowGivesNoDocument) {
    openUpTo(30);
    main->mdiArea()->setActiveSubWindow(nullptr);
    if (main->mdiArea()->currentSubWindow()) GTEST_SKIP() << "the MDI area keeps a current window";
    dialogs->answerMessage(Answer::OK);
    // Callers have to test for this value before they use the result as an index, since no slot
    // stands behind it.
    EXPECT_EQ(ActiveDocumentIndex(), kNoDocument);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].message.text, "You are only allowed 30 Documents opened at one time.");
    EXPECT_EQ(openCount(), 30);
}

TEST_F(DocumentsTest, ActiveDocumentIndexOpensADocumentWhenNoneIsOpen) {
    main->mnuClose_Click();
    processEvents();
    ASSERT_EQ(openCount(), 0);
    EXPECT_EQ(ActiveDocumentIndex(), 1);
    EXPECT_EQ(openCount(), 1);
    EXPECT_EQ(doc(1)->Caption(), "Document 1");
}

TEST_F(DocumentsTest, ASlotIsReusedAndStartsClean) {
    openUpTo(3);
    type(2, "changed");
    // These leftovers are there to be found: if closing or reopening did not clear the slot, the
    // new document would take over the old name, path or snapshot.
    fileTitle[2] = "old.txt";
    filePath[2] = dir.filePath("old.txt");
    undoText[2] = "snapshot";
    dialogs->answerMessage(Answer::No);
    doc(2)->close();
    processEvents();
    EXPECT_FALSE(inUse[2]);
    EXPECT_FALSE(doc(2));

    main->mnunew_Click();
    ASSERT_TRUE(doc(2));
    EXPECT_EQ(doc(2)->Tag, "2");
    EXPECT_EQ(doc(2)->Caption(), "Document 2");
    EXPECT_EQ(activeSlot(), 2);
    EXPECT_FALSE(modified[2]);
    EXPECT_TRUE(fileTitle[2].isEmpty());
    EXPECT_TRUE(filePath[2].isEmpty());
    EXPECT_TRUE(undoText[2].isEmpty());
    // Closing it untouched asks nothing.
    doc(2)->close();
    processEvents();
    // The one message is the question about the changed document from before; the new document in
    // the same slot added none.
    EXPECT_EQ(dialogs->messages().size(), 1u);
}

TEST_F(DocumentsTest, CloseQuestionCancelKeepsTheWindowAndItsSlot) {
    type(1, "text");
    dialogs->answerMessage(Answer::Cancel);
    main->mnuClose_Click();
    processEvents();
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const auto& m = dialogs->messages()[0].message;
    EXPECT_EQ(m.text, kQuestion);
    EXPECT_EQ(m.title, "Quillmere");
    EXPECT_EQ(m.buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.defaultButton, 1);
    ASSERT_TRUE(doc(1));
    EXPECT_TRUE(inUse[1]);
    EXPECT_TRUE(modified[1]);
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    // The new document goes to slot 2, which shows that slot 1 was never given up.
    main->mnunew_Click();
    EXPECT_TRUE(doc(2));
}

TEST_F(DocumentsTest, CloseQuestionYesSavesThePlainTextToTheDocumentsOwnFile) {
    const QString own = dir.filePath("own.txt");
    openUpTo(2);
    fileTitle[1] = "own.txt";
    filePath[1] = own;
    text(1)->setText(QString::fromUtf8("caf\u00e9\r\nline"));
    // The shared dialog object may still hold a name from another document. The path stored for
    // the slot has to win, or the text would land in the wrong file.
    main->CommonDialog1.FileName = dir.filePath("chosen-later.txt");
    dialogs->answerMessage(Answer::Yes);
    doc(1)->close();
    processEvents();
    EXPECT_FALSE(doc(1));
    // The text is written in the Windows code page, where "é" is the single byte E9. The ten bytes
    // compared are 3 + 1 + 2 + 4.
    EXPECT_EQ(fileBytes(own).left(10), QByteArray("caf\xe9\r\nline"));
    EXPECT_FALSE(QFile::exists(dir.filePath("chosen-later.txt")));
    EXPECT_EQ(dialogs->calls().size(), 1u);  // no save dialog
}

TEST_F(DocumentsTest, CloseQuestionYesWithoutAFileAsksForAName) {
    type(1, "hello");
    const QString chosen = dir.filePath("chosen.txt");
    dialogs->answerMessage(Answer::Yes);
    dialogs->answerSave(chosen);
    doc(1)->close();
    processEvents();
    // Call 0 is the question and call 1 the save dialog.
    ASSERT_EQ(dialogs->calls().size(), 2u);
    const auto& save = dialogs->calls()[1];
    EXPECT_EQ(save.kind, ui::ScriptedDialogs::Kind::Save);
    EXPECT_EQ(save.file.filter, DocumentFilter());
    EXPECT_EQ(save.file.flags, 4);
    EXPECT_TRUE(fileBytes(chosen).startsWith("hello"));
    EXPECT_FALSE(doc(1));
    EXPECT_TRUE(fileTitle[1].isEmpty());  // the name is not stored
}

TEST_F(DocumentsTest, CloseQuestionYesThenCancelledDialogStillCloses) {
    type(1, "hello");
    dialogs->answerMessage(Answer::Yes);
    // An empty optional stands for a cancelled dialog. Unlike Cancel in the question itself, it
    // does not stop the closing: the window goes, and its text is written nowhere.
    dialogs->answerSave(std::nullopt);
    doc(1)->close();
    processEvents();
    EXPECT_FALSE(doc(1));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DocumentsTest, AFailedSaveOnClosingSaysSoAndKeepsTheWindowWithItsText) {
    // Slot 1's own file became read-only; slot 2 has no file and the name chosen for it is a folder.
    const QString ro = readOnlyFile("ro.txt", "old");
    openUpTo(2);
    fileTitle[1] = "ro.txt";
    filePath[1] = ro;
    type(1, "new");
    type(2, "other");
    const struct {
        int slot;
        QString target, text;
    } cases[] = {{1, ro, "new"}, {2, dir.path(), "other"}};
    // Both ways to a failed save end alike: the error names the target, and the window, its slot,
    // its modified flag and its text all stay, so the user can try again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        dialogs->clear();
        dialogs->answerMessage(Answer::Yes);
        // Only slot 2 asks for a name, and that answer must stand between the Yes and the OK for
        // the error message.
        if (c.slot == 2) dialogs->answerSave(c.target);
        dialogs->answerMessage(Answer::OK);
        doc(c.slot)->close();
        processEvents();
        EXPECT_TRUE(dialogs->allAnswered());
        ASSERT_EQ(dialogs->messages().size(), 2u);
        const auto& m = dialogs->messages()[1].message;
        EXPECT_TRUE(m.text.contains(c.target)) << m.text.toStdString();
        EXPECT_EQ(m.buttons, ui::Buttons::OK);
        EXPECT_EQ(m.icon, ui::Icon::Exclamation);
        ASSERT_TRUE(doc(c.slot));
        EXPECT_TRUE(doc(c.slot)->isVisible());
        EXPECT_TRUE(inUse[size_t(c.slot)]);
        EXPECT_TRUE(modified[size_t(c.slot)]);
        EXPECT_EQ(text(c.slot)->Text(), c.text);
    }
    EXPECT_EQ(fileBytes(ro), QByteArray("old"));
    EXPECT_EQ(openCount(), 2);
}

TEST_F(DocumentsTest, CloseAllAsksEachModifiedDocumentInSlotOrder) {
    openUpTo(3);
    for (int s = 1; s <= 3; ++s) {
        text(s)->setText(QString("document %1").arg(s));
        ASSERT_TRUE(modified[size_t(s)]);
    }
    dialogs->answerMessage(Answer::No);
    // Cancel keeps document 2 only; the loop still goes on to document 3. Closing the main window
    // differs, as a Cancel ends it there.
    dialogs->answerMessage(Answer::Cancel);
    dialogs->answerMessage(Answer::No);
    main->mnuCloseAll_Click();
    processEvents();
    EXPECT_EQ(dialogs->messages().size(), 3u);
    EXPECT_TRUE(dialogs->allAnswered());
    EXPECT_FALSE(doc(1));
    ASSERT_TRUE(doc(2));
    EXPECT_EQ(text(2)->Text(), "document 2");
    EXPECT_FALSE(doc(3));
    EXPECT_EQ(openCount(), 1);
}

TEST_F(DocumentsTest, CloseWithNoDocumentOpensOneAndClosesItAtOnce) {
    main->mnuClose_Click();
    processEvents();
    ASSERT_EQ(openCount(), 0);
    // The command needs a document and so opens one, then closes it. Being unmodified it asks
    // nothing, and its slot is free again afterwards.
    main->mnuClose_Click();
    processEvents();
    EXPECT_EQ(openCount(), 0);
    EXPECT_TRUE(dialogs->calls().empty());
    EXPECT_FALSE(inUse[1]);
}

TEST_F(DocumentsTest, NextAndPreviousGoBySlotNumberAndWrapAround) {
    openUpTo(9);
    // Slots 2, 5 and 9 remain. Next from 5 gives 9, wraps to 2 and returns to 5; Previous from 5
    // gives 2 and wraps to 9. The gaps show that free slots are passed over.
    for (int s : {1, 3, 4, 6, 7, 8}) doc(s)->close();
    processEvents();
    ASSERT_EQ(openCount(), 3);
    main->mdiArea()->setActiveSubWindow(doc(5));

    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        main->mnuNextDoc_Click();
        seen.push_back(activeSlot());
    }
    EXPECT_EQ(seen, (std::vector<int>{9, 2, 5}));

    seen.clear();
    for (int i = 0; i < 2; ++i) {
        main->mnuPreviousDoc_Click();
        seen.push_back(activeSlot());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 9}));
}

TEST_F(DocumentsTest, NextAndPreviousWithOneDocumentDoNothing) {
    main->mnuNextDoc_Click();
    EXPECT_EQ(activeSlot(), 1);
    main->mnuPreviousDoc_Click();
    EXPECT_EQ(activeSlot(), 1);
    EXPECT_EQ(openCount(), 1);
}

TEST_F(DocumentsTest, MinimizeAllKeepsTheTextBoxSizes) {
    openUpTo(3);
    std::vector<QSize> sizes;
    // The sizes are kept from before, because minimizing shrinks the document window and the text
    // box must not follow it.
    for (int s = 1; s <= 3; ++s) sizes.push_back(text(s)->size());
    main->mnuMinimizeAll_Click();
    for (int s = 1; s <= 3; ++s) {
        EXPECT_TRUE(doc(s)->isMinimized()) << s << " state " << int(doc(s)->windowState());
        EXPECT_EQ(text(s)->size(), sizes[size_t(s - 1)]) << s;
    }
}

TEST_F(DocumentsTest, TheControlFillsTheDocumentWindow) {
    Form1* f = doc(1);
    f->showNormal();
    f->resize(400, 300);
    processEvents();
    const QWidget* client = f->widget();
    EXPECT_EQ(text(1)->geometry(), QRect(QPoint(0, 0), client->size()));
    // The 400 includes the window's frame, so the inside is narrower. The lower bound catches a
    // box that matches its parent only because both have collapsed.
    EXPECT_LT(client->width(), 400);
    EXPECT_GT(client->width(), 300);
}

TEST_F(DocumentsTest, ClosingTheMainWindowAsksEachDocumentAndStopsAtCancel) {
    openUpTo(3);
    for (int s = 1; s <= 3; ++s) text(s)->setText("x");
    dialogs->answerMessage(Answer::No);
    dialogs->answerMessage(Answer::Cancel);
    // Slot 1 is closed by its No before slot 2 answers Cancel, and it is not brought back. Slot 3
    // is never asked, hence two messages.
    EXPECT_FALSE(main->close());
    processEvents();
    EXPECT_EQ(programEnded, 0);
    EXPECT_FALSE(doc(1));
    EXPECT_TRUE(doc(2));
    EXPECT_TRUE(doc(3));
    EXPECT_EQ(dialogs->messages().size(), 2u);

    // Only slots 2 and 3 are left to ask, so two answers are enough for the second attempt.
    dialogs->answerMessage(Answer::No);
    dialogs->answerMessage(Answer::No);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(programEnded, 1);
}

TEST_F(DocumentsTest, AFailedSaveOnClosingStopsTheClosingOfTheMainWindow) {
    const QString ro = readOnlyFile("ro.txt", "old");
    openUpTo(2);
    fileTitle[1] = "ro.txt";
    filePath[1] = ro;
    for (int s = 1; s <= 2; ++s) text(s)->setText("x");
    dialogs->answerMessage(Answer::Yes);
    dialogs->answerMessage(Answer::OK);
    // A save that fails works like Cancel: the main window stays open, and document 1 keeps the
    // text that could not be written.
    EXPECT_FALSE(main->close());
    processEvents();
    EXPECT_EQ(programEnded, 0);
    EXPECT_TRUE(dialogs->allAnswered());
    EXPECT_EQ(dialogs->messages().size(), 2u);  // slot 2 is not asked
    ASSERT_TRUE(doc(1));
    EXPECT_EQ(text(1)->Text(), "x");
    EXPECT_TRUE(doc(2));
    EXPECT_EQ(fileBytes(ro), QByteArray("old"));
}

TEST(ScreenFontsTest, InstalledFamiliesOnlyInTheSystemsOrder) {
    const QStringList fonts = ui::screenFonts();
    // Each name is the family that its font file gives itself.
    for (const QString& f : fonts) EXPECT_EQ(QRawFont::fromFont(QFont(f)).familyName(), f);
    for (const char* standIn : {"Monospace", "Sans Serif", "Serif"}) EXPECT_FALSE(fonts.contains(standIn)) << standIn;
    // These families have to be installed on the machine that runs the test.
    for (const char* installed : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Liberation Mono"})
        EXPECT_TRUE(fonts.contains(installed)) << installed;
    const QStringList all = QFontDatabase::families();
    // Positions must rise strictly, which rules out both another order and duplicates. A name the
    // system does not list gives -1, which is not above the starting -1, so it fails even in first
    // place.
    qsizetype last = -1;
    for (const QString& f : fonts) {
        const qsizetype at = all.indexOf(f);
        EXPECT_GT(at, last) << f.toStdString();
        last = at;
    }
}

}  // namespace
