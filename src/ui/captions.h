#pragma once
class QLabel;
class QWidget;

// Controls are placed in twips measured with another default font; a caption that
// does not fit its place here makes its control larger.
namespace ui {

// Marks a label that takes its caption's size, larger or smaller than it was placed with,
// when its window's captions are fitted.
void sizeToCaption(QLabel* label);

// Grows every label, button, check box and option button of a window whose caption does
// not fit; what stands to the right of or below a grown control moves with it (once the
// control has taken the spare part of the gap between them), and the frames around it and
// the window grow with it. Everything else keeps its place and size.
void fitCaptions(QWidget* window);

}  // namespace ui
