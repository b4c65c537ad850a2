#pragma once
#include <QKeySequence>
#include <QString>
#include <Qt>

class QWidget;

// Keys as the window system delivers them: to an open pop-up, else to the focus
// widget of the active window, or to that window itself when nothing in it has the focus.
namespace keys {

// The widget that receives the next key; nullptr (and a test failure) when no
// window has the keyboard.
QWidget* receiver();
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void sequence(const QKeySequence& keys);
// One key per character, each to the receiver of that moment.
void type(const QString& text);

}  // namespace keys
