#include "html_editor/html_editor_window.h"
#include "workspace/main_window.h"

// Tools > HTML Editor: the editor takes over until it closes; the main window hides
// meanwhile, its documents kept as they are.
void MDIForm1::mnuhtml_Click() {
    frmEditor* editor = frmEditor::getOrCreate();
    editor->showMaximized();
    editor->activateWindow();
    editor->RichTextBox1->setFocus();
    hide();
}
