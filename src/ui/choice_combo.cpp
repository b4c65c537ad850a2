#include "ui/choice_combo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace ui {

ChoiceCombo::ChoiceCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!committingTypedText_) emit chosen(index);
    });
}

bool ChoiceCombo::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lineEdit()) {
        const bool enter = e->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        if (enter || e->type() == QEvent::FocusOut) {
            // QComboBox may take typed text that matches an entry as a choice; it is not one.
            committingTypedText_ = true;
            QTimer::singleShot(0, this, [this] { committingTypedText_ = false; });
        }
    }
    return QComboBox::eventFilter(watched, e);
}

}  // namespace ui
