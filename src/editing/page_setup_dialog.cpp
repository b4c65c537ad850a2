// form5, the Page Setup dialog.
#include "editing/page_setup_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/numbers.h"
#include "editing/paragraph_format.h"
#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/platform.h"
#include "ui/richtextbox.h"
#include "workspace/document_window.h"
#include "workspace/document_table.h"

namespace PageSetup {
namespace {

// Limits of qint16, held as doubles so that std::clamp can compare them directly with the rounded
// double.
constexpr double kInt16Min = -32768.0;
constexpr double kInt16Max = 32767.0;

}  // namespace

QString IndentToInchesText(int twips) {
    // Single precision at each step, as the box has always shown it.
    const float inches = float(twips) / 1440.0f;
    const float hundredths = inches * 100.0f;
    // Halves to the even neighbour, held in 16 bits.
    const double whole = std::clamp(std::nearbyint(double(hundredths)), kInt16Min, kInt16Max);
    // The clamp has to come before this cast, since converting a double outside the range of
    // qint16 is undefined.
    const float shown = float(qint16(whole)) / 100.0f;
    QString text = NumberToTextSingle(shown);
    if (text.startsWith(u' ')) text.remove(0, 1);
    return text;
}

int InchesToTwips(double inches) {
    const double twips = std::nearbyint(inches * 1440.0);
    return int(std::clamp(twips, kInt16Min, double(kMaxMarginTwips)));
}

double ReadInches(const QString& text) {
    try {
        return TextToNumber(text);
    } catch (const common::NumberOverflow&) {
        // The overflow gives no value, so the sign comes from the first character that is not a
        // blank. "-1E999" becomes -DBL_MAX, which OK refuses as below the least margin; "1E999"
        // becomes DBL_MAX, which InchesToTwips brings down to kMaxMarginTwips.
        for (const QChar c : text) {
            if (c == u' ' || c == u'\t' || c == u'\n') continue;
            return c == u'-' ? -DBL_MAX : DBL_MAX;
        }
        return DBL_MAX;
    }
}

}  // namespace PageSetup

namespace {

// A QPointer turns null by itself when the dialog is destroyed, so the next ShowDialog builds a
// new one instead of using a dead pointer.
QPointer<form5> g_open;

}  // namespace

form5::form5() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("form5"));
    // The dialog has no parent to own it, so closing has to free it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Page Setup"));
    const QRect client = ui::twipsRect(3075, 2730, 3270, 1305);
    setGeometry(client);
    setFixedSize(client.size());

    Frame1 = new QGroupBox(QStringLiteral("Margins"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ui::twipsRect(120, 60, 1935, 1155));

    // Widgets made with Frame1 as parent are placed relative to the frame, not to the dialog.
    Label1 = new QLabel(QStringLiteral("Left"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ui::twipsRect(120, 360, 270, 195));
    ui::sizeToCaption(Label1);

    txtLeft = new QLineEdit(Frame1);
    txtLeft->setObjectName(QStringLiteral("txtLeft"));
    txtLeft->setGeometry(ui::twipsRect(720, 300, 1095, 285));

    Label2 = new QLabel(QStringLiteral("Right"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(ui::twipsRect(120, 780, 375, 195));
    ui::sizeToCaption(Label2);

    txtRight = new QLineEdit(Frame1);
    txtRight->setObjectName(QStringLiteral("txtRight"));
    txtRight->setGeometry(ui::twipsRect(720, 720, 1095, 285));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(ui::twipsRect(2160, 240, 975, 375));
    cmdOK->setDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(ui::twipsRect(2160, 780, 975, 375));

    ui::fitCaptions(this);

    setTabOrder(txtLeft, txtRight);
    setTabOrder(txtRight, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

form5::~form5() = default;

form5* form5::instance() { return g_open; }

void form5::ShowDialog() {
    if (form5* open = g_open) {
        // Already open: only bring it forward; the boxes keep what they hold.
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto* dialog = new form5();
    // Loading comes before g_open is set and before the dialog is shown, so one that finds no
    // document is never seen through instance(). Never having been shown, it is not closed either
    // and must be deleted by hand.
    if (!dialog->Form_Load()) {
        delete dialog;
        return;
    }
    g_open = dialog;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->txtLeft->setFocus();
}

// The boxes show the indents at the selection, those of its first paragraph when they differ,
// although OK writes to the whole text.
bool form5::Form_Load() {
    const ui::RichTextBox* text1 = Module1::ActiveText();
    if (!text1) return false;
    txtLeft->setText(PageSetup::IndentToInchesText(ParagraphFormat::LeftIndentOf(*text1)));
    txtRight->setText(PageSetup::IndentToInchesText(ParagraphFormat::RightIndentOf(*text1)));
    return true;
}

void form5::refuse(QLineEdit* box, const QString& message) {
    ui::MsgBox(message, ui::Buttons::OK, ui::Icon::Critical, QStringLiteral("Margen"));
    box->selectAll();
    box->setFocus();
}

// Both boxes are checked before the document is touched, so a refused margin changes nothing and
// leaves the dialog open. Left is checked first, so when both are negative only the left one is
// reported.
void form5::cmdOK_Click() {
    const double left = PageSetup::ReadInches(txtLeft->text());
    if (left < PageSetup::kLeastMargin) {
        refuse(txtLeft, QStringLiteral("El margen izquierdo no puede ser menor a 0"));
        return;
    }
    const double right = PageSetup::ReadInches(txtRight->text());
    if (right < PageSetup::kLeastMargin) {
        refuse(txtRight, QStringLiteral("El margen derecho no puede ser menor a 0"));
        return;
    }
    // The dialog is modeless: the document active now, not the one it opened on.
    ui::RichTextBox* text1 = Module1::ActiveText();
    // With no document active any more, the dialog stays open and keeps what was typed.
    if (!text1) return;
    // The indent setters work on the selection, so the user's is saved, widened to the whole text
    // for the two writes, and put back afterwards.
    const int start = text1->SelStart();
    const int length = text1->SelLength();
    text1->setSelStart(0);
    text1->setSelLength(int(text1->Text().size()));
    text1->setSelIndent(PageSetup::InchesToTwips(left));
    text1->setSelRightIndent(PageSetup::InchesToTwips(right));
    text1->setSelStart(start);
    text1->setSelLength(length);
    // Closes the dialog, which WA_DeleteOnClose then destroys; no member may be used after this.
    QDialog::accept();
}

// The base class is named on purpose: a plain reject() would reach the override below, which calls
// this method again without end.
void form5::cmdCancel_Click() { QDialog::reject(); }

void form5::reject() { cmdCancel_Click(); }
