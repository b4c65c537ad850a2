#include "workspace/keyboard_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "ui/richtextbox.h"
#include "workspace/document_window.h"
#include "workspace/main_window.h"

KeyboardFocus::KeyboardFocus(MDIForm1* main) : QObject(main), main_(main) { qApp->installEventFilter(this); }

void KeyboardFocus::toActiveDocument(MDIForm1* main) {
    QMdiArea* area = main->mdiArea();
    auto* form = qobject_cast<Form1*>(area->currentSubWindow());
    if (!form || form->isMinimized() || !form->isVisible()) {
        area->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (form->text1->isEnabled()) form->text1->setFocus(Qt::OtherFocusReason);
}

bool KeyboardFocus::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::Hide: {
            if (!watched->isWidgetType()) break;
            auto* w = static_cast<QWidget*>(watched);
            if (qobject_cast<Form1*>(w) && w->parentWidget()) {
                documentHidden();
            } else if (w->isWindow() && w != main_) {
                const Qt::WindowType type = w->windowType();
                if (type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet) windowHidden(w);
            }
            break;
        }
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            // Keys go to the focus widget first. Comparing pointers leaves alone the other
            // receivers of key events, such as the web engine's own items.
            const QWidget* focus = QApplication::focusWidget();
            if (!focus || watched != focus || focus->window() != main_) break;
            if (QApplication::activePopupWidget()) break;
            QAction* menuAction = sharedAccessKeyMenu(static_cast<QKeyEvent*>(e));
            if (!menuAction) break;
            // Qt would take turns among the menus; the first one opens every time.
            e->accept();
            if (e->type() == QEvent::KeyPress) {
                main_->menuBar()->setActiveAction(menuAction);
                if (QMenu* m = menuAction->menu()) {
                    for (QAction* a : m->actions()) {
                        if (a->isSeparator() || !a->isVisible() || !a->isEnabled()) continue;
                        m->setActiveAction(a);
                        break;
                    }
                }
            }
            return true;
        }
        default: break;
    }
    return QObject::eventFilter(watched, e);
}

QAction* KeyboardFocus::sharedAccessKeyMenu(const QKeyEvent* k) const {
    if (k->modifiers() != Qt::AltModifier || k->key() < Qt::Key_A || k->key() > Qt::Key_Z) return nullptr;
    const QKeySequence pressed(k->keyCombination());
    QAction* first = nullptr;
    int count = 0;
    for (QAction* a : main_->menuBar()->actions()) {
        if (!a->isVisible() || QKeySequence::mnemonic(a->text()) != pressed) continue;
        if (!first) first = a;
        ++count;
    }
    return count >= 2 ? first : nullptr;
}

void KeyboardFocus::windowHidden(QWidget* window) {
    // The keys go back to the owner, as a window manager would send them; with
    // none, nothing else would. A third window that has them keeps them.
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : main_;
    const QWidget* active = QApplication::activeWindow();
    if (active && active != window && active != owner) return;
    if (!owner->isVisible() || owner->isMinimized()) return;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != window && modal != owner) return;
    owner->activateWindow();
    if (owner == main_) toActiveDocument(main_);
}

void KeyboardFocus::documentHidden() {
    // Once the closing window is gone, Qt hands the keys to the next control in
    // the main window, often the face list; with no document they belong nowhere.
    const QPointer<MDIForm1> main(main_);
    QTimer::singleShot(0, main_, [main] {
        if (!main || !main->isVisible()) return;
        for (const QMdiSubWindow* w : main->mdiArea()->subWindowList())
            if (w->isVisible()) return;
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() == main) main->mdiArea()->setFocus(Qt::OtherFocusReason);
    });
}
