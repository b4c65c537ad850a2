#include "workspace/mdiform1.h"

// The About box. (Not built yet.)
void MDIForm1::mnuabout_Click() {}
