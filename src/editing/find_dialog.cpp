// Form3, the Find dialog.
#include "editing/find_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>

#include "editing/find.h"
#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/platform.h"
#include "ui/richtextbox.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

namespace {

// Runs the single modeless Find window and its search of the active document. Typing and the check
// box write straight into FindState, which the main window's Find Next command reads, while the
// button here searches with the text control's own Find. The pointer turns null when the window is
// deleted, and the next ShowDialog then builds and loads a new one. A search covers the selection
// or the text from the caret on, may ask, and then tries the whole text; a hit closes the window.
QPointer<Form3> g_open;

constexpr int kOptionsAnyCase = 0;
constexpr int kOptionsMatchCase = 4;

const QString kSearchEnded = QStringLiteral("Acabada la b\u00fasqueda");

}  // namespace

// A plain window rather than a QDialog: Enter and Esc must press nothing.
Form3::Form3(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form3"));
    // close() only schedules the deletion, so a slot that calls it can still return through this
    // object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Find"));
    resize(ui::twipsToPixelsX(5280), ui::twipsToPixelsY(1125));

    Label1 = new QLabel(QStringLiteral("Find What:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(ui::twipsRect(120, 120, 780, 195));
    ui::sizeToCaption(Label1);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(ui::twipsRect(120, 360, 3615, 285));

    Check1 = new QCheckBox(QStringLiteral("&Match Case"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(ui::twipsRect(120, 840, 1455, 195));

    Command1 = new QPushButton(QStringLiteral("&Find Next"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(ui::twipsRect(3840, 120, 1335, 375));

    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(ui::twipsRect(3840, 600, 1335, 375));

    ui::fitCaptions(this);

    setTabOrder(Text1, Check1);
    setTabOrder(Check1, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    // The box starts empty on each opening, and findText keeps its earlier value until the user
    // edits the box.
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // The box's value, whether a click or the load changed it.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

Form3::~Form3() = default;

Form3* Form3::instance() { return g_open; }

void Form3::ShowDialog() {
    Form3* dialog = g_open;
    if (!dialog) {
        // Owned by the main window, so it is destroyed with it and stays above it.
        dialog = new Form3(MDIForm1::instance());
        g_open = dialog;
        // Runs for a new window only. Calling up one that is already open leaves findPos and the
        // controls as they are.
        dialog->Form_Load();
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void Form3::Form_Load() {
    // After the dialog has been opened, Find Next starts again at the top of the document.
    FindState::findPos = 0;
    // A new box is unchecked, so only true needs carrying over. The change fires toggled, which
    // stores the same value back.
    if (FindState::matchCase) Check1->setChecked(true);
}

void Form3::Check1_Click() { FindState::matchCase = Check1->isChecked(); }

// findPos is left alone, so Find Next looks for the new text after the last hit rather than from
// the top.
void Form3::Text1_Change() { FindState::findText = Text1->text(); }

void Form3::Command1_Click() {
    const int options = Check1->isChecked() ? kOptionsMatchCase : kOptionsAnyCase;
    const int s = Module1::ActiveDocumentIndex();
    if (s == Module1::kNoDocument) return;
    // Guarded, because the questions below run an event loop in which the document can be closed.
    QPointer<Form1> form = Module1::documents[size_t(s)];
    if (!form) return;
    ui::RichTextBox* text1 = form->text1;

    // Finishes a successful search and tells the caller to stop. Position 0 is a hit at the very
    // start; only a negative result means not found.
    auto hit = [&](int found) {
        if (found < 0) return false;
        // The search has selected the occurrence.
        if (QMdiArea* area = form->mdiArea()) area->setActiveSubWindow(form);
        // The document's subwindow is made active first, then its top-level window, then the text
        // gets the focus, so the user can type at the hit.
        form->window()->activateWindow();
        text1->setFocus();
        close();
        return true;
    };
    auto ask = [](const QString& text, const QString& title) {
        return ui::MsgBox(text, ui::Buttons::YesNo, ui::Icon::Question, title) == ui::Answer::Yes;
    };

    // Read before searching, since a hit changes the selection.
    const int selStart = text1->SelStart();
    const int selLength = text1->SelLength();
    if (selLength > 0) {
        // Only the selected stretch is searched: a start of 10 and a length of 5 give the range 10
        // to 15. If the user answers Yes after a miss, control falls through to the whole-text
        // search below.
        if (hit(text1->Find(Text1->text(), selStart, selStart + selLength, options))) return;
        if (!ask(QStringLiteral("Quillmere searched in the actual selection.\n"
                                "No se encontr\u00f3 la palabra buscada.\n"
                                "\u00bfDesea empezar a buscar desde el principio?"),
                 kSearchEnded))
            return;
    } else if (selStart >= 1) {
        // Just a caret: the part from it on is tried first. A caret at 0 skips this branch and its
        // question, as the search below covers the same text.
        if (hit(text1->Find(Text1->text(), selStart, -1, options))) return;
        // From just after the first character the whole text is searched at once.
        if (selStart > 1 && !ask(QStringLiteral("Quillmere searched in ") + form->Caption() +
                                     QStringLiteral(".\nCouldn't find the requiered word.\n"
                                                    "\u00bfDo you want to search from the beggining?"),
                                 QStringLiteral("Search endend")))
            return;
    }
    // The question's answer may have let the document go away.
    if (!form) return;
    // Starts at 0 whatever the caret, so it also covers text already searched above.
    if (hit(text1->Find(Text1->text(), 0, int(text1->Text().size()), options))) return;
    // Reached only when every search has missed; the dialog stays open for another try.
    ui::MsgBox(QStringLiteral("No se ha encontrado la palabra buscada."), ui::Buttons::OK, ui::Icon::Exclamation,
               kSearchEnded);
}

void Form3::Command2_Click() { close(); }
