// Automatic saving: the count of ticks, the trigger by the interval in minutes, and
// the Save it runs on the active document.
#include <QFile>
#include <QMdiArea>

#include "support/workspace_fixture.h"

using namespace Module1;
using Kind = ui::ScriptedDialogs::Kind;

namespace {

// Calls the timer's handler directly, so minutes of ticks pass without waiting. One tick stands
// for one second: an interval of "1" is reached at the 60th. The count is kept in the text box
// txtrepitition, where tests can read it and set it back.
class AutoSaveTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        main->tmrAutoSave->stop();  // the test gives the ticks
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) main->tmrAutoSave_Timer();
    }
    QString count() const { return main->txtrepitition->text(); }
    void setInterval(const QString& minutes) { main->Txtuserinput->setText(minutes); }
    // Document `slot` with a file of its own and some text.
    QString withFile(int slot, const QString& name) {
        const QString path = dir.filePath(name);
        // Fills the workspace's own per-document arrays. Slot 1 is the document open from the
        // start, slot 2 the next one opened. No file is written here, so one that appears later
        // comes from a save.
        filePath[size_t(slot)] = path;
        fileTitle[size_t(slot)] = name;
        text(slot)->setText("text of " + name);
        return path;
    }
    // Counts only the save dialogs among the recorded calls, adding each comparison as 0 or 1.
    size_t saveDialogs() const {
        size_t n = 0;
        for (const auto& c : dialogs->calls()) n += c.kind == Kind::Save;
        return n;
    }
};

TEST_F(AutoSaveTest, TheCountRisesEveryTickAndZeroOrLessNeverSaves) {
    const QString path = withFile(1, "doc.txt");
    // An empty text and one that is no number behave like zero: the count goes on, but no save is
    // triggered.
    const char* intervals[] = {"0", "-1", "-0.5", "", "no number"};
    for (const char* interval : intervals) {
        SCOPED_TRACE(interval);
        main->txtrepitition->setText("0");
        setInterval(interval);
        tick();
        EXPECT_EQ(count(), "1");  // no blank in front
        // 1 + 299 ticks give 300, five minutes without the count being set back.
        tick(299);
        EXPECT_EQ(count(), "300");
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(dialogs->calls().empty());
}

TEST_F(AutoSaveTest, SavesOncePerIntervalFractionsOfAMinuteIncluded) {
    struct Case {
        const char* minutes;
        int seconds;  // the tick that first reaches the interval
    };
    // The interval is minutes times 60, and the first whole tick at or above it saves: 0.51 gives
    // 30.6 and so tick 31, 0.01 gives 0.6 and so tick 1. A leading blank is accepted, and &H1 is
    // read as hexadecimal 1.
    const Case cases[] = {
        {"1", 60}, {"0.5", 30}, {"0.51", 31},  // 30.6 seconds: no whole number of ticks
        {"1.5", 90}, {"0.01", 1}, {" 2", 120}, {"&H1", 60},
    };
    const QString path = withFile(1, "doc.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        main->txtrepitition->setText("0");
        setInterval(c.minutes);
        std::vector<int> saves;
        // Runs one tick past the second save. For 0.51 that is 63 ticks with saves at 31 and 62,
        // which also shows that the fraction left over is not carried into the next interval.
        for (int t = 1; t <= 2 * c.seconds + 1; ++t) {
            // Removed before each tick, so a file found afterwards was written by that very tick.
            QFile::remove(path);
            tick();
            if (QFile::exists(path)) {
                saves.push_back(t);
                EXPECT_EQ(count(), "0");
            }
        }
        std::vector<int> expected;
        for (int t = c.seconds; t <= 2 * c.seconds + 1; t += c.seconds) expected.push_back(t);
        EXPECT_EQ(saves, expected);
    }
    EXPECT_TRUE(dialogs->calls().empty());
}

TEST_F(AutoSaveTest, AnIntervalSetAfterTheCountPassedItTriggersAtTheNextTick) {
    const QString path = withFile(1, "doc.txt");
    tick(100);
    setInterval("1");
    // Tick 101 is well past 60. The trigger asks whether the interval has been reached, not
    // whether it is hit exactly.
    tick();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(count(), "0");
}

TEST_F(AutoSaveTest, SavesTheActiveDocumentOnlyWhetherOrNotModified) {
    const QString first = withFile(1, "first.txt");
    main->mnunew_Click();
    const QString second = withFile(2, "second.txt");
    // The active document is marked unmodified and is still expected to be saved; the other stays
    // modified and must be left alone.
    modified[1] = false;
    main->mdiArea()->setActiveSubWindow(doc(1));
    setInterval("1");
    tick(60);
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "text of first.txt");  // the plain form
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(modified[2]);
}

TEST_F(AutoSaveTest, AnEmptyActiveDocumentIsNotSaved) {
    setInterval("1");
    tick(60);
    // The count is back at 0, so the interval was reached and only the save was left out.
    EXPECT_EQ(count(), "0");
    EXPECT_TRUE(dialogs->calls().empty());

    // With no document open, the empty one that the tick opens is not saved either.
    doc(1)->close();
    processEvents();
    tick(60);
    // The closed document's slot is in use again, by the empty one opened during the ticks.
    ASSERT_TRUE(doc(1));
    EXPECT_EQ(text(1)->Text(), "");
    EXPECT_TRUE(dialogs->calls().empty());
    EXPECT_EQ(count(), "0");
}

TEST_F(AutoSaveTest, ADocumentWithoutAFileGetsTheSaveAsDialogAtEveryInterval) {
    text(1)->setText("unnamed");
    setInterval("1");
    // Two cancelled dialogs, one for each of the first two intervals.
    dialogs->answerSave(std::nullopt);
    dialogs->answerSave(std::nullopt);
    tick(59);
    EXPECT_EQ(saveDialogs(), 0u);
    tick();
    EXPECT_EQ(saveDialogs(), 1u);
    tick(60);
    EXPECT_EQ(saveDialogs(), 2u);
    // Cancelling gives the document no file and leaves it modified, so the next interval asks
    // again.
    EXPECT_EQ(filePath[1], "");
    EXPECT_TRUE(modified[1]);

    dialogs->answerSave(dir.filePath("named.rtf"));
    tick(60);
    EXPECT_EQ(fileTitle[1], "named.rtf");
    EXPECT_TRUE(QFile::exists(dir.filePath("named.rtf")));
}

TEST_F(AutoSaveTest, ATickWhileAnEarlierTicksDialogIsOpenOpensNoSecondOne) {
    text(1)->setText("unnamed");
    setInterval("0.01");  // every tick reaches it
    // Five more ticks arrive while the dialog is open. Each of them reaches the interval, yet none
    // may open another dialog.
    dialogs->whileOpen([this] { tick(5); });
    dialogs->answerSave(std::nullopt);
    tick();
    EXPECT_EQ(saveDialogs(), 1u);
    EXPECT_EQ(dialogs->unexpected(), 0);
    EXPECT_EQ(count(), "0");

    // Once it is closed, the next tick asks again.
    dialogs->answerSave(std::nullopt);
    tick();
    EXPECT_EQ(saveDialogs(), 2u);
}

TEST_F(AutoSaveTest, AnIntervalThatCannotBeComputedEndsTheTickAfterTheCount) {
    const QString path = withFile(1, "doc.txt");
    // Too large for a double. The count is raised before the interval is worked out, so it still
    // reaches 120, but no save follows.
    setInterval("1E999");
    tick(120);
    EXPECT_EQ(count(), "120");
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
