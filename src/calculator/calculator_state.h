#pragma once
#include <QString>

// The calculator's registers and the transition of every key, without a window.
// One pending operation at a time, so a chain is worked strictly left to right.
class CalculatorState {
public:
    // The operations of the operator keys, by key index: "+", "-", "*", "/", "^".
    static const char* const kOperations[5];
    // The text the display shows after a failure.
    static const QString kError;
    // The text the pi key puts into the current entry.
    static const QString kPi;

    CalculatorState() { Form_Load(); }

    QString Operand1;       // left operand, and the running result
    QString Operand2;       // right operand, typed after an operator key
    QString PendingOp;      // empty or one of kOperations
    bool ResultShown = false;  // after "=" or a change of sign the next digit starts anew
    QString display;        // what txtDisp shows

    void Form_Load();
    void cmdAC_Click();
    void cmdNum_Click(int digit);
    void cmdPt_Click();
    void cmdPi_Click();
    void cmdOp_Click(int index);
    void cmdPM_Click();  // "="
    void cmdEq_Click();  // "+ / -"

    // The text the digit, point, pi and sign keys work on.
    QString& entry() { return PendingOp.isEmpty() ? Operand1 : Operand2; }

private:
    void evaluate();
    void fail();
    template <typename Steps>
    void guarded(Steps steps);
};
