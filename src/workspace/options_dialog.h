// Form6, the Options dialog.
#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

// The Options dialog: the clock, the date and the automatic saving interval, for
// this run only. Every opening shows the design values, not the settings in force.
class Form6 : public QDialog {
    Q_OBJECT
public:
    explicit Form6(QWidget* parent = nullptr);

    QTabBar* TabStrip1;
    QFrame* Frame1;
    QLabel* Label1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QPushButton* Command3;
    QFrame* Frame2;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Text1;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* Ok;
    QPushButton* Cancel;
    QPushButton* apply;

    void TabStrip1_Click();
    void Check1_Click();
    void Check2_Click();
    void Text1_Change();
    void Command3_Click();
    void apply_Click();
    void Ok_Click();
    void Cancel_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void applyClockAndDate();
    void applyMinutes();
};
