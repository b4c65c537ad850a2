// Form3, the Find dialog.
#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Find dialog: modeless, one at a time, created when shown and destroyed when
// it closes (a hit, Cancel or its close box). Enter and Esc do nothing special.
class Form3 : public QWidget {
    Q_OBJECT
public:
    // Shows the dialog, or only brings forward the one already open.
    static void ShowDialog();
    // The open dialog, or nullptr.
    static Form3* instance();

    ~Form3() override;

    QLabel* Label1;       // "Find What:"
    QLineEdit* Text1;     // the search box
    QCheckBox* Check1;    // "&Match Case"
    QPushButton* Command1;  // "&Find Next"
    QPushButton* Command2;  // "&Cancel"

    void Form_Load();
    void Check1_Click();
    void Text1_Change();
    void Command1_Click();
    void Command2_Click();

private:
    explicit Form3(QWidget* parent);
};
