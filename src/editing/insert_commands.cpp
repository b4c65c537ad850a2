#include "workspace/mdiform1.h"

// The Insert commands. (Not built yet.)
void MDIForm1::mnudate_Click() {}
void MDIForm1::mnuInsertFileName_Click() {}
void MDIForm1::mnuInsertPathAndFile_Click() {}
