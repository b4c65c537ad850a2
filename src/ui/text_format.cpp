/*
 * Each measure is stored twice on a Qt format: as exact twips in a custom property, and as the
 * pixels or percentage Qt uses for layout. The setters write both, and the getters prefer the
 * twips, so rounding does not creep in between setting and reading.
 */
#include "ui/text_format.h"

#include <QFontMetricsF>
#include <cmath>

#include "ui/platform.h"

namespace ui::fmt {
namespace {

int twipsOf(const QTextFormat& f, int prop, qreal pixels) {
    // A format that never went through the setters has only Qt's pixels, which are then converted
    // and rounded.
    if (f.hasProperty(prop)) return f.intProperty(prop);
    return int(std::lround(pixelsToTwipsX(1) * pixels));
}

qreal pixelsOf(int twips) { return twips / pixelsToTwipsX(1); }

}  // namespace

int charOffset(const QTextCharFormat& f) { return f.intProperty(CharOffsetTwips); }

void setCharOffset(QTextCharFormat& f, int twips, double pointSize) {
    f.setProperty(CharOffsetTwips, twips);
    if (twips == 0) {
        f.setBaselineOffset(0.0);
        return;
    }
    // Qt moves the base line by a percentage of the font's ascent plus descent,
    // so the share depends on the face as well as the size.
    QFont font = f.font();
    // Qt rejects point sizes of zero or less, hence the fallback.
    font.setPointSizeF(pointSize > 0 ? pointSize : 10.0);
    const QFontMetricsF m(font);
    const qreal height = m.ascent() + m.descent();
    const qreal pixels = twips / pixelsToTwipsY(1);
    // At 15 twips to a pixel, 60 twips are 4 pixels; with a font height of 16 that gives 25
    // percent.
    f.setBaselineOffset(height > 0 ? pixels / height * 100.0 : 0.0);
}

int leftIndent(const QTextBlockFormat& f) { return twipsOf(f, LeftIndentTwips, f.leftMargin()); }
int rightIndent(const QTextBlockFormat& f) { return twipsOf(f, RightIndentTwips, f.rightMargin()); }
int firstIndent(const QTextBlockFormat& f) { return twipsOf(f, FirstIndentTwips, f.textIndent()); }

void setLeftIndent(QTextBlockFormat& f, int twips) {
    f.setProperty(LeftIndentTwips, twips);
    f.setLeftMargin(pixelsOf(twips));
}

void setRightIndent(QTextBlockFormat& f, int twips) {
    f.setProperty(RightIndentTwips, twips);
    f.setRightMargin(pixelsOf(twips));
}

void setFirstIndent(QTextBlockFormat& f, int twips) {
    f.setProperty(FirstIndentTwips, twips);
    f.setTextIndent(pixelsOf(twips));
}

}  // namespace ui::fmt
