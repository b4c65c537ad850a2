#include "workspace/about_box.h"
#include "workspace/main_window.h"

// Help > About: the About box, modal over the whole program, owned by no window.
void MDIForm1::mnuabout_Click() {
    Form4 about;
    about.exec();
}
