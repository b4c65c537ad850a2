#include "workspace/mdiform1.h"

// Tools > Calculator. (Not built yet.)
void MDIForm1::mnucalc_Click() {}
