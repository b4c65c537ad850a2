#pragma once
#include <QStringView>
#include <QtGlobal>

// What the rich-text control's layout (Qt's) can serve within about a second: past
// these, a document would take many seconds for each key or for scrolling to its
// end, or never finish laying out. bench/file_open_bench measures them.
namespace ui {

struct LayoutLimits {
    qsizetype paragraphs;       // a key near the top moves every paragraph after it
    qsizetype paragraphLength;  // a paragraph is laid out whole at every key in it
    qsizetype characters;       // the whole document is laid out once it is shown
};

// The document's paragraphs and characters as the control would hold them.
struct TextShape {
    qsizetype paragraphs = 1;
    qsizetype longestParagraph = 0;
    qsizetype characters = 0;
};

LayoutLimits defaultLayoutLimits();
// The limits in force; tests lower them.
LayoutLimits layoutLimits();
void setLayoutLimits(const LayoutLimits& limits);

bool fitsLayout(const TextShape& shape);

// Plain text split as the control splits it: at CR LF, CR, LF and U+2029.
TextShape plainTextShape(QStringView text);

}  // namespace ui
