#include "workspace/mdiform1.h"

// The spelling check. (Not built yet.)
void MDIForm1::mnuspell_Click() {}
void MDIForm1::StatusBar1_PanelDblClick(int) {}
