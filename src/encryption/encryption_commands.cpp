#include "workspace/mdiform1.h"

#include "workspace/module1.h"

// The four encryption commands. (Not built yet.)
void MDIForm1::mnuEncryptHex_Click() {}
void MDIForm1::mnuDecryptHex_Click() {}
void MDIForm1::mnuEncryptBinary_Click() {}
void MDIForm1::mnuDecryptBinary_Click() {}
QString Module1::ByteToBinary(int) { return {}; }
int Module1::BinaryToByte(const QString&) { return 0; }
