/*
 * Exercises a page setup dialog in two layers: first its static conversions between twips and inch
 * text, then the live dialog opened through the menu, toolbar or ruler and worked with real clicks
 * and keys. The fixture fills the document in slot 1 with three paragraphs, and the tests read the
 * resulting indents back from the text blocks, so paragraphs outside the selection are checked
 * too. The state shared by these tests is form5::instance(), which is null while no dialog is
 * open; it tells a test whether the dialog closed. Anything a test leaves open is deleted in
 * TearDown.
 */
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "editing/page_setup_dialog.h"
#include "support/keys.h"
#include "support/workspace_fixture.h"
#include "ui/text_format.h"

namespace {

// One paragraph's indents in twips, 1440 to the inch. The defaulted equality lets a whole
// document's margins be compared in one expectation.
struct Margins {
    int left, right;
    bool operator==(const Margins&) const = default;
};

// Found by the test framework through argument-dependent lookup, so it has to stay in the same
// namespace as Margins for failures to print readable values.
std::ostream& operator<<(std::ostream& os, const Margins& m) { return os << "{" << m.left << ", " << m.right << "}"; }

// Walks the document's blocks and ignores the selection. An empty document still has one block, so
// the result then holds one entry, not none.
std::vector<Margins> margins(const ui::RichTextBox* t) {
    std::vector<Margins> out;
    for (QTextBlock b = t->document()->begin(); b.isValid(); b = b.next())
        out.push_back({ui::fmt::leftIndent(b.blockFormat()), ui::fmt::rightIndent(b.blockFormat())});
    return out;
}

}  // namespace

// The text is twips divided by 1440, rounded to hundredths, without a leading zero or trailing
// zeros. 7 twips are .0049 inch and show as 0, while 8 are .0056 and show as .01. A tiny negative
// value shows as 0 without a sign. Results stop at 327.67 and -327.68, the hundredths that a
// signed 16-bit number can hold.
TEST(PageSetupInches, IndentsShowInHundredthsOfAnInchComputedInSinglePrecision) {
    struct Case {
        int twips;
        const char* shown;
    };
    const Case cases[] = {
        {0, "0"},       {720, ".5"},     {1440, "1"},   {1800, "1.25"}, {100, ".07"},     {-720, "-.5"},
        {-1, "0"},      {7, "0"},        {8, ".01"},    {2880, "2"},    {-1800, "-1.25"}, {32767, "22.75"},
        {471844, "327.67"},  // the last hundredth that 16 bits hold
        {471845, "327.67"}, {100000000, "327.67"}, {-471859, "-327.68"}, {-100000000, "-327.68"},
    };
    for (const Case& c : cases) EXPECT_EQ(PageSetup::IndentToInchesText(c.twips), QString::fromLatin1(c.shown)) << c.twips;
}

// The product with 1440 is rounded and then capped: .07 gives 100.8 and so 101, 22.75 gives 32760,
// and 22.76 would give 32774, so it becomes 32767. Sixty-fourths are exact in binary, which makes
// the two halves true ties.
TEST(PageSetupInches, MarginsBecomeWholeTwipsWithinTheSixteenBitLimit) {
    struct Case {
        double inches;
        int twips;
    };
    const Case cases[] = {
        {0, 0},          {1, 1440},          {1.25, 1800},       {.07, 101},
        {22.75, 32760},  {22.76, 32767},     {1e300, 32767},
        // Halves go to the even neighbour: 22.5 and 67.5 twips.
        {1.0 / 64, 22},  {3.0 / 64, 68},
    };
    for (const Case& c : cases) EXPECT_EQ(PageSetup::InchesToTwips(c.inches), c.twips) << c.inches;
}

// Blanks are skipped even inside a number, so the third text reads as 1.25. The comma is no
// decimal separator and ends the number at 1; a text with no leading number gives 0.
TEST(PageSetupInches, BoxTextsReadAsNumbersUpToTheFirstOtherCharacter) {
    EXPECT_EQ(PageSetup::ReadInches(QStringLiteral("1,5")), 1.0);
    EXPECT_EQ(PageSetup::ReadInches(QStringLiteral("margin")), 0.0);
    EXPECT_EQ(PageSetup::ReadInches(QStringLiteral(" 1 .2 5")), 1.25);
    // Too large for a double: the largest of its sign, not a failure.
    EXPECT_GT(PageSetup::ReadInches(QStringLiteral("1E999")), 1e300);
    EXPECT_LT(PageSetup::ReadInches(QStringLiteral(" -1E999")), -1e300);
}

// The line breaks count as two characters each in selection positions, so "one" starts at 0, "two"
// at 5 and "three" at 10.
class PageSetupTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        t = text(1);
        t->setText(QStringLiteral("one\r\ntwo\r\nthree"));
    }
    // Deleting a null pointer does nothing, so this suits tests that closed the dialog as well as
    // those that left it open. The dialog has no parent widget that would delete it.
    void TearDown() override {
        delete form5::instance();
        WorkspaceTest::TearDown();
    }
    // Triggers the menu item instead of constructing the dialog, so the menu's wiring is under
    // test as well. The result is null if nothing opened.
    form5* open() {
        main->item(QStringLiteral("mnuconfig"))->trigger();
        return form5::instance();
    }
    void closeDocument(int slot) {
        Module1::modified[size_t(slot)] = false;  // no save question
        doc(slot)->close();
        processEvents();
    }
    // Types both boxes and presses OK.
    void confirm(const QString& left, const QString& right) {
        // The dialog must already be open, since the pointer is used without a check. It is
        // fetched afresh, so callers need not pass it in.
        form5* d = form5::instance();
        d->txtLeft->setText(left);
        d->txtRight->setText(right);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        processEvents();
    }

    // Not owned. A test that closes slot 1 must go back through text(1) afterwards instead of
    // using this pointer.
    ui::RichTextBox* t = nullptr;
};

TEST_F(PageSetupTest, OpensModelessWithItsControlsAndTheSelectionsIndents) {
    form5* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->parentWidget(), nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Page Setup"));
    // Equal minimum and maximum sizes mean that the user can't resize the window.
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_FALSE(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(d->Frame1->title(), QStringLiteral("Margins"));
    EXPECT_EQ(d->Label1->text(), QStringLiteral("Left"));
    EXPECT_EQ(d->Label2->text(), QStringLiteral("Right"));
    EXPECT_EQ(d->cmdOK->text(), QStringLiteral("&OK"));
    EXPECT_EQ(d->cmdCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(d->cmdOK->isDefault());
    // A new document has no indents.
    EXPECT_EQ(d->txtLeft->text(), QStringLiteral("0"));
    EXPECT_EQ(d->txtRight->text(), QStringLiteral("0"));

    // Focus is only reported for an active window, so the focus and Tab checks below have to wait
    // for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    EXPECT_EQ(QApplication::focusWidget(), d->txtLeft);
    // The Tab order after the left box, which holds the focus on opening.
    const QWidget* order[] = {d->txtRight, d->cmdOK, d->cmdCancel};
    for (const QWidget* next : order) {
        keys::press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(PageSetupTest, OpeningShowsLeftAndRightOfTheCaretsParagraphInInches) {
    t->select(5, 0);
    t->setSelIndent(1800);
    t->setSelRightIndent(-720);
    // The caret is one character into the paragraph, so the indents must come from the paragraph
    // around it, not from an exact start position.
    t->select(6, 0);  // inside "two"
    form5* d = open();
    EXPECT_EQ(d->txtLeft->text(), QStringLiteral("1.25"));
    EXPECT_EQ(d->txtRight->text(), QStringLiteral("-.5"));
}

TEST_F(PageSetupTest, MixedIndentsShowTheFirstSelectedParagraphs) {
    t->select(5, 0);
    t->setSelIndent(720);
    t->setSelRightIndent(100);
    t->select(10, 0);
    t->setSelIndent(2880);
    // Positions 5 to 12 take in two letters of "three". The left indents there are 720 and 2880,
    // so the selection has no single value.
    t->select(5, 7);  // "two" and part of "three"
    // Proves that the selection really is mixed before the dialog is opened; otherwise the .5
    // below would show nothing about the fallback to the first paragraph.
    ASSERT_EQ(t->SelIndent(), std::nullopt);
    form5* d = open();
    EXPECT_EQ(d->txtLeft->text(), QStringLiteral(".5"));
    EXPECT_EQ(d->txtRight->text(), QStringLiteral(".07"));
}

TEST_F(PageSetupTest, OkSetsBothMarginsOnEveryParagraphAndPutsTheSelectionBack) {
    struct Case {
        const char* left;
        const char* right;
        Margins set;
    };
    // In the last row the hexadecimal text &H10 reads as 16, and 16 times 1440 is 23040.
    const Case cases[] = {
        {"1.25", "1", {1800, 1440}},
        {"1,5", "0", {1440, 0}},         // the comma ends the number
        {"left", "xyz", {0, 0}},         // letters read as 0
        {"22.75", "22.76", {32760, 32767}},  // the second is past 16 bits: the limit
        {"1E999", "&H10", {32767, 23040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        // Covers the end of "two" and the first letter of "three". "one" lies outside, yet must
        // get the margins too, and the selection must come back as 6 and 5.
        t->select(6, 5);
        open();
        confirm(QString::fromLatin1(c.left), QString::fromLatin1(c.right));
        EXPECT_EQ(form5::instance(), nullptr);
        EXPECT_TRUE(dialogs->messages().empty());
        EXPECT_EQ(margins(t), (std::vector<Margins>(3, c.set)));
        EXPECT_EQ(t->SelStart(), 6);
        EXPECT_EQ(t->SelLength(), 5);
    }
}

TEST_F(PageSetupTest, MarginBelowZeroIsRefusedLeftFirst) {
    struct Case {
        const char* left;
        const char* right;
        const char* message;
        bool leftBox;
    };
    // The third row has both boxes below zero and expects only the message for the left one, which
    // fixes the order of the checks.
    const Case cases[] = {
        {"-1", "1", "El margen izquierdo no puede ser menor a 0", true},
        {"1", "-.5", "El margen derecho no puede ser menor a 0", false},
        {"-.01", "-3", "El margen izquierdo no puede ser menor a 0", true},
        {"-1E999", "0", "El margen izquierdo no puede ser menor a 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A refused dialog stays open into the next round, so open() then finds the same one. The
        // recorded messages are cleared so that the count of one below belongs to this round.
        dialogs->clear();
        form5* d = open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        // Queued before OK is pressed, because the message appears during that click.
        dialogs->answerMessage(ui::Answer::OK);
        confirm(QString::fromLatin1(c.left), QString::fromLatin1(c.right));

        const auto shown = dialogs->messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].message.text, QString::fromLatin1(c.message));
        EXPECT_EQ(shown[0].message.title, QStringLiteral("Margen"));
        EXPECT_EQ(shown[0].message.icon, ui::Icon::Critical);
        EXPECT_EQ(shown[0].message.buttons, ui::Buttons::OK);
        // The dialog stays, nothing is applied, and the refused box is ready for typing over.
        ASSERT_EQ(form5::instance(), d);
        EXPECT_EQ(margins(t), (std::vector<Margins>(3, {0, 0})));
        QLineEdit* box = c.leftBox ? d->txtLeft : d->txtRight;
        EXPECT_EQ(box->selectedText(), box->text());
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
}

TEST_F(PageSetupTest, OkSetsTheDocumentActiveAtThatMoment) {
    t->setSelIndent(720);
    form5* d = open();
    ASSERT_EQ(d->txtLeft->text(), QStringLiteral(".5"));
    // The new document becomes active while the dialog still shows the first document's indent. OK
    // must go to slot 2, and slot 1 must keep its 720 on the first paragraph alone.
    main->mnunew_Click();
    ASSERT_EQ(activeSlot(), 2);
    text(2)->setText(QStringLiteral("a\r\nb"));
    confirm(QStringLiteral("2"), QStringLiteral(".5"));
    EXPECT_EQ(margins(text(2)), (std::vector<Margins>(2, {2880, 720})));
    EXPECT_EQ(margins(t), (std::vector<Margins>{{720, 0}, {0, 0}, {0, 0}}));
}

TEST_F(PageSetupTest, OpeningAgainOnlyBringsTheOpenDialogForward) {
    form5* d = open();
    // Serves as a marker: if opening again reloaded the boxes, this would turn into 1, from the
    // 1440 twips set next.
    d->txtLeft->setText(QStringLiteral("3"));
    t->setSelIndent(1440);
    main->Toolbar1_ButtonClick(QStringLiteral("Configurar"));
    EXPECT_EQ(form5::instance(), d);
    QTest::mouseClick(main->Picture1, Qt::LeftButton);
    EXPECT_EQ(form5::instance(), d);
    EXPECT_EQ(d->txtLeft->text(), QStringLiteral("3"));
}

TEST_F(PageSetupTest, TheRulerAndTheToolbarOpenIt) {
    QTest::mouseClick(main->Picture1, Qt::LeftButton);
    ASSERT_NE(form5::instance(), nullptr);
    // Without this the toolbar check would pass on the dialog that the ruler opened.
    delete form5::instance();
    main->button(QStringLiteral("Configurar"))->trigger();
    EXPECT_NE(form5::instance(), nullptr);
}

TEST_F(PageSetupTest, CancelEscAndTheCloseBoxChangeNothing) {
    const std::function<void(form5*)> ways[] = {
        [](form5* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); },
        [](form5* d) {
            // A failed assertion here leaves only the lambda. The dialog then stays open, and the
            // loop's check for a null instance fails as well.
            ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
            ASSERT_EQ(QApplication::focusWidget(), d->txtLeft);
            keys::press(Qt::Key_Escape);
        },
        [](form5* d) { d->close(); },
    };
    for (const auto& close : ways) {
        form5* d = open();
        d->txtLeft->setText(QStringLiteral("2"));
        close(d);
        processEvents();
        EXPECT_EQ(form5::instance(), nullptr);
        EXPECT_EQ(margins(t), (std::vector<Margins>(3, {0, 0})));
    }
    // Each opening reads the indents afresh.
    t->setSelIndent(1440);
    // Shows 1 from the document's 1440 twips, not the 2 that was typed before each closing.
    EXPECT_EQ(open()->txtLeft->text(), QStringLiteral("1"));
}

TEST_F(PageSetupTest, EnterPressesOk) {
    form5* d = open();
    d->txtLeft->setText(QStringLiteral("1"));
    ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }));
    // The focus is in a text box, not on the button, so Enter has to reach OK as the dialog's
    // default button. The untouched right box still holds 0.
    ASSERT_EQ(QApplication::focusWidget(), d->txtLeft);
    keys::press(Qt::Key_Return);
    processEvents();
    EXPECT_EQ(form5::instance(), nullptr);
    EXPECT_EQ(margins(t), (std::vector<Margins>(3, {1440, 0})));
}

TEST_F(PageSetupTest, WithNoDocumentOpenItOpensOneToReadAndToSet) {
    closeDocument(1);
    ASSERT_EQ(activeSlot(), 0);
    form5* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(activeSlot(), 1);
    // Closes the document that opening the dialog had created, so OK finds none and has to create
    // another. That one is empty and has a single paragraph, hence one entry in the expected
    // margins.
    closeDocument(1);
    confirm(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_EQ(activeSlot(), 1);
    EXPECT_EQ(margins(text(1)), (std::vector<Margins>{{1440, 1440}}));
}
