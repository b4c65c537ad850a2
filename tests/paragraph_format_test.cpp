#include <QAction>
#include <QMdiArea>
#include <QTextBlock>
#include <QTextDocument>
#include <climits>

#include "editing/paragraph_format.h"
#include "support/workspace_fixture.h"
#include "ui/text_format.h"

namespace {

// Per paragraph: left indent, right indent, first-line indent, bulleted.
struct Paragraph {
    int left = 0, right = 0, first = 0;
    bool bullet = false;
    bool operator==(const Paragraph&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Paragraph& p) {
    return os << "{left " << p.left << ", right " << p.right << ", first " << p.first
              << (p.bullet ? ", bullet}" : "}");
}

std::vector<Paragraph> paragraphs(const ui::RichTextBox* t) {
    std::vector<Paragraph> out;
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        out.push_back({ui::fmt::leftIndent(f), ui::fmt::rightIndent(f), ui::fmt::firstIndent(f), b.textList() != nullptr});
    }
    return out;
}

// Text positions of the three paragraphs of "one\r\ntwo\r\nthree".
constexpr int kOne = 0, kTwo = 5, kThree = 10;

}  // namespace

TEST(IndentSteps, HalfTwipUpAndOneTwipDownInWholeTwips) {
    struct Case {
        int from, increased, reduced;
    };
    const Case cases[] = {
        {0, 1, -1}, {-1, 0, -2}, {720, 721, 719}, {-720, -719, -721},
        // No bound, but no wrap-around at the ends of the control's range either.
        {INT_MAX, INT_MAX, INT_MAX - 1}, {INT_MIN, INT_MIN + 1, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParagraphFormat::IncreasedIndent(c.from), c.increased) << c.from;
        EXPECT_EQ(ParagraphFormat::ReducedIndent(c.from), c.reduced) << c.from;
    }
}

class ParagraphFormatTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        t = text(1);
        t->setText(QStringLiteral("one\r\ntwo\r\nthree"));
    }
    void run(const char* itemName) { main->item(QString::fromLatin1(itemName))->trigger(); }
    void bulletButton() { main->button(QStringLiteral("Punto"))->trigger(); }
    void closeDocument(int slot) {
        Module1::modified[size_t(slot)] = false;  // no save question
        doc(slot)->close();
        processEvents();
    }

    ui::RichTextBox* t = nullptr;
};

TEST_F(ParagraphFormatTest, IndentCommandsChangeOnlyTheSelectedParagraphs) {
    t->select(kTwo + 1, 0);  // caret inside "two"
    run("mnumore");
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{}, {1, 0, 0}, {}}));
    run("mnuless");
    run("mnuless");
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{}, {-1, 0, 0}, {}}));

    t->select(kOne + 1, kThree - kOne);  // from "one" into "three"
    run("mnumore");
    EXPECT_EQ(t->SelIndent(), 1);
    EXPECT_EQ(t->SelStart(), kOne + 1);
    EXPECT_EQ(t->SelLength(), kThree - kOne);
}

TEST_F(ParagraphFormatTest, ReduceIndentOnAnUnindentedParagraphGoesNegative) {
    t->select(kOne, 0);
    run("mnuless");
    EXPECT_EQ(t->SelIndent(), -1);
}

TEST_F(ParagraphFormatTest, MixedIndentsTakeTheFirstParagraphsIndentForAll) {
    t->select(kOne, 0);
    t->setSelIndent(1000);
    t->select(kTwo, 0);
    t->setSelIndent(360);
    t->select(kThree, 0);
    t->setSelIndent(50);

    t->select(kTwo, kThree + 2 - kTwo);  // "two" and "three", mixed
    ASSERT_EQ(t->SelIndent(), std::nullopt);
    run("mnumore");
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{1000, 0, 0}, {361, 0, 0}, {361, 0, 0}}));

    t->select(kOne, kTwo + 1);  // "one" and "two", mixed again
    run("mnuless");
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{999, 0, 0}, {999, 0, 0}, {361, 0, 0}}));
}

TEST_F(ParagraphFormatTest, IndentWithNoDocumentOpensOne) {
    closeDocument(1);
    ASSERT_EQ(activeSlot(), 0);
    run("mnumore");
    ASSERT_EQ(activeSlot(), 1);
    EXPECT_EQ(text(1)->Text(), QString());
    EXPECT_EQ(text(1)->SelIndent(), 1);
}

TEST_F(ParagraphFormatTest, BulletToggleOnAMixedSelectionBulletsAllThenRemovesAll) {
    t->select(kTwo, 0);
    t->setSelBullet(true);
    t->setSelHangingIndent(-360);
    t->setSelIndent(360);

    t->select(kOne, kThree + 1);  // all three, only "two" bulleted
    ASSERT_EQ(t->SelBullet(), std::nullopt);
    bulletButton();
    EXPECT_EQ(t->SelBullet(), true);
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{0, 0, 0, true}, {360, 0, -360, true}, {0, 0, 0, true}}));

    bulletButton();
    EXPECT_EQ(t->SelBullet(), false);
    // The hanging indent goes with the bullets; the left indent stays.
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{}, {360, 0, 0}, {}}));
    EXPECT_EQ(t->Text(), QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_EQ(t->SelStart(), kOne);
    EXPECT_EQ(t->SelLength(), kThree + 1);
}

TEST_F(ParagraphFormatTest, BulletToggleAtTheCaretTouchesOnlyItsParagraph) {
    t->select(kThree + 2, 0);
    bulletButton();
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{}, {}, {0, 0, 0, true}}));
    t->select(kOne, kTwo + 1);  // "one" and "two", both plain
    bulletButton();
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{0, 0, 0, true}, {0, 0, 0, true}, {0, 0, 0, true}}));
}

TEST_F(ParagraphFormatTest, ToggleBulletWorksOnTheActiveDocumentWhateverWindowItIsGiven) {
    Form1* first = doc(1);
    main->mnunew_Click();
    ASSERT_EQ(activeSlot(), 2);
    Module1::ToggleBullet(first);
    EXPECT_EQ(text(2)->SelBullet(), true);
    EXPECT_EQ(text(1)->SelBullet(), false);
    Module1::ToggleBullet(nullptr);
    EXPECT_EQ(text(2)->SelBullet(), false);
}

class ParagraphRoundTripTest : public ParagraphFormatTest {
protected:
    void SetUp() override {
        ParagraphFormatTest::SetUp();
        t->select(kOne, 0);
        t->setSelIndent(1800);
        t->setSelRightIndent(1440);
        t->select(kTwo, 0);
        t->setSelBullet(true);
        t->setSelIndent(720);
        t->setSelHangingIndent(-360);
        t->select(kThree, 0);
        t->setSelIndent(-1);
        t->setSelRightIndent(32767);
        before = paragraphs(t);
    }
    // Read back, the bullet still toggles off as one set here.
    void expectBulletTogglesOff(int slot) {
        text(slot)->select(kTwo, 0);
        Module1::ToggleBullet(doc(slot));
        EXPECT_EQ(paragraphs(text(slot))[1], (Paragraph{720, 0, 0, false}));
    }
    std::vector<Paragraph> before;
};

TEST_F(ParagraphRoundTripTest, IndentsAndBulletsSurviveTheRichText) {
    main->mnunew_Click();
    text(2)->setTextRTF(t->TextRTF());
    EXPECT_EQ(text(2)->Text(), t->Text());
    ASSERT_EQ(paragraphs(text(2)), before);
    expectBulletTogglesOff(2);
}

TEST_F(ParagraphRoundTripTest, IndentsAndBulletsSurviveSaveAsAndOpen) {
    const QString path = dir.filePath(QStringLiteral("margins.rtf"));
    dialogs->answerSave(path);
    main->mnuSaveAs_Click();
    main->mnunew_Click();
    dialogs->answerOpen(path);
    main->mnuOpen_Click();
    ASSERT_TRUE(dialogs->allAnswered());
    ASSERT_EQ(activeSlot(), 2);
    EXPECT_EQ(text(2)->Text(), t->Text());
    ASSERT_EQ(paragraphs(text(2)), before);
    expectBulletTogglesOff(2);
}
