/*
 * Measures a plain text's paragraphs in one pass and checks that shape against replaceable limits
 * shared by the whole process.
 */
#include "ui/layout_limits.h"

#include <algorithm>

namespace ui {
namespace {

LayoutLimits g_limits = defaultLayoutLimits();

}  // namespace

LayoutLimits defaultLayoutLimits() { return {500'000, 2'000'000, 12'000'000}; }

LayoutLimits layoutLimits() { return g_limits; }

void setLayoutLimits(const LayoutLimits& limits) { g_limits = limits; }

bool fitsLayout(const TextShape& shape) {
    // Limits are inclusive: by default a paragraph of exactly 2'000'000 characters still fits.
    return shape.paragraphs <= g_limits.paragraphs && shape.longestParagraph <= g_limits.paragraphLength &&
           shape.characters <= g_limits.characters;
}

TextShape plainTextShape(QStringView text) {
    TextShape shape;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n' && c != 0x2029) continue;
        shape.longestParagraph = std::max(shape.longestParagraph, i - start);
        shape.characters += i - start;
        // Steps over the LF so that CR LF ends one paragraph, not two: "a\r\nbc" gives 2
        // paragraphs and 3 characters.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
        ++shape.paragraphs;
    }
    // The last paragraph has no break to close it; the count, starting at 1, already includes it.
    shape.longestParagraph = std::max(shape.longestParagraph, n - start);
    shape.characters += n - start;
    return shape;
}

}  // namespace ui
