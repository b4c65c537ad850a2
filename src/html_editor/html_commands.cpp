#include "workspace/mdiform1.h"

// Tools > HTML Editor. (Not built yet.)
void MDIForm1::mnuhtml_Click() {}
