// Form6, the Options dialog.
#include "workspace/options_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "common/numbers.h"
#include "ui/captions.h"
#include "ui/platform.h"
#include "workspace/main_window.h"

namespace {

// Returns the widget with its own type, so that creating, naming and positioning it fit in one
// expression. The rectangle is relative to the widget's parent, which also owns the widget.
template <class W>
W* place(W* w, const char* name, const QRect& r) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(r);
    return w;
}

QLabel* headingLabel(QWidget* parent, const char* name, int blanks, const char* text) {
    auto* l = place(new QLabel(QString(blanks, u' ') + QString::fromLatin1(text), parent), name,
                    ui::twipsRect(120, 240, 4455, 615));
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // A label does not paint a background of its own, so without this the Window colour set below
    // would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    // Base and Text are the colours of entry fields; copying them into the label's own two roles
    // makes the heading look like a text box.
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    p.setColor(QPalette::WindowText, p.color(QPalette::Text));
    l->setPalette(p);
    return l;
}

QCheckBox* greyCheck(QWidget* parent, const char* name, const char* text, const QRect& r) {
    auto* c = place(new QCheckBox(QString::fromLatin1(text), parent), name, r);
    // Ticked whatever the main window's timers are doing at the moment.
    c->setChecked(true);
    c->setAutoFillBackground(true);
    c->setBackgroundRole(QPalette::Window);  // a check box would fill with its Button colour
    QPalette p = c->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    c->setPalette(p);
    return c;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, const QRect& r) {
    auto* b = place(new QPushButton(QString::fromLatin1(text), parent), name, r);
    // No button answers Enter or Escape by itself.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

// Builds both tab pages at once, one over the other, and connects the signals last. All widgets
// have the dialog or one of its frames as parent, so they are deleted with it.
Form6::Form6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsToPixelsX(5115), ui::twipsToPixelsY(3690));

    auto* strip = place(new QFrame(this), "TabStripPage", ui::twipsRect(120, 120, 4935, 3015));
    strip->setFrameShape(QFrame::StyledPanel);
    // The first addTab already makes a tab current and emits currentChanged. The connection to
    // TabStrip1_Click therefore waits until the end, since that handler uses Frame1 and Frame2,
    // which do not exist yet here.
    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(QStringLiteral("General"));
    TabStrip1->addTab(QStringLiteral("AutoSave"));
    TabStrip1->setTabToolTip(0, QStringLiteral("General"));
    TabStrip1->setTabToolTip(1, QStringLiteral("AutoSave Options"));
    TabStrip1->setDrawBase(false);
    TabStrip1->move(ui::twipsToPixelsX(120), ui::twipsToPixelsY(120));
    // No layout manages the bar, so it must be given its size here before its height is read
    // below.
    TabStrip1->adjustSize();
    // Moves only the top edge down, leaving the bottom in place, so that the page border starts
    // under the tabs with one pixel of overlap. With a bar 24 pixels high the top moves down by
    // 23.
    strip->setGeometry(strip->geometry().adjusted(0, TabStrip1->height() - 1, 0, 0));

    // Frame1 and Frame2 share the same rectangle and only one is shown at a time. They are created
    // after the strip, so they lie above it.
    Frame1 = place(new QFrame(this), "Frame1", ui::twipsRect(240, 480, 4695, 2535));
    Label1 = headingLabel(Frame1, "Label1", 87, "General Options for Quillmere.");
    Check1 = greyCheck(Frame1, "Check1", "Show Clock", ui::twipsRect(120, 1035, 4455, 375));
    Check2 = greyCheck(Frame1, "Check2", "Show Date", ui::twipsRect(120, 1560, 4455, 255));
    Command3 = button(Frame1, "Command3", "Restore Original Values", ui::twipsRect(720, 2040, 3135, 375));

    Frame2 = place(new QFrame(this), "Frame2", ui::twipsRect(240, 480, 4695, 2535));
    Label2 = headingLabel(Frame2, "Label2", 92, "Auto Save Options for Quillmere.");
    Label3 = place(new QLabel(QStringLiteral("Auto Save every"), Frame2), "Label3", ui::twipsRect(120, 1200, 1335, 255));
    Text1 = place(new QLineEdit(Frame2), "Text1", ui::twipsRect(1470, 1170, 2295, 285));
    Text1->setAlignment(Qt::AlignCenter);
    Label4 = place(new QLabel(QStringLiteral("minutes"), Frame2), "Label4", ui::twipsRect(3960, 1200, 540, 195));
    ui::sizeToCaption(Label4);
    Label5 = place(new QLabel(QStringLiteral("IMPORTANT  Auto Save will work un Pre-Saved files. If it's a new document "
                                             "that hasn't been saved yet, the save box will be opened."),
                              Frame2),
                   "Label5", ui::twipsRect(120, 1680, 4455, 735));
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Matches tab 0, which is current at the start; from then on TabStrip1_Click switches the
    // pages.
    Frame2->hide();

    Ok = button(this, "Ok", "&OK", ui::twipsRect(1080, 3240, 1335, 375));
    Cancel = button(this, "Cancel", "&Cancel", ui::twipsRect(2400, 3240, 1335, 375));
    apply = button(this, "apply", "&Apply", ui::twipsRect(3720, 3240, 1335, 375));
    // Stays off until a handler sees a change in one of the fields.
    apply->setEnabled(false);
    ui::fitCaptions(this);

    connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });
    // QCheckBox emits clicked for the user's action but not for setChecked, which is why
    // Command3_Click has to enable the apply button itself.
    connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    // Unlike clicked, textChanged is also emitted when the program calls setText, so the "0"
    // filled in by applyMinutes runs Text1_Change too.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(apply, &QPushButton::clicked, this, [this] { apply_Click(); });
    connect(Ok, &QPushButton::clicked, this, [this] { Ok_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });

    // Centring uses the dialog's own size, so it relies on setFixedSize above. Without a primary
    // screen the position is left to the window system.
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void Form6::keyPressEvent(QKeyEvent* e) {
    // QDialog would take Escape as Cancel and Enter as its default button.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Ends the key here without calling QDialog, so neither key closes the dialog; the OK and
        // Cancel buttons and the title bar's close button still do.
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Index 0 is General and shows Frame1; the other tab, AutoSave, shows Frame2. Fields on the hidden
// page keep their contents and are applied as well.
void Form6::TabStrip1_Click() {
    const bool general = TabStrip1->currentIndex() == 0;
    Frame1->setVisible(general);
    Frame2->setVisible(!general);
}

void Form6::Check1_Click() { apply->setEnabled(true); }
void Form6::Check2_Click() { apply->setEnabled(true); }
void Form6::Text1_Change() { apply->setEnabled(true); }

// Only ticks the boxes in the dialog; the main window changes when Apply or OK is pressed. The
// minutes in Text1 are left alone.
void Form6::Command3_Click() {
    Check1->setChecked(true);
    Check2->setChecked(true);
    apply->setEnabled(true);
}

// Shared by Apply and OK. It carries out the state of both boxes whether or not they were changed,
// so pressing OK in a freshly opened dialog starts both timers. Without a main window it does
// nothing.
void Form6::applyClockAndDate() {
    MDIForm1* main = MDIForm1::instance();
    if (!main) return;
    if (Check1->isChecked()) {
        main->Timer1->start();
    } else {
        main->Timer1->stop();
        // Stopping the timer only ends the updates; the last text would stay in the panel if it
        // were not cleared.
        main->StatusBar1->setPanelText(2, QString());
    }
    if (Check2->isChecked()) {
        main->Timer2->start();
    } else {
        main->Timer2->stop();
        main->StatusBar1->setPanelText(3, QString());
    }
}

// Hands the minutes to the main window as text, through its Txtuserinput field. For example, "5"
// is copied there, while "abc" fails the whole number test and is dropped without a message,
// leaving the earlier value in place.
void Form6::applyMinutes() {
    MDIForm1* main = MDIForm1::instance();
    const QString t = Text1->text();
    if (t.isEmpty()) {
        Text1->setText(QStringLiteral("0"));  // the interval stays as it was
        return;
    }
    if (main && IsWholeNumberText(t)) main->Txtuserinput->setText(t);
}

// The button is switched off before the values are applied, so a change of Text1 made by
// applyMinutes can switch it on again.
void Form6::apply_Click() {
    apply->setEnabled(false);
    applyClockAndDate();
    applyMinutes();
}

void Form6::Ok_Click() {
    applyClockAndDate();
    applyMinutes();
    accept();
}

// Closes without applying the fields; whatever an earlier press of Apply set stays in force.
void Form6::Cancel_Click() { reject(); }
