#include "workspace/mdiform1.h"

// Open, Save, Save As and automatic saving. (Not built yet.)
void MDIForm1::mnuOpen_Click() {}
void MDIForm1::mnuSave_Click() {}
void MDIForm1::mnuSaveAs_Click() {}
void MDIForm1::tmrAutoSave_Timer() {}
