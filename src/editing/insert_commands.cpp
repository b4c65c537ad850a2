#include "editing/date_time_dialog.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

namespace {

// Takes the undo snapshot, then puts the slot's text from the table at the selection.
void insertFromTable(const Module1::PerSlot<QString>& table) {
    // The slot first, so a full table shows its message only once.
    const int s = Module1::ActiveDocumentIndex();
    if (s == Module1::kNoDocument) return;
    TakeUndoSnapshot();
    if (Form1* form = Module1::documents[size_t(s)]) form->text1->setSelText(table[size_t(s)]);
}

}  // namespace

void MDIForm1::mnudate_Click() {
    form7 dialog(this);
    dialog.Form_Load();
    dialog.exec();
}

void MDIForm1::mnuInsertFileName_Click() { insertFromTable(Module1::fileTitle); }

void MDIForm1::mnuInsertPathAndFile_Click() { insertFromTable(Module1::filePath); }
