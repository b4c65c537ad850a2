#include "workspace/mdiform1.h"

// Printing. (Not built yet.)
void MDIForm1::mnuPrint_Click() {}
