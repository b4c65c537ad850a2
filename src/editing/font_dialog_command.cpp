#include "editing/form2.h"
#include "workspace/mdiform1.h"
#include "workspace/module1.h"

// Format > Font: the Font dialog, loaded anew for every opening.
void MDIForm1::mnuFont_Click() {
    Form2 dialog(this);
    dialog.Form_Load();
    if (dialog.docIndex == Module1::kNoDocument) return;
    dialog.exec();
}
