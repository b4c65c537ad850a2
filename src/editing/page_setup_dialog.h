// form5, the Page Setup dialog.
#pragma once
#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Page Setup margins: the left and right paragraph indents of the whole
// document, shown and typed in inches.
namespace PageSetup {

// The least margin, in inches, that OK accepts.
constexpr double kLeastMargin = 0.0;
// Margins are written as 16-bit whole twips.
constexpr int kMaxMarginTwips = 32767;

// An indent in twips as the box shows it: inches to the hundredth, computed in
// single precision ("0", ".5", "1.25", "-.5"). Beyond 327.67 inches either way it
// shows the 16-bit limit.
QString IndentToInchesText(int twips);

// A margin in inches as whole twips (halves to the even neighbour), at most
// kMaxMarginTwips.
int InchesToTwips(double inches);

// What a box's text reads as: TextToNumber, with a number too large for a double
// taken as the largest of its sign.
double ReadInches(const QString& text);

}  // namespace PageSetup

// The Page Setup dialog: modeless, one at a time, destroyed when it closes.
class form5 : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog, or brings forward the one already open. The dialog reads
    // the active document's indents as it opens; with no document it does not open.
    static void ShowDialog();
    // The open dialog, or nullptr.
    static form5* instance();

    // Fills the two boxes; false when there is no document to read.
    bool Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* txtLeft;
    QLabel* Label2;
    QLineEdit* txtRight;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    ~form5() override;

    // Esc and the title bar's close both cancel.
    void reject() override;

private:
    form5();
    // Shows the margin message, then selects the box's text and gives it the focus.
    void refuse(QLineEdit* box, const QString& message);
};
