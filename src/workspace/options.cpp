#include "workspace/mdiform1.h"

// The Options dialog. (Not built yet.)
void MDIForm1::mnuopts_Click() {}
