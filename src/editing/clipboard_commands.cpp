#include <QClipboard>
#include <QGuiApplication>

#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Module1;

// Clipboard commands, Delete, Select all, Undo and Change Case.
namespace {

QClipboard* clipboard() { return QGuiApplication::clipboard(); }

// Replaces the selection by a command. The control's own undo only takes back the
// user's typing: a command's change is undone through the snapshot or not at all.
void replaceSelection(ui::RichTextBox* box, const QString& text) {
    box->setSelText(text);
    box->document()->clearUndoRedoStacks();
}

// Each letter in its simple case form, so the text keeps its length.
QString mapLetters(const QString& text, bool upper) {
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        const char32_t m = upper ? QChar::toUpper(c) : QChar::toLower(c);
        out.append(QStringView(QChar::fromUcs4(m)));
    }
    return out;
}

void changeCase(bool upper) {
    int s = 0;
    ui::RichTextBox* box = ActiveText(&s);
    if (!box) return;
    // Through the clipboard, which keeps the selection in its old case.
    clipboard()->setText(box->SelText());
    replaceSelection(box, mapLetters(clipboard()->text(), upper));
}

}  // namespace

void TakeUndoSnapshot() {
    int s = 0;
    if (ui::RichTextBox* box = ActiveText(&s)) undoText[size_t(s)] = box->Text();
}

void MDIForm1::mnuUndo_Click() {
    int s = 0;
    ui::RichTextBox* box = ActiveText(&s);
    if (!box) return;
    const QString& snapshot = undoText[size_t(s)];
    if (!snapshot.isEmpty()) {
        box->setText(snapshot);
        return;
    }
    // No snapshot: the control takes back the user's latest typing, if any.
    box->undo();
}

void MDIForm1::mnuCut_Click() {
    int s = 0;
    ui::RichTextBox* box = ActiveText(&s);
    if (!box) return;
    TakeUndoSnapshot();
    clipboard()->clear();
    clipboard()->setText(box->SelText());
    replaceSelection(box, QString());
}

void MDIForm1::mnuCopy_Click() {
    int s = 0;
    if (ui::RichTextBox* box = ActiveText(&s)) clipboard()->setText(box->SelText());
}

void MDIForm1::mnuPaste_Click() {
    int s = 0;
    ui::RichTextBox* box = ActiveText(&s);
    if (!box) return;
    TakeUndoSnapshot();
    replaceSelection(box, clipboard()->text());
}

void MDIForm1::mnuDelete_Click() {
    int s = 0;
    ui::RichTextBox* box = ActiveText(&s);
    if (!box) return;
    TakeUndoSnapshot();
    replaceSelection(box, QString());
}

void MDIForm1::mnuSelectAll_Click() {
    int s = 0;
    ui::RichTextBox* box = ActiveText(&s);
    if (!box) return;
    box->setSelStart(0);
    box->setSelLength(int(box->Text().size()));
}

void MDIForm1::mnu_min_Click() { changeCase(false); }

void MDIForm1::mnu_may_Click() { changeCase(true); }
