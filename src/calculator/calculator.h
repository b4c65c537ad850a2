/*
 * Declares the window side of the calculator, which holds its CalculatorState by value and shows
 * that object's display text in txtDisp after a key click.
 */
#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "calculator/calculator_state.h"

// The calculator window: a display and twenty keys, shown modally from Tools.
class calculator : public QDialog {
    Q_OBJECT
public:
    explicit calculator(QWidget* parent = nullptr);

    // The widgets are made in the constructor as children of the window, which deletes them;
    // nobody else may.
    QLabel* txtDisp;
    std::array<QPushButton*, 10> cmdNum;  // index = digit
    std::array<QPushButton*, 5> cmdOp;    // + - x ÷ ^
    QPushButton* cmdAC;
    QPushButton* cmdPt;
    QPushButton* cmdPi;
    QPushButton* cmdEq;  // change of sign, "+ / -"
    QPushButton* cmdPM;  // equals, "="

    // Read-only, so that a change has to go through the handlers, which also refresh the display.
    const CalculatorState& state() const { return state_; }

    void Form_Load();
    void Form_Unload();
    void cmdNum_Click(int index);
    void cmdOp_Click(int index);
    void cmdPt_Click();
    void cmdPi_Click();
    void cmdEq_Click();
    void cmdPM_Click();
    void cmdAC_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showDisplay();
    CalculatorState state_;
};
