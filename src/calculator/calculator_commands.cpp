#include "calculator/calculator.h"
#include "workspace/main_window.h"

// Tools > Calculator: modal, a fresh window each time, gone when it closes.
void MDIForm1::mnucalc_Click() {
    calculator window(this);
    window.exec();
}
