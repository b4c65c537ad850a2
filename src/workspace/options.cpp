/*
 * Opens the Options dialog modally; the dialog applies its own settings.
 */
#include "workspace/options_dialog.h"
#include "workspace/main_window.h"

void MDIForm1::mnuopts_Click() {
    Form6 dialog(this);
    dialog.exec();
}
