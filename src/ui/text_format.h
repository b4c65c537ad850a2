#pragma once
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>

// The rich-text control's own measures, kept on Qt's formats so that the editor,
// the RTF reader and the RTF writer agree: twips, exactly as they were set.
namespace ui::fmt {

enum Property {
    CharOffsetTwips = QTextFormat::UserProperty + 1,
    LeftIndentTwips,
    RightIndentTwips,
    FirstIndentTwips,
};

// Vertical offset from the base line in twips, upwards when positive. The size stays;
// the screen shows it through Qt's baseline offset, a share of the font's height.
int charOffset(const QTextCharFormat& f);
void setCharOffset(QTextCharFormat& f, int twips, double pointSize);

int leftIndent(const QTextBlockFormat& f);
int rightIndent(const QTextBlockFormat& f);
int firstIndent(const QTextBlockFormat& f);  // negative for a hanging indent
void setLeftIndent(QTextBlockFormat& f, int twips);
void setRightIndent(QTextBlockFormat& f, int twips);
void setFirstIndent(QTextBlockFormat& f, int twips);

}  // namespace ui::fmt
