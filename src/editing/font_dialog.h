// Form2, the Font dialog.
#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "ui/dialogs.h"

// Faces for the Font dialog's face list, in its sorted order: letters in either case
// sort together, as the window system's sorted lists do.
QStringList SortedFaces(QStringList faces);

// The Font dialog: every choice goes to the sample Label4, and "&Aceptar" copies the
// sample's face, size, styles and colour to the selection of the document it was
// opened for.
class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    // The document slot the dialog works for; Module1::kNoDocument when none could be had.
    qint16 docIndex = 0;

    QLabel* Label1;      // "Font Face"
    QListWidget* List1;  // faces
    QLabel* Label2;      // "Size"
    QLineEdit* Text1;    // size box
    QListWidget* List2;  // sizes
    QGroupBox* Frame1;   // "Appearance"
    QCheckBox* Check1;   // "Bold"
    QCheckBox* Check2;   // "Italic"
    QCheckBox* Check3;   // "Underline"
    QCheckBox* Check4;   // "Strikethru"
    QGroupBox* Frame2;   // "Color"
    QLabel* Label3;      // colour swatch
    QLabel* Label4;      // the sample
    QPushButton* Command1;  // "&Aceptar"
    QPushButton* Command2;  // "&Cancelar"
    ui::CommonDialog CommonDialog1;

    void Form_Load();
    void List1_Click();
    void List2_Click();
    void Text1_Change();
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Label3_Click();
    void Command1_Click();
    void Command2_Click();

    // The sample's seven values.
    QString sampleFace() const;
    double sampleSize() const;
    QColor sampleColor() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setSampleFont(const std::function<void(QFont&)>& change);
    void setSampleSize(double points);
    void setMessage(const QString& text);
};
