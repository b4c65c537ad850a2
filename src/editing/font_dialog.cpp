// Form2, the Font dialog.
#include "editing/font_dialog.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "ui/captions.h"
#include "ui/platform.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Module1;

// Lets the user compose a font on a sample label and applies it to a document's selection. The
// label holds the state: the face list, size list, size box and check boxes each change its font,
// the colour box changes its text colour, and OK copies the label's values to the document.
// Form_Load must run first, as it remembers the document's slot, fills the lists and presets the
// controls from the selection. The signals are connected before that, so presetting a control also
// runs its handler. Faces are sorted without regard to case.
QStringList SortedFaces(QStringList faces) {
    std::stable_sort(faces.begin(), faces.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        // Names that differ only in case are ordered by character code, so "Arial" comes before
        // "arial" whatever order they arrived in.
        return c != 0 ? c < 0 : a < b;
    });
    return faces;
}

namespace {

// Places a control by its left, top, width and height in twips.
void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(ui::twipsRect(left, top, width, height));
}

template <class W>
W* make(QWidget* parent, const char* name) {
    // The parent owns the control and deletes it.
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The sample: its single border stays black, while a frame of its own would take its text's colour.
class SampleLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override {
        // The label paints first, so the black border covers the frame it draws in the text
        // colour.
        QLabel::paintEvent(e);
        QPainter p(this);
        p.setPen(Qt::black);
        // drawRect with a one-pixel pen reaches one pixel past the given width and height. For a
        // label 100 pixels wide, the width 99 puts the right edge on the last visible column.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

void setColorRole(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    // Changes a copy and sets it back, so the palette's other colours are kept.
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

// The selected entry of a list, -1 when none is selected. The current item alone does
// not count: a list that takes the focus makes its first item current without choosing it.
int selectedRow(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

// TextToNumber for a typed size; a number too large for a double matches nothing.
std::optional<double> typedNumber(const QString& text) {
    try {
        return TextToNumber(text);
    } catch (const common::NumberOverflow&) {
        return std::nullopt;
    }
}

}  // namespace

Form2::Form2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Font"));
    setFixedSize(ui::twipsToPixelsX(5865), ui::twipsToPixelsY(3630));

    Label1 = make<QLabel>(this, "Label1");
    Label1->setText(QStringLiteral("Font Face"));
    place(Label1, 600, 240, 720, 195);
    ui::sizeToCaption(Label1);

    List1 = make<QListWidget>(this, "List1");
    place(List1, 120, 480, 1695, 2205);

    Label2 = make<QLabel>(this, "Label2");
    Label2->setText(QStringLiteral("Size"));
    place(Label2, 2400, 240, 300, 195);
    ui::sizeToCaption(Label2);

    Text1 = make<QLineEdit>(this, "Text1");
    // Set before the signals are connected, so Text1_Change does not run for it.
    Text1->setText(QStringLiteral("Text1"));
    place(Text1, 2160, 480, 735, 285);

    List2 = make<QListWidget>(this, "List2");
    place(List2, 2160, 840, 735, 1815);

    Frame1 = make<QGroupBox>(this, "Frame1");
    Frame1->setTitle(QStringLiteral("Appearance"));
    place(Frame1, 3360, 240, 1335, 1695);
    // The check boxes are children of Frame1, so their positions count from the frame's corner,
    // not the dialog's.
    Check1 = make<QCheckBox>(Frame1, "Check1");
    Check1->setText(QStringLiteral("Bold"));
    place(Check1, 120, 240, 855, 255);
    Check2 = make<QCheckBox>(Frame1, "Check2");
    Check2->setText(QStringLiteral("Italic"));
    place(Check2, 120, 600, 855, 255);
    Check3 = make<QCheckBox>(Frame1, "Check3");
    Check3->setText(QStringLiteral("Underline"));
    place(Check3, 120, 960, 1095, 255);
    Check4 = make<QCheckBox>(Frame1, "Check4");
    Check4->setText(QStringLiteral("Strikethru"));
    place(Check4, 120, 1320, 1095, 255);

    Frame2 = make<QGroupBox>(this, "Frame2");
    Frame2->setTitle(QStringLiteral("Color"));
    place(Frame2, 3600, 2040, 855, 855);
    Label3 = make<QLabel>(Frame2, "Label3");
    place(Label3, 120, 360, 615, 255);
    // Without this the label would not paint its Window colour, which is what shows the chosen
    // colour.
    Label3->setAutoFillBackground(true);
    setColorRole(Label3, QPalette::Window, Qt::black);
    // A QLabel has no clicked signal, so eventFilter turns mouse releases on it into Label3_Click.
    Label3->installEventFilter(this);

    Label4 = make<SampleLabel>(this, "Label4");
    Label4->setText(QStringLiteral("Sample Text"));
    place(Label4, 120, 2880, 2895, 615);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setFrameShape(QFrame::Box);
    Label4->setFrameShadow(QFrame::Plain);
    Label4->setAutoFillBackground(true);
    setColorRole(Label4, QPalette::Window, Qt::white);

    Command1 = make<QPushButton>(this, "Command1");
    Command1->setText(QStringLiteral("&Aceptar"));
    place(Command1, 4920, 480, 855, 375);
    Command2 = make<QPushButton>(this, "Command2");
    Command2->setText(QStringLiteral("&Cancelar"));
    place(Command2, 4920, 960, 855, 375);
    // Neither button is the default or the cancel button.
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    ui::fitCaptions(this);

    setTabOrder(List1, Text1);
    setTabOrder(Text1, List2);
    setTabOrder(List2, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Check3);
    setTabOrder(Check3, Check4);
    setTabOrder(Check4, Command1);
    setTabOrder(Command1, Command2);

    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when a selection is cleared; only a chosen row may change the
        // sample.
        if (selectedRow(List1) >= 0) List1_Click();
    });
    connect(List2, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedRow(List2) >= 0) List2_Click();
    });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });
    connect(Check3, &QCheckBox::toggled, this, [this] { Check3_Click(); });
    connect(Check4, &QCheckBox::toggled, this, [this] { Check4_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Form2::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    List1->setFocus();
    // Take the keyboard once the window is up, also where no window manager gives it.
    QTimer::singleShot(0, this, [this] {
        // The dialog may have been closed before the timer fires, and a hidden window must not be
        // activated. With this as the timer's context, the call is dropped if the dialog is
        // destroyed first.
        if (isVisible()) activateWindow();
    });
}

void Form2::keyPressEvent(QKeyEvent* e) {
    // No cancel button: Esc closes nothing.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool Form2::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Label3 && e->type() == QEvent::MouseButtonRelease) {
        const auto* m = static_cast<QMouseEvent*>(e);
        // Only a left release inside the label counts, so pressing and then dragging off it
        // cancels the click. Releases of other buttons are swallowed as well.
        if (m->button() == Qt::LeftButton && Label3->rect().contains(m->position().toPoint())) Label3_Click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Form2::setMessage(const QString& text) {
    // Without a main window the message is dropped.
    if (MDIForm1* main = MDIForm1::instance()) {
        main->StatusBar1->setPanelWidth(1, 3000);
        main->StatusBar1->setPanelText(1, text);
    }
}

// This is the family that was asked for, not the one the system may have put in its place.
QString Form2::sampleFace() const { return Label4->font().family(); }

double Form2::sampleSize() const {
    const QFont f = Label4->font();
    // QFont reports a negative point size when the font was set in pixels.
    if (f.pointSizeF() > 0) return f.pointSizeF();
    // A font given in pixels: its size in points on this screen.
    return ui::pixelsToTwipsY(f.pixelSize()) / 20.0;
}

QColor Form2::sampleColor() const { return Label4->palette().color(QPalette::WindowText); }

void Form2::setSampleFont(const std::function<void(QFont&)>& change) {
    // Changing a copy of the current font keeps the attributes that change does not touch, so
    // choices add up. change runs before this returns, so callers may capture locals by reference.
    QFont f = Label4->font();
    change(f);
    Label4->setFont(f);
}

void Form2::setSampleSize(double points) {
    // QFont does not accept a size of zero or less, so the sample then keeps its present one.
    if (points > 0) setSampleFont([points](QFont& f) { f.setPointSizeF(points); });
}

// --- Load ------------------------------------------------------------------------

void Form2::Form_Load() {
    setMessage(QStringLiteral("Loading fonts ... please wait"));
    const int slot = ActiveDocumentIndex();
    if (slot == kNoDocument || !documents[size_t(slot)]) {
        // No document to work for: the dialog is not shown.
        docIndex = kNoDocument;
        setMessage(QStringLiteral("Welcome to Quillmere"));
        return;
    }
    // Kept for Command1_Click, so the choices go to this slot even if another document becomes
    // active.
    docIndex = qint16(slot);
    // Rows are only added, never cleared, so a second load of the same dialog would list
    // everything twice.
    for (const QString& face : SortedFaces(ui::screenFonts())) List1->addItem(face);
    // Row 0 is size 5, so size n is in row n - 5: size 12 is in row 7 and 72 in the last row, 67.
    for (int n = 5; n <= 72; ++n) List2->addItem(NumberToText(n));

    const ui::RichTextBox* text1 = documents[size_t(docIndex)]->text1;
    if (const auto face = text1->SelFontName()) {
        for (int i = 0; i < List1->count(); ++i) {
            const QString entry = List1->item(i)->text();
            // The comparison is exact, including case. Without a match no row is selected and the
            // sample keeps its own face.
            if (entry != *face) continue;
            List1->setCurrentRow(i);
            setSampleFont([&entry](QFont& f) { f.setFamily(entry); });
            break;
        }
    }
    if (const auto size = text1->SelFontSize()) {
        // The list has whole sizes only, so 10.5 is cut to 10 and selects that row. A size outside
        // 5 to 72 selects nothing.
        const double wanted = std::trunc(*size);
        for (int i = 0; i < List2->count(); ++i) {
            const QString entry = List2->item(i)->text();
            if (TextToNumber(entry) != wanted) continue;
            // Runs List2_Click through the selection signal, which normally sets the box and the
            // sample already; the next two lines then repeat the same values.
            List2->setCurrentRow(i);
            setSampleSize(TextToNumber(entry));
            if (Text1->text() != entry) Text1->setText(entry);
            break;
        }
    }
    // When the control reports no value, the attribute counts as off. The same holds for the three
    // below.
    if (text1->SelBold().value_or(false)) {
        setSampleFont([](QFont& f) { f.setBold(true); });
        // Fires Check1_Click, which sets the same bold state on the sample again.
        Check1->setChecked(true);
    }
    if (text1->SelItalic().value_or(false)) {
        setSampleFont([](QFont& f) { f.setItalic(true); });
        Check2->setChecked(true);
    }
    if (text1->SelUnderline().value_or(false)) {
        setSampleFont([](QFont& f) { f.setUnderline(true); });
        Check3->setChecked(true);
    }
    if (text1->SelStrikeThru().value_or(false)) {
        setSampleFont([](QFont& f) { f.setStrikeOut(true); });
        Check4->setChecked(true);
    }
    setMessage(QStringLiteral("Done."));
}

// --- Choices on the sample ---------------------------------------------------------

void Form2::List1_Click() {
    const int row = selectedRow(List1);
    if (row < 0) return;
    const QString face = List1->item(row)->text();
    setSampleFont([&face](QFont& f) { f.setFamily(face); });
}

void Form2::List2_Click() {
    const int row = selectedRow(List2);
    if (row < 0) return;
    const QString entry = List2->item(row)->text();
    // A new text runs Text1_Change, which finds this row selected and calls back here. By then the
    // texts are equal, so the exchange ends. Choosing 14 while the box says 12 sets the box once,
    // and the nested call sets the sample to 14.
    if (Text1->text() != entry) Text1->setText(entry);
    if (const auto points = typedNumber(Text1->text())) setSampleSize(*points);
}

void Form2::Text1_Change() {
    const auto wanted = typedNumber(Text1->text());
    // A number too large for a double leaves the list and the sample as they are.
    if (!wanted) return;
    for (int i = 0; i < List2->count(); ++i) {
        // Only sizes in the list take effect. While 14 is being typed, the 1 matches nothing and
        // the sample stays; then 14 matches row 9. Typing 80 changes neither the list nor the
        // sample.
        if (TextToNumber(List2->item(i)->text()) != *wanted) continue;
        // Selecting a row that is already selected would send no signal, so the handler is called
        // directly.
        if (selectedRow(List2) == i) List2_Click();  // chosen again: the box shows the entry's own text
        else List2->setCurrentRow(i);
        // The box is read again because the calls above may have replaced its text with the
        // entry's own.
        if (const auto points = typedNumber(Text1->text())) setSampleSize(*points);
        return;
    }
}

void Form2::Check1_Click() {
    // The state is read from the box rather than flipped, so running again with the same state
    // changes nothing. The other three check boxes work the same way.
    const bool on = Check1->isChecked();
    setSampleFont([on](QFont& f) { f.setBold(on); });
}

void Form2::Check2_Click() {
    const bool on = Check2->isChecked();
    setSampleFont([on](QFont& f) { f.setItalic(on); });
}

void Form2::Check3_Click() {
    const bool on = Check3->isChecked();
    setSampleFont([on](QFont& f) { f.setUnderline(on); });
}

void Form2::Check4_Click() {
    const bool on = Check4->isChecked();
    setSampleFont([on](QFont& f) { f.setStrikeOut(on); });
}

void Form2::Label3_Click() {
    CommonDialog1.Flags = 0;
    // A cancelled dialog keeps its colour, which is applied all the same.
    CommonDialog1.ShowColor();
    // The colour box shows the choice as its background and the sample as its text colour;
    // sampleColor later reads it from the sample.
    setColorRole(Label3, QPalette::Window, CommonDialog1.Color);
    setColorRole(Label4, QPalette::WindowText, CommonDialog1.Color);
}

// --- Buttons -------------------------------------------------------------------------

void Form2::Command1_Click() {
    // The slot is looked up again because the document may have gone since the load. In that case
    // nothing is applied, but the dialog still accepts.
    Form1* form = docIndex != kNoDocument ? documents[size_t(docIndex)].data() : nullptr;
    if (form) {
        ui::RichTextBox* text1 = form->text1;
        // The styles are read from the sample's font, not from the check boxes, so what the user
        // saw is what is applied.
        const QFont f = Label4->font();
        text1->setSelFontName(sampleFace());
        text1->setSelFontSize(sampleSize());
        text1->setSelBold(f.bold());
        text1->setSelItalic(f.italic());
        text1->setSelUnderline(f.underline());
        text1->setSelStrikeThru(f.strikeOut());
        text1->setSelColor(sampleColor());
    }
    accept();
    // Replaces the "Done." that Form_Load left in the status bar.
    setMessage(QStringLiteral("Welcome to Quillmere"));
}

void Form2::Command2_Click() {
    // Nothing has to be undone in the document, since the choices so far changed only the sample.
    reject();
    setMessage(QStringLiteral("Welcome to Quillmere"));
}
