#pragma once
#include <QString>

class QPrinter;

namespace ui {

// Prints plain text as one job in the printer's own font and margins, long lines
// wrapped and pages broken at the page's size. Where the printer cannot make copies
// itself (a PDF printer), the job holds every copy. False on any failure, with the
// job ended.
bool printPlainText(QPrinter& printer, const QString& text, int copies);

}  // namespace ui
