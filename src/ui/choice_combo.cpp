#include "ui/choice_combo.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

namespace ui {
namespace {

// True while alive: QComboBox may emit activated() for typed text that matches an
// entry when Enter is pressed or the focus leaves; that is no choice.
class TypedTextScope {
public:
    explicit TypedTextScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~TypedTextScope() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

bool claimedByWindow(const QWidget* w, const QKeyEvent* k) {
    const QKeySequence pressed(k->keyCombination());
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        for (const QAction* a : p->actions())
            if (a->isEnabled() && a->shortcuts().contains(pressed)) return true;
        if (p->isWindow()) break;
    }
    return false;
}

}  // namespace

ChoiceCombo::ChoiceCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // The wheel passing over the combo neither takes the focus nor chooses.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!committingTypedText_) emit chosen(index);
    });
}

bool ChoiceCombo::event(QEvent* e) {
    // The line edit would keep Ctrl+V, Ctrl+U, Delete and the like for itself.
    if (e->type() == QEvent::ShortcutOverride && claimedByWindow(this, static_cast<QKeyEvent*>(e))) {
        e->ignore();
        return true;
    }
    return QComboBox::event(e);
}

void ChoiceCombo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        TypedTextScope typed(committingTypedText_);
        QComboBox::keyPressEvent(e);
        return;
    }
    QComboBox::keyPressEvent(e);
}

void ChoiceCombo::focusOutEvent(QFocusEvent* e) {
    TypedTextScope typed(committingTypedText_);
    QComboBox::focusOutEvent(e);
}

void ChoiceCombo::wheelEvent(QWheelEvent* e) {
    if (!hasFocus()) {
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

bool ChoiceCombo::overArrow(const QPoint& pos) const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    return style()->hitTestComplexControl(QStyle::CC_ComboBox, &opt, pos, this) == QStyle::SC_ComboBoxArrow;
}

void ChoiceCombo::mousePressEvent(QMouseEvent* e) {
    // Another button than the left one ends here, not in the toolbar behind.
    if (e->button() != Qt::LeftButton) {
        e->accept();
        return;
    }
    QComboBox::mousePressEvent(e);
}

void ChoiceCombo::contextMenuEvent(QContextMenuEvent* e) {
    // The drop-down arrow has no menu; the edit part keeps its own.
    if (e->reason() == QContextMenuEvent::Mouse && overArrow(e->pos())) {
        e->accept();
        return;
    }
    QComboBox::contextMenuEvent(e);
}

}  // namespace ui
