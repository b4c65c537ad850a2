#include "workspace/form4.h"
#include "workspace/mdiform1.h"

// Help > About: the About box, modal over the whole program, owned by no window.
void MDIForm1::mnuabout_Click() {
    Form4 about;
    about.exec();
}
