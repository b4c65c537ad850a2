/*
 * Checks the indent commands and the bullet toggle, from the bare step arithmetic through menu and
 * toolbar actions to the pixels drawn and to rich text written and read back. Tests select by
 * character position in a three-paragraph document, run a command, and compare a snapshot of all
 * paragraphs, so a change that spills into an unselected paragraph shows up. Commands act on the
 * active document, which is why the tests with several documents check or rely on the active slot.
 * The round-trip fixture builds on the plain one and keeps a snapshot to compare with what was
 * read back.
 */
#include <QAction>
#include <QMdiArea>
#include <QTextBlock>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <functional>
#include <climits>

#include "editing/paragraph_format.h"
#include "support/workspace_fixture.h"
#include "ui/text_format.h"

namespace {

// Per paragraph: left indent, right indent, first-line indent, bulleted.
struct Paragraph {
    // The defaults describe a plain paragraph, so {} in an expected list means one without indents
    // or bullet. Indents are in twips.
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
        // A paragraph counts as bulleted when its block belongs to a text list, whatever its
        // indents are.
        out.push_back({ui::fmt::leftIndent(f), ui::fmt::rightIndent(f), ui::fmt::firstIndent(f), b.textList() != nullptr});
    }
    return out;
}

// Text positions of the three paragraphs of "one\r\ntwo\r\nthree".
constexpr int kOne = 0, kTwo = 5, kThree = 10;

}  // namespace

// Either command moves the stored indent by one whole twip. At the limits the result stays put:
// INT_MAX increased is still INT_MAX and INT_MIN reduced is still INT_MIN, where plain integer
// arithmetic would overflow.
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
    // Takes the menu item's name and triggers its action, so the connection from menu to command
    // is covered too.
    void run(const char* itemName) { main->item(QString::fromLatin1(itemName))->trigger(); }
    void bulletButton() { main->button(QStringLiteral("Punto"))->trigger(); }
    void closeDocument(int slot) {
        Module1::modified[size_t(slot)] = false;  // no save question
        doc(slot)->close();
        processEvents();
    }

    // Box of the document in slot 1, not owned. It goes on naming that document after a new one
    // becomes active.
    ui::RichTextBox* t = nullptr;
};

TEST_F(ParagraphFormatTest, IndentCommandsChangeOnlyTheSelectedParagraphs) {
    t->select(kTwo + 1, 0);  // caret inside "two"
    run("mnumore");
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{}, {1, 0, 0}, {}}));
    // Two reductions take the indent from 1 through 0 to -1, so zero is no floor.
    run("mnuless");
    run("mnuless");
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{}, {-1, 0, 0}, {}}));

    // The three indents are now 0, -1 and 0, which makes this a mixed selection. The first
    // paragraph's 0 becomes 1 for all three, so SelIndent has one common value to report.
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

    // Length 7 ends two letters into "three". The first selected paragraph has 360, so both become
    // 361 and the 50 of "three" is lost; "one" lies outside and keeps 1000.
    t->select(kTwo, kThree + 2 - kTwo);  // "two" and "three", mixed
    ASSERT_EQ(t->SelIndent(), std::nullopt);
    run("mnumore");
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{1000, 0, 0}, {361, 0, 0}, {361, 0, 0}}));

    // Length 6 reaches just the first letter of "two", which is enough to include that paragraph.
    // 1000 less 1 gives 999 for both.
    t->select(kOne, kTwo + 1);  // "one" and "two", mixed again
    run("mnuless");
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{999, 0, 0}, {999, 0, 0}, {361, 0, 0}}));
}

TEST_F(ParagraphFormatTest, IndentWithNoDocumentOpensOne) {
    closeDocument(1);
    ASSERT_EQ(activeSlot(), 0);
    run("mnumore");
    ASSERT_EQ(activeSlot(), 1);
    // The new document holds no text, yet its single empty paragraph takes the indent.
    EXPECT_EQ(text(1)->Text(), QString());
    EXPECT_EQ(text(1)->SelIndent(), 1);
}

TEST_F(ParagraphFormatTest, BulletToggleOnAMixedSelectionBulletsAllThenRemovesAll) {
    t->select(kTwo, 0);
    t->setSelBullet(true);
    // The negative first-line indent together with the left indent of 360 gives a hanging bullet.
    // Both must survive the first toggle below, since "two" is already bulleted.
    t->setSelHangingIndent(-360);
    t->setSelIndent(360);

    t->select(kOne, kThree + 1);  // all three, only "two" bulleted
    ASSERT_EQ(t->SelBullet(), std::nullopt);
    // A mixed selection is treated as not yet bulleted. The two plain paragraphs gain bullets with
    // zero indents and don't copy those of "two".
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
    // "three" keeps its bullet from the step before because this selection ends inside "two". Both
    // selected paragraphs are plain, so the toggle adds.
    t->select(kOne, kTwo + 1);  // "one" and "two", both plain
    bulletButton();
    EXPECT_EQ(paragraphs(t), (std::vector<Paragraph>{{0, 0, 0, true}, {0, 0, 0, true}, {0, 0, 0, true}}));
}

// The bullet that the screen shows beside each paragraph: the box of the dark pixels
// left of the paragraph's first character, within its first line.
static std::vector<QRect> shownBullets(ui::RichTextBox* t) {
    // Lets pending layout and paint work finish before the viewport is rendered into an image.
    QCoreApplication::processEvents();
    const QImage shot = t->viewport()->grab().toImage();
    const QPointF scroll(t->horizontalScrollBar()->value(), t->verticalScrollBar()->value());
    std::vector<QRect> out;
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        const int textLeft = t->cursorRect(c).left();
        const QTextLine line = b.layout()->lineAt(0);
        // Block positions are document coordinates while the image shows the viewport, so the
        // scroll offset comes off. cursorRect above is already in viewport coordinates.
        const int top = int(b.layout()->position().y() + line.y() - scroll.y());
        // Starts as a null rectangle, and uniting a null rectangle with a pixel gives that pixel.
        // It stays null where no bullet was drawn.
        QRect dark;
        // The rows are clipped to the image, so a paragraph scrolled out of sight yields an empty
        // box. Columns stop just short of the text so that its first letter isn't counted. Each
        // pixel is stored relative to the top of the line, which makes the boxes comparable
        // between paragraphs.
        for (int y = std::max(0, top); y < std::min(shot.height(), top + int(line.height())); ++y)
            for (int x = 0; x < textLeft - 1; ++x)
                if (qGray(shot.pixel(x, y)) < 128) dark |= QRect(x, y - top, 1, 1);
        out.push_back(dark);
    }
    return out;
}

TEST_F(ParagraphFormatTest, BulletsTakeTheSizeOfTheParagraphsTextNotOfItsMark) {
    struct Para {
        double textPoints, markPoints;
    };
    struct Case {
        const char* name;
        std::function<void(ui::RichTextBox*)> fill;
        std::vector<Para> paras;
    };
    // Sizes after \\fs are in half points, so 48 is 24 points and 20 is 10. The size in force at
    // \\par belongs to the paragraph mark: the first paragraph has 24-point text with a 10-point
    // mark, the second the reverse.
    const QByteArray bulletRtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
        "\\pard{\\pntext\\'95\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'95}}\\fi-360\\li360\\f0\\fs48 Big\\fs20\\par\r\n"
        "{\\pntext\\'95\\tab}\\fs20 small\\fs48\\par\r\n"
        "{\\pntext\\'95\\tab}\\fs48 also big\\par}\r\n";
    const std::vector<Case> cases = {
        {"typed after the load's size",
         [](ui::RichTextBox* d) {
             // The first paragraph's mark keeps the new document's 9.75 points.
             d->setSelFontSize(24);
             d->setSelText("Big\r\nalso big\r\n");
             // Affects only what is typed next. The last paragraph's mark came with the line break
             // typed before it and stays at 24 points, giving the pair 10 and 24.
             d->setSelFontSize(10);
             d->setSelText("small");
             d->select(0, int(d->Text().size()));
             Module1::ToggleBullet(nullptr);
         },
         {{24, 9.75}, {24, 24}, {10, 24}}},
        {"opened from rich text", [&](ui::RichTextBox* d) { d->setTextRTF(QString::fromLatin1(bulletRtf)); },
         {{24, 10}, {10, 24}, {24, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->mnunew_Click();
        ui::RichTextBox* d = text(activeSlot());
        c.fill(d);
        // The marks differ from the text, as the case says.
        std::vector<Para> stored;
        // Text size comes from the first fragment and mark size from the block's own character
        // format. A mark without a stored size uses the document's default font, as asking the
        // format itself would give 0.
        for (QTextBlock b = d->document()->begin(); b.isValid(); b = b.next())
            stored.push_back({b.begin().fragment().charFormat().fontPointSize(),
                              b.charFormat().hasProperty(QTextFormat::FontPointSize)
                                  ? b.charFormat().fontPointSize()
                                  : d->document()->defaultFont().pointSizeF()});
        ASSERT_EQ(stored.size(), c.paras.size());
        // Guards the test's premise: if marks and text had equal sizes, the bullet checks below
        // couldn't tell which of the two was used.
        for (size_t i = 0; i < stored.size(); ++i) {
            ASSERT_EQ(stored[i].textPoints, c.paras[i].textPoints) << i;
            ASSERT_EQ(stored[i].markPoints, c.paras[i].markPoints) << i;
        }

        const std::vector<QRect> bullets = shownBullets(d);
        ASSERT_EQ(bullets.size(), c.paras.size());
        for (size_t i = 0; i < bullets.size(); ++i) {
            SCOPED_TRACE(i);
            QFont f = d->document()->defaultFont();
            f.setPointSizeF(c.paras[i].textPoints);
            // Measured for the viewport, so points turn into pixels at the same resolution as in
            // the picture.
            const QFontMetrics m(f, d->viewport());
            // A bullet is a third of the line spacing in whole pixels: a spacing of 38 gives 12.
            // The one-pixel tolerance allows for soft edges that miss the darkness threshold.
            const int expected = m.lineSpacing() / 3;
            ASSERT_FALSE(bullets[i].isEmpty());
            EXPECT_NEAR(bullets[i].height(), expected, 1);
            EXPECT_NEAR(bullets[i].width(), expected, 1);
            // Centred on the text's height, in the first line.
            EXPECT_NEAR(bullets[i].center().y(), m.height() / 2, 2);
        }

        // Taking the bullets off must empty the same areas, which shows that the dark pixels
        // measured were the bullets.
        d->select(0, int(d->Text().size()));
        Module1::ToggleBullet(nullptr);
        for (const QRect& r : shownBullets(d)) EXPECT_TRUE(r.isEmpty()) << r.x() << "," << r.y();
    }
}

TEST_F(ParagraphFormatTest, ToggleBulletWorksOnTheActiveDocumentWhateverWindowItIsGiven) {
    Form1* first = doc(1);
    main->mnunew_Click();
    ASSERT_EQ(activeSlot(), 2);
    // Passes the window of slot 1 while slot 2 is active. Only slot 2 may change, and a null
    // window must then toggle it back.
    Module1::ToggleBullet(first);
    EXPECT_EQ(text(2)->SelBullet(), true);
    EXPECT_EQ(text(1)->SelBullet(), false);
    Module1::ToggleBullet(nullptr);
    EXPECT_EQ(text(2)->SelBullet(), false);
}

class ParagraphRoundTripTest : public ParagraphFormatTest {
protected:
    // Builds on the parent's three paragraphs and gives each a different burden: large indents on
    // both sides, a hanging bullet, and the edge values -1 and 32767. The snapshot has to come
    // last, after all the settings.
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
        // The slot given must be the active one, since ToggleBullet ignores the window it
        // receives. The paragraph keeps its left indent of 720 and loses the hanging -360 with the
        // bullet.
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
    // Has to stop the test on a mismatch, because the helper that follows indexes the second
    // paragraph and assumes it is bulleted.
    ASSERT_EQ(paragraphs(text(2)), before);
    expectBulletTogglesOff(2);
}

TEST_F(ParagraphRoundTripTest, IndentsAndBulletsSurviveSaveAsAndOpen) {
    const QString path = dir.filePath(QStringLiteral("margins.rtf"));
    // Each file dialog's answer is queued before the command that asks for it; allAnswered below
    // confirms that both were used.
    dialogs->answerSave(path);
    main->mnuSaveAs_Click();
    main->mnunew_Click();
    dialogs->answerOpen(path);
    main->mnuOpen_Click();
    ASSERT_TRUE(dialogs->allAnswered());
    // Opening went into the empty new document in slot 2, so slot 1 still holds the original text
    // for the comparison.
    ASSERT_EQ(activeSlot(), 2);
    EXPECT_EQ(text(2)->Text(), t->Text());
    ASSERT_EQ(paragraphs(text(2)), before);
    expectBulletTogglesOff(2);
}
