/*
 * Tests the texts offered by the date and time list and the commands that put one of them, or the
 * document's file name or path, into the text. Entries and Entry are called directly with a
 * moment, a locale and both separators, so those tests need no window. The fixture tests drive the
 * main window: prepare puts slot 1 into a known state, runDateDialog opens the modal dialog and
 * passes it to a callback, and the checks afterwards read text, caption, modified flag and undo
 * snapshot. The clock has to be set before the dialog opens, because the list is filled from it at
 * that point.
 */
#include "support/qt_printers.h"
#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "editing/date_time_dialog.h"
#include "support/keys.h"
#include "support/workspace_fixture.h"

// Readable QString values in failure messages.

using InsertDateTime::Entries;
using InsertDateTime::Entry;

namespace {

// The values keep the patterns apart: day 21 cannot pass for a month, hour 17 reads 05 on a
// twelve-hour clock, and second 9 shows whether a leading zero is written.
const QDateTime kEvening(QDate(2026, 12, 21), QTime(17, 45, 9));

// Decodes the literals as UTF-8, so expected texts may hold letters outside ASCII.
QStringList qs(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* s : items) out << QString::fromUtf8(s);
    return out;
}

}  // namespace

TEST(InsertDateTimeEntries, SeventeenEntriesInTheirOrderForAnAmericanSystem) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The result is a list indexed from 0, whereas Entry numbers the same texts from 1: Entry(9)
    // is element 8. Elements 6 and 7 come out alike here in the locale's month-first order
    // (12/21/26), while element 10 is day-first in any locale tested (21/12/26).
    EXPECT_EQ(Entries(kEvening, us, "/", ":"),
              qs({"5:45:09 PM", "17:45", "05:45 PM", "12/21/26 5:45:09 PM", "Monday, December 21, 2026", "21-Dec-26",
                  "12/21/26", "12/21/26", "21 - 12 - 2026", "21-12-26", "21/12/26", "21/12/2026", "21/12", "21",
                  "17-45-09", "17.45.09", "17-45"}));
}

TEST(InsertDateTimeEntries, NamedFormatsFollowTheLocaleAndPatternsOnlyTheSeparators) {
    const QLocale de(QLocale::German, QLocale::Germany);
    // With "." as date separator the day-first pattern gives 21.12.26, but the hyphens in 21-12-26
    // and in 21-Dez.-26 stay, as they are written into their patterns. The point after Dez belongs
    // to the locale's short month name.
    EXPECT_EQ(Entries(kEvening, de, ".", ":"),
              qs({"17:45:09", "17:45", "05:45 PM", "21.12.26 17:45:09", "Montag, 21. Dezember 2026", "21-Dez.-26",
                  "21.12.26", "21.12.26", "21 - 12 - 2026", "21-12-26", "21.12.26", "21.12.2026", "21.12", "21",
                  "17-45-09", "17.45.09", "17-45"}));
    // The long time never carries a time zone, even where the locale's pattern puts it in brackets.
    const QLocale es(QLocale::Spanish, QLocale::Spain);
    EXPECT_EQ(Entry(1, kEvening, es, "/", ":"), "17:45:09");
    // The afternoon mark is taken from the locale rather than spelled out, so the check does not
    // hang on the wording in Qt's locale data.
    EXPECT_EQ(Entry(3, kEvening, es, "/", ":"), "05:45 " + es.pmText());
}

TEST(InsertDateTimeEntries, AHyphenSeparatorAppearsWhereThePatternHasASlash) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Both separators differ from the characters in the patterns, so a text shows at once whether
    // a character was replaced or was literal.
    const QStringList e = Entries(kEvening, us, "-", ".");
    EXPECT_EQ(e[10], "21-12-26");
    EXPECT_EQ(e[11], "21-12-2026");
    EXPECT_EQ(e[12], "21-12");
    EXPECT_EQ(e[1], "17.45");  // the short time takes the time separator
    EXPECT_EQ(e[8], "21 - 12 - 2026");
    EXPECT_EQ(e[15], "17.45.09");  // a written point is no separator
}

TEST(InsertDateTimeEntries, TwoDigitFieldsAndTheTwelveHourClockAtItsEdges) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // One moment with the expected texts of elements 1, 2, 10 and 14, in that order.
    struct Case {
        QDateTime at;
        const char* shortTime;
        const char* mediumTime;
        const char* dayMonthYear;
        const char* hyphenTime;
    };
    // Midnight and noon are the turning points of the twelve-hour clock: 00:05 must read 12:05 AM
    // and 12:00 must read 12:00 PM, not 00. The other rows check zero padding, such as 1 February
    // 2003 giving 01/02/03, and the last minute of the day.
    const Case cases[] = {
        {QDateTime(QDate(2003, 2, 1), QTime(0, 5, 7)), "00:05", "12:05 AM", "01/02/03", "00-05-07"},
        {QDateTime(QDate(2000, 7, 9), QTime(9, 0, 0)), "09:00", "09:00 AM", "09/07/00", "09-00-00"},
        {QDateTime(QDate(1999, 10, 31), QTime(12, 0, 59)), "12:00", "12:00 PM", "31/10/99", "12-00-59"},
        {QDateTime(QDate(2010, 1, 1), QTime(23, 59, 1)), "23:59", "11:59 PM", "01/01/10", "23-59-01"},
    };
    for (const Case& c : cases) {
        const QStringList e = Entries(c.at, us, "/", ":");
        EXPECT_EQ(e[1], c.shortTime);
        EXPECT_EQ(e[2], c.mediumTime);
        EXPECT_EQ(e[10], c.dayMonthYear);
        EXPECT_EQ(e[14], c.hyphenTime);
    }
    // A year below 1000 is padded to four digits, so 987 becomes 0987.
    EXPECT_EQ(Entry(9, QDateTime(QDate(987, 3, 4), QTime(1, 2, 3)), us, "/", ":"), "04 - 03 - 0987");
}

namespace {

// Works on slot 1 of the workspace that WorkspaceTest sets up, and adds the means to run the modal
// dialog from a test.
class InsertTest : public WorkspaceTest {
protected:
    // The flag, the caption and the snapshot are set after the text, so whatever setText does to
    // them is overwritten. The marker "older snapshot" survives only if the command under test
    // stores no snapshot of its own.
    void prepare(const QString& content, int selStart, int selLength) {
        text(1)->setText(content);
        text(1)->select(selStart, selLength);
        Module1::modified[1] = false;
        doc(1)->setCaption("Document 1");
        Module1::undoText[1] = "older snapshot";
    }
    // Runs Insert > Time & Date; act sees the open dialog inside its modal loop.
    void runDateDialog(const std::function<void(form7*)>& act) {
        bool seen = false;
        // Queued before the command runs, because mnudate_Click does not return while the dialog
        // is open. The zero timer fires inside the dialog's own event loop, where the dialog is
        // the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<form7*>(QApplication::activeModalWidget());
            if (!d) return;
            seen = true;
            act(d);
            // Whatever act did, never leave the loop hanging.
            if (d->isVisible()) QTimer::singleShot(0, d, [d] { d->done(QDialog::Rejected); });
        });
        // Blocks until act, or the rejection queued after it, has closed the dialog.
        main->mnudate_Click();
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(seen) << "the dialog was not shown modally";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    static QStringList items(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // The list may show fewer rows than it holds, so the row is scrolled into view before its
    // rectangle is read. That rectangle is in viewport coordinates, which is why the clicks go to
    // the viewport and not to the list.
    static void doubleClick(QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        const QRect r = list->visualItemRect(list->item(row));
        // What the window system sends: a click, then the double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
};

TEST_F(InsertTest, TheDialogListsTheClockAtItsOpeningAndStartsWithNothingChosen) {
    ui::setClock([] { return kEvening; });
    // Filled while the dialog is open and compared after it has closed, since d is meant for use
    // inside the callback.
    QStringList listed;
    bool listFocused = false, modal = false, fixed = false;
    QString title, frame;
    int chosen = 0;
    runDateDialog([&](form7* d) {
        listed = items(d->Lsttime);
        chosen = int(d->Lsttime->selectedItems().size());
        listFocused = d->focusWidget() == d->Lsttime;
        modal = d->isModal();
        title = d->windowTitle();
        frame = d->Frame1->title();
        // Equal minimum and maximum sizes mean that the user cannot resize the dialog. At 15 twips
        // to a pixel, 4185 / 15 = 279 and 2865 / 15 = 191.
        fixed = d->minimumSize() == d->maximumSize() && d->size() == QSize(279, 191);  // 4185 x 2865 twips
        d->Command2_Click();
    });
    // The expectation uses the system's locale and separators, as the dialog does, so the test
    // holds on a machine with other regional settings.
    EXPECT_EQ(listed, Entries(kEvening, QLocale::system(), ui::dateSeparator(), ui::timeSeparator()));
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(listFocused);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(fixed);
    EXPECT_EQ(title, "Insert Date - Time");
    EXPECT_EQ(frame, "Formats");
    EXPECT_EQ(text(1)->Text(), "");
}

TEST_F(InsertTest, EachEntryReadsTheClockAnewAndEachOpeningShowsItsOwnTime) {
    QDateTime clock = kEvening;
    // Returns the current value and then moves on by one second, so each text tells which reading
    // it came from. The variable is captured by reference so that the test can set it anew between
    // two openings.
    ui::setClock([&] {
        const QDateTime t = clock;
        clock = clock.addSecs(1);
        return t;
    });
    QStringList first, second;
    runDateDialog([&](form7* d) {
        first = items(d->Lsttime);
        d->Command2_Click();
    });
    ASSERT_EQ(first.size(), 17);
    // The first reading is 17:45:09, so the 15th is 14 seconds later, 17:45:23. An extra reading,
    // or one shared by all entries, would give other seconds.
    EXPECT_EQ(first[14], "17-45-23");  // the 15th reading
    EXPECT_EQ(first[15], "17.45.24");
    // Starts the second opening at 17:46:09. Its 15th reading is 17:46:23, which a list kept from
    // the first opening could not show.
    clock = kEvening.addSecs(60);
    runDateDialog([&](form7* d) {
        second = items(d->Lsttime);
        d->Command2_Click();
    });
    EXPECT_EQ(second[16], "17-46");
    EXPECT_EQ(second[14], "17-46-23");
}

TEST_F(InsertTest, ADoubleClickOnTheDayInsertsItWithoutASnapshotAndCloses) {
    ui::setClock([] { return kEvening; });
    // Selects the X, so the insertion has to replace a selection and leave the "!" after it alone.
    prepare("date: X!", 6, 1);
    runDateDialog([&](form7* d) { doubleClick(d->Lsttime, 13); });
    EXPECT_EQ(text(1)->Text(), "date: 21!");
    // The insertion began at 6 and "21" has two characters, hence 8.
    EXPECT_EQ(text(1)->SelStart(), 8);  // the caret after the new text
    EXPECT_EQ(Module1::undoText[1], "older snapshot");
    EXPECT_EQ(doc(1)->Caption(), "*Document 1");
    EXPECT_TRUE(Module1::modified[1]);
}

TEST_F(InsertTest, OkInsertsTheChosenEntryOrTheEmptyTextWhenNoneIsChosen) {
    ui::setClock([] { return kEvening; });
    prepare("at [here]", 3, 6);
    runDateDialog([&](form7* d) {
        // Row 15 counts from 0 and is the entry written with points, 17.45.09.
        d->Lsttime->setCurrentRow(15);
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(text(1)->Text(), "at 17.45.09");

    prepare("keep [drop] keep", 5, 6);
    // No row is chosen here, yet OK still inserts: the empty text replaces "[drop]", which leaves
    // the spaces on both sides of it next to each other.
    runDateDialog([&](form7* d) { QTest::mouseClick(d->Command1, Qt::LeftButton); });
    EXPECT_EQ(text(1)->Text(), "keep  keep");
    EXPECT_EQ(Module1::undoText[1], "older snapshot");
}

TEST_F(InsertTest, NothingIsChosenAtOpeningAndTheFirstDownChoosesEntryOne) {
    ui::setClock([] { return kEvening; });
    prepare("", 0, 0);
    QString first;
    runDateDialog([&](form7* d) {
        d->activateWindow();
        // Simulated keys go to the widget that holds the focus, so the dialog must be active
        // before a key is pressed. If it is not, the ASSERT leaves the callback and runDateDialog
        // closes the dialog.
        ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
        EXPECT_EQ(QApplication::focusWidget(), d->Lsttime);
        EXPECT_TRUE(d->Lsttime->selectedItems().isEmpty());
        // With no row chosen, the first Down must land on row 0. If row 0 were already current,
        // the key would move on to row 1.
        keys::press(Qt::Key_Down);
        ASSERT_EQ(d->Lsttime->selectedItems().size(), 1);
        EXPECT_EQ(d->Lsttime->row(d->Lsttime->selectedItems().first()), 0);
        first = d->Lsttime->item(0)->text();
        QTest::mouseClick(d->Command1, Qt::LeftButton);
    });
    EXPECT_EQ(text(1)->Text(), first);
    // Lets the activation and focus changes that follow the closing arrive before the focus is
    // read.
    processEvents();
    EXPECT_EQ(QApplication::focusWidget(), text(1));
}

TEST_F(InsertTest, CancelTheCloseBoxAndEscInsertNothingAndEnterPressesNoButton) {
    ui::setClock([] { return kEvening; });
    // Three characters are selected so that even an empty insertion would show, by deleting them.
    // The text is prepared once, so each way must leave it intact for the next.
    prepare("untouched", 2, 3);
    struct Way {
        const char* name;
        std::function<void(form7*)> act;
    };
    const Way ways[] = {
        {"Cancel", [](form7* d) { QTest::mouseClick(d->Command2, Qt::LeftButton); }},
        {"close box", [](form7* d) { d->close(); }},
        {"Esc then Enter",
         [](form7* d) {
             d->activateWindow();
             ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
             d->Lsttime->setCurrentRow(0);
             ASSERT_EQ(QApplication::focusWidget(), d->Lsttime);
             // A plain QDialog rejects on Esc and lets Enter press a default button. Here the
             // dialog must stay open through all three keys, so it is closed by hand at the end.
             keys::press(Qt::Key_Escape);
             keys::press(Qt::Key_Return);
             keys::press(Qt::Key_Enter);
             EXPECT_TRUE(d->isVisible()) << "Esc or Enter closed the dialog";
             d->Command2_Click();
         }},
    };
    for (const Way& w : ways) {
        runDateDialog(w.act);
        EXPECT_EQ(text(1)->Text(), "untouched") << w.name;
        EXPECT_FALSE(Module1::modified[1]) << w.name;
    }
}

TEST_F(InsertTest, OkWithNoDocumentOpenInsertsIntoANewOne) {
    ui::setClock([] { return kEvening; });
    // The document counts as unmodified, so closing it raises no question about saving.
    Module1::modified[1] = false;
    doc(1)->close();
    processEvents();
    ASSERT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    runDateDialog([&](form7* d) {
        d->Lsttime->setCurrentRow(13);
        d->Command1_Click();
    });
    // The document made for the insertion takes the freed slot 1, and its text consists of the day
    // alone.
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(text(1)->Text(), "21");
}

TEST_F(InsertTest, FileNameAndPathOfADocumentWithoutAFileAreEmpty) {
    struct Case {
        // A pointer to the command, so both commands run through the same steps.
        void (MDIForm1::*command)();
        int selStart, selLength;
        const char* after;
    };
    // The empty name replaces the selection: taking 3 characters from position 2 of "abcde" leaves
    // "ab", and 2 from position 1 leaves "ade". With nothing selected the text stays as it was.
    const Case cases[] = {
        {&MDIForm1::mnuInsertFileName_Click, 2, 3, "ab"},
        {&MDIForm1::mnuInsertPathAndFile_Click, 1, 2, "ade"},
        {&MDIForm1::mnuInsertFileName_Click, 3, 0, "abcde"},
        {&MDIForm1::mnuInsertPathAndFile_Click, 5, 0, "abcde"},
    };
    for (const Case& c : cases) {
        prepare("abcde", c.selStart, c.selLength);
        (main.get()->*c.command)();
        EXPECT_EQ(text(1)->Text(), c.after);
        EXPECT_EQ(Module1::undoText[1], "abcde");  // taken even when nothing changes
    }
}

TEST_F(InsertTest, FileNameAndPathComeFromTheDocumentsOwnEntryInTheTable) {
    main->mnunew_Click();
    ASSERT_EQ(activeSlot(), 2);
    // Both slots get an entry, so a command that read slot 1 instead of the active slot 2 would
    // insert first.rtf.
    Module1::fileTitle[1] = "first.rtf";
    Module1::filePath[1] = "/docs/first.rtf";
    Module1::fileTitle[2] = "notes.txt";
    Module1::filePath[2] = "/home/me/notes.txt";
    text(2)->setText("Name: ?");
    text(2)->select(6, 1);
    main->mnuInsertFileName_Click();
    EXPECT_EQ(text(2)->Text(), "Name: notes.txt");
    EXPECT_EQ(Module1::undoText[2], "Name: ?");
    text(2)->setText("Path: ");
    text(2)->select(6, 0);
    main->mnuInsertPathAndFile_Click();
    EXPECT_EQ(text(2)->Text(), "Path: /home/me/notes.txt");
    EXPECT_EQ(Module1::undoText[2], "Path: ");
    EXPECT_EQ(text(1)->Text(), "");
    EXPECT_EQ(Module1::undoText[1], "");
}

TEST_F(InsertTest, WithNoDocumentAndAFullTableEachCommandShowsTheMessageOnceAndEnds) {
    Module1::modified[1] = false;
    doc(1)->close();
    processEvents();
    // Marks each slot as taken without opening windows, so a command that needs a new document
    // finds no room.
    for (int s = 1; s <= Module1::kSlots; ++s) Module1::inUse[size_t(s)] = true;
    for (auto command : {&MDIForm1::mnuInsertFileName_Click, &MDIForm1::mnuInsertPathAndFile_Click}) {
        dialogs->answerMessage(ui::Answer::OK);
        (main.get()->*command)();
        ASSERT_EQ(dialogs->calls().size(), 1u);
        EXPECT_EQ(dialogs->calls()[0].message.text, "You are only allowed 30 Documents opened at one time.");
        // Forgets the recorded call, so that the next command is counted from zero.
        dialogs->clear();
    }
    ui::setClock([] { return kEvening; });
    dialogs->answerMessage(ui::Answer::OK);
    runDateDialog([&](form7* d) {
        d->Lsttime->setCurrentRow(0);
        // OK must close the dialog even though the text could not be inserted; the message is
        // answered from the script set above.
        d->Command1_Click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(dialogs->calls().size(), 1u);
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
}

TEST_F(InsertTest, AfterSaveAsTheInsertsGiveTheNewNameAndPath) {
    const QString path = dir.filePath("report.rtf");
    prepare("Saved as ", 9, 0);
    main->mnuInsertFileName_Click();
    EXPECT_EQ(text(1)->Text(), "Saved as ");
    // The answer has to be in place before the command asks for the file name.
    dialogs->answerSave(path);
    main->mnuSaveAs_Click();
    ASSERT_EQ(Module1::filePath[1], path) << "Save As did not record the file";
    // Puts the caret back at the end, after the nine characters of "Saved as ", so the name is
    // appended.
    text(1)->select(9, 0);
    main->mnuInsertFileName_Click();
    EXPECT_EQ(text(1)->Text(), "Saved as report.rtf");
    text(1)->setText("");
    main->mnuInsertPathAndFile_Click();
    EXPECT_EQ(text(1)->Text(), path);
}

}  // namespace
