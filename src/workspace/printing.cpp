/*
 * Prints the active document as plain text: the selection if there is one, otherwise the whole
 * text.
 */
#include <QPrinter>

#include "ui/printer.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"
#include "workspace/document_table.h"

using namespace Module1;

void MDIForm1::mnuPrint_Click() {
    CommonDialog1.Flags = 0;
    QPrinter printer(QPrinter::HighResolution);
    if (!CommonDialog1.ShowPrinter(printer)) return;
    const int copies = CommonDialog1.Copies;
    // Looked up only after the dialog closes; with no active text, nothing is printed.
    const ui::RichTextBox* text1 = ActiveText();
    if (!text1) return;
    const QString selected = text1->SelText();
    // Failures end quietly; the job is ended either way.
    ui::printPlainText(printer, selected.isEmpty() ? text1->Text() : selected, copies);
}
