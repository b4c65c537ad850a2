// The standard and tools toolbars run their commands by button key.
#include <QMdiArea>
#include <QMenu>

#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Module1;

namespace {

// Passes the code to the selection's alignment unchanged: the callers below use 0 for Izquierda, 1
// for Derecha and 2 for Centrado. Without an active text it does nothing.
void align(int code) {
    ui::RichTextBox* t = ActiveText();
    if (!t) return;
    t->setSelAlignment(code);
    t = ActiveText();  // the focus goes to the document active now
    if (!t) return;
    // A disabled control (during a spelling check) cannot take the focus.
    if (t->isEnabled() && t->isVisible()) t->setFocus();
}

}  // namespace

// Keys are compared exactly, including case, and an unknown key does nothing. For "Punto" the cast
// gives null when no subwindow is active or it is not a Form1, and ToggleBullet receives that
// null.
void MDIForm1::Toolbar1_ButtonClick(const QString& key) {
    if (key == u"Nuevo") mnunew_Click();
    else if (key == u"Abrir") mnuOpen_Click();
    else if (key == u"Guardar") mnuSave_Click();
    else if (key == u"Deshacer") mnuUndo_Click();
    else if (key == u"Imprimir") mnuPrint_Click();
    else if (key == u"Buscar") mnuFind_Click();
    else if (key == u"Configurar") mnuconfig_Click();
    else if (key == u"Cortar") mnuCut_Click();
    else if (key == u"Copiar") mnuCopy_Click();
    else if (key == u"Pegar") mnuPaste_Click();
    else if (key == u"Negrita") CheckBold_Click();
    else if (key == u"Cursiva") CheckItalic_Click();
    else if (key == u"Subrayado") CheckStrikeLine_Click();
    else if (key == u"Izquierda") align(0);
    else if (key == u"Centrado") align(2);
    else if (key == u"Derecha") align(1);
    else if (key == u"Punto") ToggleBullet(qobject_cast<Form1*>(mdiArea()->currentSubWindow()));
}

// "Font" runs no command itself but opens the mnucase menu through popupMenu. That function object
// must be set beforehand, because calling an empty std::function throws.
void MDIForm1::Toolbar3_ButtonClick(const QString& key) {
    if (key == u"Web") mnuhtml_Click();
    else if (key == u"Calculator") mnucalc_Click();
    else if (key == u"Time") mnudate_Click();
    else if (key == u"Font") popupMenu(menu(QStringLiteral("mnucase")));
    else if (key == u"Spell") mnuspell_Click();
}
