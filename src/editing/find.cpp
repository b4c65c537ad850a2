#include "workspace/mdiform1.h"

// Find and Find Next. (Not built yet.)
void MDIForm1::mnuFind_Click() {}
void MDIForm1::mnuFindNext_Click() {}
