#include "workspace/mdiform1.h"

// Format > Font. (Not built yet.)
void MDIForm1::mnuFont_Click() {}
