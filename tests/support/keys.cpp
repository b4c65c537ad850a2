/*
 * Looks up the keyboard's owner afresh before each key, so a key that opens a menu or moves the
 * focus redirects those after it.
 */
#include "support/keys.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace keys {

QWidget* receiver() {
    // An open menu or drop-down list takes every key first.
    QWidget* w = QApplication::activePopupWidget();
    if (!w) w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w) ADD_FAILURE() << "no window has the keyboard";
    return w;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (QWidget* w = receiver()) QTest::keyClick(w, key, modifiers);
}

void sequence(const QKeySequence& keys) {
    // A sequence such as Ctrl+K, Ctrl+S is two entries, each pressed with its own modifiers.
    for (int i = 0; i < keys.count(); ++i) press(keys[i].key(), keys[i].keyboardModifiers());
}

void type(const QString& text) {
    for (const QChar c : text)
        if (QWidget* w = receiver()) QTest::keyClick(w, c.toLatin1());
}

}  // namespace keys
