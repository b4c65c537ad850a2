#pragma once
#include <QPageRanges>
#include <QString>
#include <vector>

class QPrinter;

namespace ui {

// Prints plain text as one job in the printer's own font and margins, long lines
// wrapped and pages broken at the page's size. Only the pages the printer was set to
// (page range, order) are printed. Where the printer cannot make copies itself (a PDF
// printer), the job holds every copy, collated or not as the printer was set. False on
// any failure, with the job ended; a range that holds no page of the text starts no job.
bool printPlainText(QPrinter& printer, const QString& text, int copies);

// What the print dialog chose, beyond the printer itself.
struct PageChoice {
    QPageRanges ranges;  // empty: every page
    bool lastPageFirst = false;
    int copies = 1;  // copies the job itself has to hold
    bool collate = true;
};

// The pages (numbered from 1) of a text of pageCount pages in the order they go to paper.
std::vector<int> pagesToPrint(int pageCount, const PageChoice& choice);

}  // namespace ui
