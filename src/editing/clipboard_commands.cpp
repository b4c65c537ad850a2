#include "workspace/mdiform1.h"

#include "workspace/module1.h"

// Clipboard commands, Delete, Select all, Undo and Change Case. (Not built yet.)
void TakeUndoSnapshot() {}
void MDIForm1::mnuUndo_Click() {}
void MDIForm1::mnuCut_Click() {}
void MDIForm1::mnuCopy_Click() {}
void MDIForm1::mnuPaste_Click() {}
void MDIForm1::mnuDelete_Click() {}
void MDIForm1::mnuSelectAll_Click() {}
void MDIForm1::mnu_min_Click() {}
void MDIForm1::mnu_may_Click() {}
