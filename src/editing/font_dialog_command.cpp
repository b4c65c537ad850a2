#include "editing/font_dialog.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

// Format > Font: the Font dialog, loaded anew for every opening.
void MDIForm1::mnuFont_Click() {
    Form2 dialog(this);
    dialog.Form_Load();
    if (dialog.docIndex == Module1::kNoDocument) return;
    dialog.exec();
}
