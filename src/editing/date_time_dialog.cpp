// form7, the Insert Date - Time dialog.
#include "editing/date_time_dialog.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "ui/captions.h"
#include "ui/platform.h"
#include "ui/richtextbox.h"
#include "workspace/document_window.h"
#include "workspace/document_table.h"

namespace InsertDateTime {
namespace {

// Renders one moment in numbered formats and offers the results in a dialog list. The constructor
// only builds the controls; the list stays empty until Form_Load fills it through Entry, one row
// for each number. OK and a double click share one path: the selected row's text goes to the
// active document and the dialog accepts, while Cancel rejects and leaves the document alone. What
// gets inserted is the text shown in the row, so the moment is not read again at that point.
QString two(int n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QChar(u'0')); }
// Pads to at least four digits but cuts nothing, so 987 gives 0987. The two-digit helper keeps the
// last two digits instead, so 2005 gives 05.
QString four(int n) { return QStringLiteral("%1").arg(n, 4, 10, QChar(u'0')); }

// The locale's long time pattern without its time zone: hours, minutes and seconds.
QString longTimePattern(const QLocale& locale) {
    // A QTime has no zone to show, so the pattern's zone letters are dropped: "h:mm:ss AP t"
    // becomes "h:mm:ss AP".
    const QString pattern = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : pattern) {
        // Quoted stretches are literal text, so a t inside them is kept. The quotes are copied
        // too, because toString needs them to see the text as literal. A doubled quote flips the
        // flag twice and leaves it as it was.
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    // A zone in brackets, "(t)", is by now an empty pair. Removing it can leave a space at the end
    // or two in a row, which simplified() clears up.
    out.replace(QStringLiteral("()"), QString());
    return out.simplified();
}

QString longTime(const QTime& t, const QLocale& locale) { return locale.toString(t, longTimePattern(locale)); }

QString shortDate(const QDate& d, const QLocale& locale) { return locale.toString(d, QLocale::ShortFormat); }

}  // namespace

QString Entry(int number, const QDateTime& at, const QLocale& locale, const QString& dateSeparator,
              const QString& timeSeparator) {
    // Date and time come from the same moment, so an entry that shows both cannot mix two days
    // around midnight.
    const QDate d = at.date();
    const QTime t = at.time();
    const QString& ds = dateSeparator;
    switch (number) {
    case 1:  // long time
        return longTime(t, locale);
    case 2:  // short time: the 24-hour clock
        return two(t.hour()) + timeSeparator + two(t.minute());
    case 3: {  // medium time: the 12-hour clock
        // Hours 0 and 12 both show as 12, and 13 shows as 01. The AM or PM text is chosen from the
        // 24-hour value: 00:05 is 12:05 with the AM text, 12:05 is 12:05 with the PM text.
        const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        return two(h) + timeSeparator + two(t.minute()) + u' ' + (t.hour() < 12 ? locale.amText() : locale.pmText());
    }
    case 4:  // general date
        return shortDate(d, locale) + u' ' + longTime(t, locale);
    case 5:  // long date
        return locale.toString(d, QLocale::LongFormat);
    case 6:  // medium date
        // Only the month's short name follows the locale; the order, the hyphens and the two-digit
        // year are fixed.
        return two(d.day()) + u'-' + locale.monthName(d.month(), QLocale::ShortFormat) + u'-' + two(d.year());
    case 7:  // short date
    case 8:  // the date as text
        return shortDate(d, locale);
    case 9:
        return two(d.day()) + QStringLiteral(" - ") + two(d.month()) + QStringLiteral(" - ") + four(d.year());
    case 10:
        return two(d.day()) + u'-' + two(d.month()) + u'-' + two(d.year());
    case 11:
        return two(d.day()) + ds + two(d.month()) + ds + two(d.year());
    case 12:
        return two(d.day()) + ds + two(d.month()) + ds + four(d.year());
    case 13:
        return two(d.day()) + ds + two(d.month());
    case 14:
        return two(d.day());
    case 15:
        return two(t.hour()) + u'-' + two(t.minute()) + u'-' + two(t.second());
    case 16:
        return two(t.hour()) + u'.' + two(t.minute()) + u'.' + two(t.second());
    case 17:
        return two(t.hour()) + u'-' + two(t.minute());
    default:
        // A number outside 1 to kEntries gives an empty string rather than an error.
        return QString();
    }
}

QStringList Entries(const QDateTime& at, const QLocale& locale, const QString& dateSeparator,
                    const QString& timeSeparator) {
    QStringList entries;
    for (int n = 1; n <= kEntries; ++n) entries << Entry(n, at, locale, dateSeparator, timeSeparator);
    return entries;
}

}  // namespace InsertDateTime

namespace {

}  // namespace

form7::form7(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("form7"));
    setWindowTitle(QStringLiteral("Insert Date - Time"));
    setFixedSize(ui::twipsToPixelsX(4185), ui::twipsToPixelsY(2865));

    Frame1 = new QGroupBox(QStringLiteral("Formats"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsRect(0, 0, 2775, 2775));

    // A child of the dialog, not of Frame1, so its position counts from the dialog's corner. Being
    // created after the frame, it is stacked above it and stays visible.
    Lsttime = new QListWidget(this);
    Lsttime->setObjectName(QStringLiteral("Lsttime"));
    Lsttime->setGeometry(ui::twipsRect(120, 240, 2535, 2400));
    Lsttime->setSelectionMode(QAbstractItemView::SingleSelection);
    // Keeps the rows in the order of their entry numbers.
    Lsttime->setSortingEnabled(false);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(ui::twipsRect(2880, 120, 1215, 375));

    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(ui::twipsRect(2880, 600, 1215, 375));

    ui::fitCaptions(this);

    // Otherwise a dialog makes its first button the default one, and Enter presses it.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);

    setTabOrder(Lsttime, Command1);
    setTabOrder(Command1, Command2);
    Lsttime->setFocus();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Lsttime, &QListWidget::itemDoubleClicked, this, [this] { Lsttime_DblClick(); });
}

form7::~form7() = default;

void form7::Form_Load() {
    const QLocale locale = QLocale::system();
    const QString ds = ui::dateSeparator();
    const QString ts = ui::timeSeparator();
    // Loading again replaces the rows instead of adding a second set.
    Lsttime->clear();
    for (int n = 1; n <= InsertDateTime::kEntries; ++n)
        Lsttime->addItem(InsertDateTime::Entry(n, ui::now(), locale, ds, ts));
    // No current entry either: the list's first focus would otherwise mark entry 1,
    // and the first Down would choose entry 2.
    Lsttime->setCurrentIndex(QModelIndex());
    // With nothing selected, chosenText stays empty until the user picks a row.
    Lsttime->clearSelection();
}

QString form7::chosenText() const {
    const QList<QListWidgetItem*> chosen = Lsttime->selectedItems();
    // The selection decides, not the current row, which can exist without being chosen. Single
    // selection means there is at most one item.
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

void form7::Command1_Click() {
    const QString text = chosenText();
    // With no active document nothing is inserted, yet the dialog still closes as accepted.
    if (ui::RichTextBox* text1 = Module1::ActiveText()) text1->setSelText(text);
    accept();
}

// The first click of the pair has already selected the row, so chosenText finds it.
void form7::Lsttime_DblClick() { Command1_Click(); }

void form7::Command2_Click() { reject(); }

void form7::keyPressEvent(QKeyEvent* e) {
    // Esc closes nothing here; the close box still cancels.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // QDialog's own handler would reject the dialog on Esc, so the key must stop here. Other
        // keys go on to it.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
