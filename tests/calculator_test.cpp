// The calculator: key sequences and what the display shows, failures, and the window.
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include "calculator/calculator.h"
#include "calculator/calculator_state.h"
#include "support/keys.h"
#include "support/workspace_fixture.h"

namespace {

// Presses the keys of a sequence written as the keys' captions, blank-separated:
// "12" is the digit keys 1 and 2, "/" is ÷, "pi" is π, "+/-" the change of sign.
template <typename Target>
void press(Target& t, const QString& sequence) {
    // The operators go by index: 0 to 4 are +, -, x, / and ^. Mind the handlers' names:
    // cmdPM_Click is "=" and cmdEq_Click changes the sign.
    for (const QString& token : sequence.split(u' ', Qt::SkipEmptyParts)) {
        if (token == u"+") t.cmdOp_Click(0);
        else if (token == u"-") t.cmdOp_Click(1);
        else if (token == u"x") t.cmdOp_Click(2);
        else if (token == u"/") t.cmdOp_Click(3);
        else if (token == u"^") t.cmdOp_Click(4);
        else if (token == u"=") t.cmdPM_Click();
        else if (token == u"+/-") t.cmdEq_Click();
        else if (token == u"AC") t.cmdAC_Click();
        else if (token == u"pi") t.cmdPi_Click();
        else
            for (QChar c : token) {
                // Any token that is not a key of its own is typed character by character, so "12"
                // presses 1 and then 2.
                if (c == u'.') t.cmdPt_Click();
                else if (c.isDigit()) t.cmdNum_Click(c.digitValue());
                else ADD_FAILURE() << "no key " << token.toStdString();
            }
    }
}

// Shared by the tests of the state and of the window, which write their keys differently: here
// "12" and "pi" are allowed, while the window's clicks need "1 2" and the caption π.
struct Case {
    const char* keys;
    const char* display;  // exactly as shown, with NumberToText's leading blank
};

// Operators work strictly from left to right: in 2 + 3 x 4 the x first makes 5 of 2 + 3, and "="
// then gives 20. A second operator in a row calculates with an empty operand, which counts as 0: 5
// + + leaves 5, 5 x x gives 0, 5 ^ ^ gives 1, and 5 / / fails.
TEST(CalculatorState, KeySequencesShowTheirDisplays) {
    // 1 followed by 200 zeros, that is 1E+200. It fits a double, but its square, 1E+400, does not.
    const QString big = QStringLiteral("1") + QString(200, u'0');
    // Many rows turn on the finished mark, which "=" and "+/-" set. The next digit then starts a
    // new number: 12 +/- 4 + 1 gives 5. A point does not clear the mark, so after 2 + 3 = the
    // point shows " 5." and the 7 after it replaces everything with " 7". AC leaves the mark
    // standing too, hence " 5" for "= AC . 5" but " .5" for ". 5" alone.
    const Case cases[] = {
        {"", "0"},
        // Left to right, no precedence.
        {"2 + 3 x 4 =", " 20"},
        {"7 / 2 =", " 3.5"},
        {"1 / 3 =", " .333333333333333"},
        {"3 - 5 =", "-2"},
        {"2 ^ 10 =", " 1024"},
        {"pi", "3.141592654"},
        {"pi x 2 =", " 6.283185308"},
        // Typing numbers.
        {"0 5", " 5"},
        {"0 0", " 0"},
        {"0 . 5", " .5"},
        {"1 . 5", " 1.5"},
        {"1 . 0", " 1.0"},
        {"1 . 0 0", " 1.00"},
        {"1 . 0 0 5", " 1.005"},
        {"1 .", " 1."},
        // The empty operand is 0.
        {"+", ""},
        {"+ 3 =", " 3"},
        {"=", ""},
        {"5 + + 3 =", " 8"},
        {"5 x x", " 0"},
        {"5 ^ ^", " 1"},
        // A finished value: digits start anew, operators go on with it.
        {"2 + 3 =", " 5"},
        {"2 + 3 = + 4 =", " 9"},
        {"2 + 3 = 4", " 4"},
        {"2 + 3 = 4 + 1 =", " 5"},
        {"2 + 3 = .", " 5."},
        {"2 + 3 = . 7", " 7"},
        {"5 + 3 +/-", "-3"},
        {"5 + 3 +/- =", " 2"},
        {"12 +/-", "-12"},
        {"12 +/- 4 + 1 =", " 5"},
        {"+/-", " 0"},
        // AC clears the operands and the operation but not the finished mark.
        {"2 + 3 AC", "0"},
        {"2 + 3 AC 4 =", " 4"},
        {"= AC . 5", " 5"},
        {". 5", " .5"},
        // Where the exponent form begins, on both sides.
        {"1 / 10000 =", " .0001"},
        {"1 / 100000 =", " 1E-05"},
        {"99999999 x 10000000 =", " 999999990000000"},
        {"99999999 x 100000000 =", " 9.9999999E+15"},
        // Digits typed after an entry went into exponent form extend the number, not its exponent.
        {"1234567890123456", " 1.23456789012346E+15"},
        {"12345678901234567", " 1.23456789012346E+16"},
        {"0 . 0 0 0 0 1", " 1E-05"},
        {"0 . 0 0 0 0 1 2", " 1.2E-05"},
        {"0 . 0 0 0 0 1 2 0", " .0000120"},
        {"0 . 0 0 0 0 1 2 0 3", " 1.203E-05"},
        {"0 . 0 0 0 0 1 2 0 3 x 100000 =", " 1.203"},
        // Failures.
        {"5 / 0 =", "-E-"},
        {"0 / 0 =", "-E-"},
        {"5 / /", "-E-"},
        {"2 +/- ^ . 5 =", "-E-"},
        {"0 ^ 1 +/- =", "-E-"},
        {"10 ^ 400 =", "-E-"},
        // The calculator goes on from the cleared state.
        {"5 / 0 = 7", " 7"},
        {"5 / 0 = +", ""},
        {"5 / 0 = + 4 =", " 4"},
        {"5 / / 3 =", " 3"},
    };
    // Each row gets a new state, so a mark or operand left by one row cannot reach the next.
    for (const Case& c : cases) {
        CalculatorState s;
        press(s, QString::fromUtf8(c.keys));
        EXPECT_EQ(s.display.toStdString(), c.display) << "keys: " << c.keys;
    }

    // Numbers too large for a double: a product, and an operand typed digit by digit.
    CalculatorState product;
    press(product, big + QStringLiteral(" x ") + big);
    EXPECT_EQ(product.display, QStringLiteral(" 1E+200"));
    // Typing the second number was fine; the failure comes only when "=" multiplies.
    product.cmdPM_Click();
    EXPECT_EQ(product.display, CalculatorState::kError);

    // 1E+308 still fits a double. Twice that does not, nor does the same number with one more
    // zero, so the sum and the typed operand both fail from it.
    const QString max = QStringLiteral("1") + QString(308, u'0');
    CalculatorState sum;
    press(sum, max + QStringLiteral(" + ") + max + QStringLiteral(" ="));
    EXPECT_EQ(sum.display, CalculatorState::kError);

    CalculatorState typed;
    press(typed, max);
    EXPECT_EQ(typed.display, QStringLiteral(" 1E+308"));
    // The entry itself becomes too large here, without any operator: a digit key can end in the
    // error display as well.
    typed.cmdNum_Click(0);
    EXPECT_EQ(typed.display, CalculatorState::kError);
}

TEST(CalculatorState, FailureClearsTheOperandsAndKeepsTheFinishedMark) {
    // The keys that lead to a failure, and whether the finished mark is set after it.
    struct Failing {
        const char* keys;
        bool resultShown;
    };
    // "=" fails before it marks a result; "+ / -" marked one before "=" failed.
    for (const Failing& f : {Failing{"5 / 0 =", false}, Failing{"5 / 0 +/- =", true}, Failing{"5 / /", false}}) {
        // A failure empties both operands and the pending operation but does not touch the mark,
        // so what the mark was before decides how the next entry begins.
        CalculatorState s;
        press(s, QString::fromUtf8(f.keys));
        EXPECT_EQ(s.display, CalculatorState::kError) << f.keys;
        EXPECT_TRUE(s.Operand1.isEmpty()) << f.keys;
        EXPECT_TRUE(s.Operand2.isEmpty()) << f.keys;
        EXPECT_TRUE(s.PendingOp.isEmpty()) << f.keys;
        EXPECT_EQ(s.ResultShown, f.resultShown) << f.keys;
        // What the mark does next: a new number, or a point added to the entry.
        press(s, QStringLiteral(". 7"));
        // With the mark set, the 7 starts a new number and the point is lost, giving " 7". Without
        // it, point and digit build one entry, " .7".
        EXPECT_EQ(s.display, f.resultShown ? QStringLiteral(" 7") : QStringLiteral(" .7")) << f.keys;
    }
}

// Follows the registers through a chain. An operator pressed with both operands filled calculates
// first, puts the result in Operand1, empties Operand2 and then waits with the new operation.
TEST(CalculatorState, RegistersFollowTheKeys) {
    CalculatorState s;
    press(s, QStringLiteral("2 + 3"));
    EXPECT_EQ(s.Operand1, QStringLiteral(" 2"));
    EXPECT_EQ(s.Operand2, QStringLiteral(" 3"));
    EXPECT_EQ(s.PendingOp, QStringLiteral("+"));
    press(s, QStringLiteral("/"));
    // 2 + 3, worked out by pressing "/".
    EXPECT_EQ(s.Operand1, QStringLiteral(" 5"));
    EXPECT_TRUE(s.Operand2.isEmpty());
    EXPECT_EQ(s.PendingOp, QStringLiteral("/"));
    // A result inside a chain is not marked as finished; only the "=" below does that.
    EXPECT_FALSE(s.ResultShown);
    press(s, QStringLiteral("2 ="));
    // 5 / 2, with the 5 carried over from the chain.
    EXPECT_EQ(s.Operand1, QStringLiteral(" 2.5"));
    EXPECT_TRUE(s.PendingOp.isEmpty());
    EXPECT_TRUE(s.ResultShown);
    for (int i = 0; i < 5; ++i) {
        // Clears the pending operation, so the value checked next comes from this key and not from
        // the one before.
        s.cmdAC_Click();
        s.cmdOp_Click(i);
        EXPECT_EQ(s.PendingOp, QString::fromLatin1(CalculatorState::kOperations[i]));
    }
}

// --- The window ---

class CalculatorWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        // Clicks and screen grabs need a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Returns the first button with this caption. If there is none, it records a failure and
    // returns null, which click() skips.
    QPushButton* key(const QString& caption) {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == caption) return b;
        ADD_FAILURE() << "no key " << caption.toStdString();
        return nullptr;
    }
    // Clicks the keys of a sequence written as their captions ("+/-" for "+ / -").
    void click(const QString& sequence) {
        // The caption "+ / -" contains blanks and would be split, so sequences write it as "+/-".
        // Every digit has to be a token of its own, because "10" is no key's caption.
        for (const QString& token : sequence.split(u' ', Qt::SkipEmptyParts))
            if (QPushButton* b = key(token == u"+/-" ? QStringLiteral("+ / -") : token))
                QTest::mouseClick(b, Qt::LeftButton);
    }
    // The test framework builds a new fixture for each test, so each starts with a new calculator.
    calculator window;
};

// Where one key has to stand. Width and height are not listed, since all keys share the same 615
// by 495 twips.
struct KeyPlace {
    const char* name;
    const char16_t* caption;
    int left, top;  // twips
    double points;
};

TEST_F(CalculatorWindowTest, KeysStandInTheirRowsAndColumns) {
    // Rows lie 600 twips apart, starting at 600. The columns of digits are 600 apart as well, and
    // the operators begin after a wider step, at 2040.
    const KeyPlace keys[] = {
        {"cmdNum(7)", u"7", 120, 600, 9.75},    {"cmdNum(8)", u"8", 720, 600, 9.75},
        {"cmdNum(9)", u"9", 1320, 600, 9.75},   {"cmdOp(4)", u"^", 2040, 600, 9.75},
        {"cmdAC", u"AC", 2640, 600, 9.75},      {"cmdNum(4)", u"4", 120, 1200, 9.75},
        {"cmdNum(5)", u"5", 720, 1200, 9.75},   {"cmdNum(6)", u"6", 1320, 1200, 9.75},
        {"cmdOp(2)", u"x", 2040, 1200, 12},     {"cmdOp(3)", u"\u00F7", 2640, 1200, 12},
        {"cmdNum(1)", u"1", 120, 1800, 9.75},   {"cmdNum(2)", u"2", 720, 1800, 9.75},
        {"cmdNum(3)", u"3", 1320, 1800, 9.75},  {"cmdOp(0)", u"+", 2040, 1800, 12},
        {"cmdOp(1)", u"-", 2640, 1800, 12},     {"cmdNum(0)", u"0", 120, 2400, 9.75},
        {"cmdPt", u".", 720, 2400, 13.5},       {"cmdPi", u"\u03C0", 1320, 2400, 12},
        {"cmdEq", u"+ / -", 2040, 2400, 12},    {"cmdPM", u"=", 2640, 2400, 12},
    };
    // Together with the lookup by name below, this makes the table complete: a button that is not
    // in it would raise the count.
    EXPECT_EQ(window.findChildren<QPushButton*>().size(), qsizetype(std::size(keys)));
    for (const KeyPlace& k : keys) {
        auto* b = window.findChild<QPushButton*>(QString::fromLatin1(k.name));
        // Has to stop the test, as the lines below use the pointer.
        ASSERT_NE(b, nullptr) << k.name;
        EXPECT_EQ(b->text(), QString::fromUtf16(k.caption)) << k.name;
        EXPECT_EQ(b->geometry(), QRect(ui::twipsToPixelsX(k.left), ui::twipsToPixelsY(k.top), ui::twipsToPixelsX(615),
                                       ui::twipsToPixelsY(495)))
            << k.name;
        EXPECT_DOUBLE_EQ(b->font().pointSizeF(), k.points) << k.name;
    }
    // The index in the array is the digit itself, and for operators the number passed to
    // cmdOp_Click.
    EXPECT_EQ(window.cmdNum[7]->objectName(), QStringLiteral("cmdNum(7)"));
    EXPECT_EQ(window.cmdOp[3]->objectName(), QStringLiteral("cmdOp(3)"));

    // ÷ and π come out of a face that really has them.
    for (QPushButton* b : {window.cmdOp[3], window.cmdPi}) {
        EXPECT_TRUE(QFontMetrics(b->font()).inFontUcs4(b->text().at(0).unicode())) << b->objectName().toStdString();
        // QFontInfo tells which face is really in use, whereas the font alone would only repeat
        // the one asked for.
        EXPECT_EQ(QFontInfo(b->font()).family(), QStringLiteral("DejaVu Sans"));
    }
}

TEST_F(CalculatorWindowTest, WindowAndDisplay) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calculator"));
    EXPECT_EQ(window.size(), QSize(ui::twipsToPixelsX(3345), ui::twipsToPixelsY(2985)));
    // Equal limits mean that the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("txtDisp")), window.txtDisp);
    EXPECT_EQ(window.txtDisp->geometry(), QRect(ui::twipsToPixelsX(120), ui::twipsToPixelsY(120),
                                                ui::twipsToPixelsX(3135), ui::twipsToPixelsY(375)));
    EXPECT_TRUE(window.txtDisp->alignment() & Qt::AlignRight);
    EXPECT_NE(window.txtDisp->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(window.txtDisp->text(), QStringLiteral("0"));
}

TEST_F(CalculatorWindowTest, ClickedKeysDriveTheDisplay) {
    const Case cases[] = {
        {"2 + 3 x 4 =", " 20"},
        {"1 . 0 0 5", " 1.005"},
        {"\u03C0 x 2 =", " 6.283185308"},
        {"7 \u00F7 2 =", " 3.5"},
        {"2 ^ 1 0 =", " 1024"},
        {"3 - 5 =", "-2"},
        {"5 + 3 +/-", "-3"},
        {"5 \u00F7 0 =", "-E-"},
        {"9 AC", "0"},
    };
    for (const Case& c : cases) {
        // One window serves all rows, so operands and operation are cleared first. The finished
        // mark survives AC, but every row begins with a digit or π and so starts a new number
        // anyway.
        window.cmdAC_Click();
        click(QString::fromUtf8(c.keys));
        EXPECT_EQ(window.txtDisp->text().toStdString(), c.display) << c.keys;
        // The label must show the state's text unchanged, leading blank included.
        EXPECT_EQ(window.txtDisp->text(), window.state().display) << c.keys;
    }
}

// The longest texts the display gets, 22 characters: every character is on the screen.
TEST_F(CalculatorWindowTest, TheLongestNumbersShowWhole) {
    // The first two rows differ only in the sign, a blank or a minus. With 15 digits, the point
    // and a three-digit exponent that makes 1 + 16 + 5 = 22 characters.
    const Case cases[] = {
        {"1 0 ^ 1 1 2 x 1 . 2 3 4 5 6 7 8 9 0 1 2 3 4 6 =", " 1.23456789012346E+112"},
        {"1 0 ^ 1 1 2 x 1 . 2 3 4 5 6 7 8 9 0 1 2 3 4 6 = +/-", "-1.23456789012346E+112"},
        {"1 0 ^ 1 0 0 +/- x 9 . 8 7 6 5 4 3 2 1 0 9 8 7 6 5 =", " 9.87654321098765E-100"},
        {"1 0 ^ 1 6 x 1 . 2 3 4 5 6 7 8 9 0 1 2 3 4 6 = +/-", "-1.23456789012346E+16"},
    };
    QLabel* display = window.txtDisp;
    // The frame's lines are dark too, so the search below has to stay inside them.
    const int frame = display->frameWidth();
    for (const Case& c : cases) {
        window.cmdAC_Click();
        click(QString::fromUtf8(c.keys));
        QCoreApplication::processEvents();
        // The measurements below mean something only for the expected text, so the test ends here
        // if it is another.
        ASSERT_EQ(display->text().toStdString(), c.display) << c.keys;
        // Compares with the room inside the frame, not with the label's whole width.
        EXPECT_LE(QFontMetrics(display->font()).horizontalAdvance(display->text()), display->contentsRect().width())
            << c.display;
        // The text's left end stands clear of the frame, with the display's background before it.
        const QImage shot = display->grab().toImage();
        // Stays -1 if no dark pixel is found, so an empty display also fails the comparison at the
        // end.
        int left = -1;
        // Goes column by column from the left and stops at the first one with a dark pixel. The
        // inner break leaves only that column; the test on left ends the outer loop.
        for (int x = frame; x < shot.width() - frame && left < 0; ++x)
            for (int y = frame; y < shot.height() - frame; ++y)
                if (shot.pixelColor(x, y).lightness() < 128) {
                    left = x;
                    break;
                }
        // Strictly greater: at least one column of background must lie between the frame and the
        // first character. Text cut off at the left would start right at the frame.
        EXPECT_GT(left, frame) << c.display;
    }
}

TEST_F(CalculatorWindowTest, KeyboardDrivesNoKeyAndEscapeDoesNotClose) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    // The window must be active before keys are sent. Otherwise they might not reach it, and an
    // unchanged display would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }));
    keys::type(QStringLiteral("2+3="));
    keys::press(Qt::Key_Escape);
    EXPECT_EQ(window.txtDisp->text(), QStringLiteral("0"));
    EXPECT_TRUE(window.isVisible());
}

// Tools > Calculator: modal over the main window, a fresh state at every opening.
class CalculatorCommandTest : public WorkspaceTest {};

TEST_F(CalculatorCommandTest, OpensModallyAndStartsAfreshEachTime) {
    // Two entries for each opening: the display as found, and the display after the keys.
    std::vector<QString> seen;
    bool mainBlocked = false;
    // Has to be called before the command that opens the calculator, because that command does not
    // return until the window closes.
    const auto inside = [&](const QString& keys) {
        // The keys are copied, since the parameter belongs to a call that has ended by the time
        // the timer fires. The other variables live in the test and are taken by reference.
        QTimer::singleShot(0, [&, keys] {
            auto* w = qobject_cast<calculator*>(QApplication::activeModalWidget());
            if (!w) {
                ADD_FAILURE() << "no modal calculator";
                return;
            }
            mainBlocked = w->isModal() && QApplication::activeModalWidget() != main.get();
            seen.push_back(w->txtDisp->text());
            for (const QString& k : keys.split(u' ', Qt::SkipEmptyParts)) {
                // Clicks the members directly; here each token is an operator, "=" or a single
                // digit used as an index.
                if (k == u"+") QTest::mouseClick(w->cmdOp[0], Qt::LeftButton);
                else if (k == u"=") QTest::mouseClick(w->cmdPM, Qt::LeftButton);
                else QTest::mouseClick(w->cmdNum[size_t(k.toInt())], Qt::LeftButton);
            }
            seen.push_back(w->txtDisp->text());
            // Ends the modal loop, which lets the menu command return to the test.
            w->close();
        });
    };
    inside(QStringLiteral("4 + 5 ="));
    main->mnucalc_Click();
    EXPECT_TRUE(mainBlocked);
    // Gives a deletion that was put off until the event loop a chance to happen before the
    // children are counted.
    processEvents();
    // No calculator is kept under the main window, so the next opening cannot bring back an old
    // one.
    EXPECT_TRUE(main->findChildren<calculator*>().isEmpty());

    inside(QString());
    // The toolbar is the second way to the same window, found by the button's name.
    main->Toolbar3_ButtonClick(QStringLiteral("Calculator"));
    processEvents();
    EXPECT_TRUE(main->findChildren<calculator*>().isEmpty());
    // The first opening goes from "0" to " 9", as 4 + 5 was entered. The second gets no keys and
    // shows "0" twice, so the 9 was not carried over.
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("0"), QStringLiteral(" 9"), QStringLiteral("0"),
                                          QStringLiteral("0")}));
}

}  // namespace
