#pragma once
#include <QRect>
#include <QTextFormat>

class QTextEdit;

// Bulleted paragraphs. Qt draws a list's marker in the font of the paragraph mark,
// which may differ from the paragraph's text (a 24-point line whose mark kept 10
// points would show a dot a third of the size). Bullet lists therefore carry no
// marker of Qt's, and the control paints the bullet in the size of the paragraph's
// first character instead.
namespace ui {

// The list format of every bulleted paragraph.
QTextListFormat bulletListFormat();

// Paints the bullets of the paragraphs of edit's document that lie in area (viewport
// coordinates), over what the edit has painted there.
void paintBullets(QTextEdit* edit, const QRect& area);

}  // namespace ui
