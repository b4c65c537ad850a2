// Form4, the About box.
#pragma once
#include <QDialog>
#include <QString>
#include <stdexcept>

#include "ui/registry.h"

class QLabel;
class QPushButton;

// The About box: modal, with no owner window, made anew for every opening.
// No button is the default or the cancel button: Enter presses the button that has
// the focus, Esc presses nothing, and the close box closes the box as "&OK" does.
class Form4 : public QDialog {
    Q_OBJECT
public:
    Form4();
    ~Form4() override;

    QLabel* Picture1;       // the title picture
    QLabel* Picture2;       // the banner picture
    QLabel* Label1;         // the credit line
    QLabel* Label2;         // the thank-you note
    QPushButton* Command1;  // "&OK"
    QPushButton* Command2;  // "&System Info ..."

    void Command1_Click();
    void Command2_Click();

    // Starts the system information tool, or tells the user it is not available.
    static void StartSysInfo();

    // A value of zero bytes: GetKeyValue fails with it rather than reporting.
    struct EmptyValue : std::runtime_error {
        EmptyValue() : std::runtime_error("registry value of zero bytes") {}
    };

    // Reads one registry value as text into KeyVal. True when it was read; false, with
    // KeyVal emptied, when the key could not be opened or the value not read (also one
    // longer than 1024 bytes). A text value is delivered as it stands, a number in
    // decimal; a value of another type leaves KeyVal as it was. Throws EmptyValue for a
    // value of zero bytes. The key is closed again in every case.
    static bool GetKeyValue(ui::registry::HKEY KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                            QString& KeyVal);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void centreOnScreen();
};
