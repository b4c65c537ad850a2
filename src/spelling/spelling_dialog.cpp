// FOrt, the Check Spelling dialog.
#include "spelling/spelling_dialog.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>

#include "spelling/dictionary.h"
#include "ui/captions.h"
#include "ui/dialogs.h"
#include "ui/platform.h"
#include "ui/richtextbox.h"

using namespace Ortografia;

namespace {

// The caller passes where in pixels, already converted from twips. The button belongs to parent,
// which deletes it, so the pointer must not be freed elsewhere.
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, QRect where) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(where);
    return b;
}

// role has to be the one the widget paints its background with: Window for the label, Base for the
// line edit.
void whiteBackground(QWidget* w, QPalette::ColorRole role) {
    QPalette p = w->palette();
    p.setColor(role, Qt::white);
    w->setPalette(p);
}

// Relies on the offered word still being selected in SpellDocument from before the dialog was
// shown. When that document has been destroyed meanwhile, the pointer is null and nothing is
// replaced.
void replaceSelection(const QString& text) {
    if (SpellDocument) SpellDocument->setSelText(text);
}

}  // namespace

// Label1 and Text1 start out empty. Label1 must be given the offered word before a button is used,
// because Add and Omitt all read it from there.
FOrt::FOrt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FOrt"));
    setWindowTitle(QStringLiteral("Check Spelling"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/toolbar/Spell.png")));
    setFixedSize(ui::twipsToPixelsX(6585), ui::twipsToPixelsY(1605));

    Label2 = new QLabel(QStringLiteral("No found word"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(ui::twipsRect(120, 180, 1050, 195));
    ui::sizeToCaption(Label2);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // A word may hold characters such as < and >, which are no delimiters; with automatic format
    // detection "<b>x</b>" would show as a bold x.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(ui::twipsRect(1440, 120, 5085, 375));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without this the label does not paint its Window colour, and the white set below would not
    // show.
    Label1->setAutoFillBackground(true);
    whiteBackground(Label1, QPalette::Window);

    Label3 = new QLabel(QStringLiteral("Change with:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(ui::twipsRect(120, 600, 930, 195));
    ui::sizeToCaption(Label3);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(ui::twipsRect(1425, 555, 5070, 375));
    whiteBackground(Text1, QPalette::Base);

    BCambiar = makeButton(this, "BCambiar", "&Change", ui::twipsRect(120, 1080, 1140, 420));
    BAgregar = makeButton(this, "BAgregar", "&Add", ui::twipsRect(1440, 1080, 1095, 420));
    BOmitirT = makeButton(this, "BOmitirT", "&Omitt all", ui::twipsRect(2760, 1080, 1125, 420));
    BOmitir = makeButton(this, "BOmitir", "O&mitt", ui::twipsRect(4080, 1080, 1140, 420));
    BCancelar = makeButton(this, "BCancelar", "Ca&ncel", ui::twipsRect(5400, 1080, 1125, 420));
    // Enter in Text1 presses Change.
    BCambiar->setDefault(true);
    ui::fitCaptions(this);

    // Tab order differs from the order on screen: Add stands second in the row but comes last
    // here.
    setTabOrder(Text1, BCambiar);
    setTabOrder(BCambiar, BOmitirT);
    setTabOrder(BOmitirT, BOmitir);
    setTabOrder(BOmitir, BCancelar);
    setTabOrder(BCancelar, BAgregar);
    Text1->setFocus();

    connect(BCambiar, &QPushButton::clicked, this, &FOrt::BCambiar_Click);
    connect(BAgregar, &QPushButton::clicked, this, &FOrt::BAgregar_Click);
    connect(BOmitirT, &QPushButton::clicked, this, &FOrt::BOmitirT_Click);
    connect(BOmitir, &QPushButton::clicked, this, &FOrt::BOmitir_Click);
    connect(BCancelar, &QPushButton::clicked, this, &FOrt::BCancelar_Click);

    // Centred on the screen, not on the main window.
    if (QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// The dialog's result is the same for every button. What was chosen reaches the walk through the
// document's text, the two word lists and SpellCancel.
void FOrt::Unload() { done(QDialog::Accepted); }

void FOrt::BCambiar_Click() {
    const QString r = Text1->text();
    // A match needs only a blank after it, not one before: with "casa " in a list, "casa" and
    // "asa" pass without a question, while "cas" does not. An empty Text1 counts as found once
    // either list holds a blank, and the offered word is then deleted.
    if (IsWordInList(SpellDictionary, r) == -1 || IsWordInList(SpellIgnoreAll, r) == -1) {
        replaceSelection(r);
        Unload();
        return;
    }
    const QString question = QStringLiteral("La palabra \"") + r +
                             QStringLiteral("\" No se encuentra en el diccionario.\nEst\u00e1 seguro que desea cambiar?");
    // Any answer but Yes leaves the dialog open with Text1 as typed, so another replacement can be
    // tried.
    if (ui::MsgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes) {
        replaceSelection(r);
        Unload();
    }
}

// Adds the word offered in Label1, not what was typed in Text1, and leaves the document's text
// alone.
void FOrt::BAgregar_Click() {
    const auto tell = [](const QString& text) {
        ui::MsgBox(text, ui::Buttons::OK, ui::Icon::Exclamation, QStringLiteral("Check Spelling"));
    };
    switch (AddWord(Label1->text())) {
        case AddResult::Added:
            break;
        case AddResult::NotSaved:
            // The word stays known for this check even when the file cannot take it.
            tell(QStringLiteral("The word could not be saved to the dictionary file.\n(") + DictionaryPath + u')');
            break;
        // A refused word is not added: the dialog stays for another answer.
        case AddResult::ListNotRead:
            tell(QStringLiteral("The word could not be added: the dictionary file could not be read.\n(") +
                 DictionaryPath + u')');
            return;
        case AddResult::CannotHold:
            tell(QStringLiteral("The word could not be added: the dictionary file cannot hold its characters."));
            return;
    }
    Unload();
}

void FOrt::BOmitirT_Click() {
    // The closing blank is part of the entry: a lookup finds a word only when a blank follows it.
    SpellIgnoreAll += Label1->text() + u' ';
    Unload();
}

// Neither list changes, so the same word is offered again at its next occurrence.
void FOrt::BOmitir_Click() { Unload(); }

void FOrt::BCancelar_Click() {
    // Set before closing, because the walk tests the flag once the dialog has returned. Changes
    // already made stay in the text, and the walk sets the flag back to 0 when it ends.
    SpellCancel = -1;
    Unload();
}

void FOrt::keyPressEvent(QKeyEvent* e) {
    // Ca&ncel is no cancel button: Esc does nothing.
    if (e->matches(QKeySequence::Cancel) || e->key() == Qt::Key_Escape) {
        // Accepting the event here keeps it from QDialog, whose own handling of Esc would close
        // the dialog.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
