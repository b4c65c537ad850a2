/*
 * Works the calculator's keys on text registers: numbers stay as strings between key presses and
 * become doubles only while a step is computed. Digits go to the register chosen by entry(), an
 * operator or equals key runs evaluate(), and the result lands in Operand1 as the left side of the
 * next operation. Steps that can overflow or have no result run inside guarded(), which turns the
 * exception into the error display and empty registers.
 */
#include "calculator/calculator_state.h"

#include <QRegularExpression>
#include <cmath>

#include "common/numbers.h"

// The position is the operator key's index, and evaluate() compares PendingOp with these same
// texts.
const char* const CalculatorState::kOperations[5] = {"+", "-", "*", "/", "^"};
const QString CalculatorState::kError = QStringLiteral("-E-");
const QString CalculatorState::kPi = QStringLiteral("3.141592654");

namespace {

// A computation without a finite real result.
struct NoResult {};

// An entry in exponent form (" 1.2E+15", " 1E-05") written out with its point, so that a
// digit typed next lands after the last digit instead of in the exponent. Any other
// entry is returned as it is.
QString positional(const QString& entry) {
    static const QRegularExpression form(QStringLiteral("^([ -])(\\d*)(?:\\.(\\d*))?E([+-]\\d+)$"));
    const QRegularExpressionMatch m = form.match(entry);
    if (!m.hasMatch()) return entry;
    const QString whole = m.captured(2);
    const QString digits = whole + m.captured(3);
    // Counts the digits before the point. " 1.2E+15" has digits "12" and point 1 + 15 = 16, so 14
    // zeros follow; " 1E-05" has point 1 - 5 = -4 and becomes " .00001".
    const qsizetype point = whole.size() + m.captured(4).toInt();
    QString out = m.captured(1);
    if (point <= 0) out += u'.' + QString(-point, u'0') + digits;
    else if (point >= digits.size()) out += digits + QString(point - digits.size(), u'0');
    else out += digits.left(point) + u'.' + digits.mid(point);
    return out;
}

}  // namespace

// The registers start empty, which TextToNumber reads as 0, in line with the "0" shown.
void CalculatorState::Form_Load() {
    ResultShown = false;
    Operand1.clear();
    Operand2.clear();
    PendingOp.clear();
    display = QStringLiteral("0");
}

void CalculatorState::cmdAC_Click() {
    Operand1.clear();
    Operand2.clear();
    PendingOp.clear();
    display = QStringLiteral("0");
}

// Exceptions stop here, so none of them passes through a Qt slot into the event loop.
template <typename Steps>
void CalculatorState::guarded(Steps steps) {
    try {
        steps();
    } catch (const common::NumberOverflow&) {
        fail();
    } catch (const NoResult&) {
        fail();
    }
}

void CalculatorState::fail() {
    Operand1.clear();
    Operand2.clear();
    PendingOp.clear();
    display = kError;
}

void CalculatorState::evaluate() {
    if (PendingOp.isEmpty()) return;
    const double a = TextToNumber(Operand1);
    const double b = TextToNumber(Operand2);
    double r = 0;
    if (PendingOp == u"+") r = a + b;
    else if (PendingOp == u"-") r = a - b;
    else if (PendingOp == u"*") r = a * b;
    else if (PendingOp == u"/") {
        if (b == 0) throw NoResult{};
        r = a / b;
    } else r = std::pow(a, b);
    // Catches overflow to infinity as well as powers without a real value, such as -8 ^ .5.
    if (!std::isfinite(r)) throw NoResult{};
    // The result is stored rounded to 15 digits, and a chain goes on from that text: 1 / 3 x 3
    // gives .999999999999999.
    Operand1 = NumberToText(r);
    Operand2.clear();
}

void CalculatorState::cmdNum_Click(int digit) {
    guarded([&] {
        if (ResultShown) {
            Operand1.clear();
            Operand2.clear();
            PendingOp.clear();
            ResultShown = false;
        }
        // Taken only after the reset above, because entry() picks the register by PendingOp.
        QString& e = entry();
        const QString typed = positional(e) + QChar(u'0' + digit);
        // Zeros after the point stay as typed; anything else takes the number's own form.
        if (digit == 0 && typed.contains(u'.')) e = typed;
        else e = NumberToText(TextToNumber(typed));
        display = e;
    });
}

void CalculatorState::cmdPt_Click() {
    entry() += u'.';
    display = entry();
}

void CalculatorState::cmdPi_Click() {
    entry() = kPi;
    display = entry();
}

void CalculatorState::cmdOp_Click(int index) {
    guarded([&] {
        // Must run before PendingOp is replaced, as it works out the earlier operation: in 2 + 3 x
        // 4 the "x" key first makes 5, and equals then gives 20.
        evaluate();
        display = Operand1;
        PendingOp = QString::fromLatin1(kOperations[index]);
        ResultShown = false;
    });
}

void CalculatorState::cmdPM_Click() {
    guarded([&] {
        evaluate();
        display = Operand1;
        // With no operation pending, another press of equals leaves the result as it is.
        PendingOp.clear();
        ResultShown = true;
    });
}

void CalculatorState::cmdEq_Click() {
    guarded([&] {
        QString& e = entry();
        e = NumberToText(-TextToNumber(e));
        display = e;
        ResultShown = true;
    });
}
