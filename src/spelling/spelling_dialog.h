// FOrt, the Check Spelling dialog.
#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The Check Spelling dialog: offers one word of the running check.
class FOrt : public QDialog {
    Q_OBJECT
public:
    explicit FOrt(QWidget* parent = nullptr);

    QLabel* Label2;
    QLabel* Label1;  // the word offered
    QLabel* Label3;
    QLineEdit* Text1;
    QPushButton* BCambiar;
    QPushButton* BAgregar;
    QPushButton* BOmitirT;
    QPushButton* BOmitir;
    QPushButton* BCancelar;

    void BCambiar_Click();
    void BAgregar_Click();
    void BOmitirT_Click();
    void BOmitir_Click();
    void BCancelar_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Unload();
};
