// form7, the Insert Date - Time dialog.
#pragma once
#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QStringList>

class QGroupBox;
class QListWidget;
class QPushButton;

// The renderings of a moment that the Insert Date - Time list offers.
namespace InsertDateTime {

constexpr int kEntries = 17;

// Entry number (1 to kEntries) for the moment at: the named formats from locale,
// the fixed patterns with the given date separator ("/" in the pattern) and time
// separator.
QString Entry(int number, const QDateTime& at, const QLocale& locale, const QString& dateSeparator,
              const QString& timeSeparator);
// All entries, in the list's order, for one moment.
QStringList Entries(const QDateTime& at, const QLocale& locale, const QString& dateSeparator,
                    const QString& timeSeparator);

}  // namespace InsertDateTime

// The Insert Date - Time dialog: modal, filled from the clock each time it loads.
// No button is the default or the cancel button: Enter and Esc press nothing.
class form7 : public QDialog {
    Q_OBJECT
public:
    explicit form7(QWidget* parent = nullptr);
    ~form7() override;

    QGroupBox* Frame1;     // "Formats"
    QListWidget* Lsttime;  // the entries
    QPushButton* Command1;  // "&OK"
    QPushButton* Command2;  // "&Cancel"

    // Fills the list from the clock (ui::now()), reading it anew for every entry.
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Lsttime_DblClick();

    // The chosen entry's text; empty when none is chosen.
    QString chosenText() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
