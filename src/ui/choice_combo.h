#pragma once
#include <QComboBox>

// A drop-down combo box with an edit part whose command runs only when an entry is
// chosen (from the list, with the arrow keys, or the wheel while it has the focus),
// never for typed text. The shortcut keys of its window reach their commands also
// while the focus is here.
namespace ui {

class ChoiceCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceCombo(QWidget* parent = nullptr);

signals:
    void chosen(int index);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool overArrow(const QPoint& pos) const;
    // Set while QComboBox may take the typed text for a choice (Enter, leaving).
    bool committingTypedText_ = false;
};

}  // namespace ui
