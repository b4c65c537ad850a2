#include "workspace/mdiform1.h"

#include "workspace/module1.h"

// Indents, bullets and Page Setup. (Not built yet.)
void MDIForm1::mnumore_Click() {}
void MDIForm1::mnuless_Click() {}
void MDIForm1::mnuconfig_Click() {}
void MDIForm1::Picture1_Click() {}
void Module1::ToggleBullet(Form1*) {}
