#pragma once
#include <QComboBox>

// A drop-down combo box with an edit part whose command runs only when an entry is
// chosen (from the list, with the arrow keys or the wheel), never for typed text.
namespace ui {

class ChoiceCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceCombo(QWidget* parent = nullptr);

signals:
    void chosen(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool committingTypedText_ = false;
};

}  // namespace ui
