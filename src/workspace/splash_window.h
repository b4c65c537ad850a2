// Form8, the start-up splash window.
#pragma once
#include <QLabel>
#include <QWidget>

// The start-up splash: a picture with the labels "Continue" and "Exit".
class Form8 : public QWidget {
    Q_OBJECT
public:
    explicit Form8(QWidget* parent = nullptr);

    QLabel* Label1;  // "Continue"
    QLabel* Label2;  // "Exit"

    void Form_MouseMove();
    void Label1_MouseMove();
    void Label2_MouseMove();
    void Label1_Click();
    void Label2_Click();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPixmap picture_;
    QLabel* pressed_ = nullptr;  // the label where the left button went down
};

void setLabelColor(QLabel* label, const QColor& color);
