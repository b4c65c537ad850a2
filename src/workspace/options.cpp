#include "workspace/form6.h"
#include "workspace/mdiform1.h"

void MDIForm1::mnuopts_Click() {
    Form6 dialog(this);
    dialog.exec();
}
