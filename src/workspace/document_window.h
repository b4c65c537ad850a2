// Form1, the document window.
#pragma once
#include <QMdiSubWindow>

#include "ui/richtextbox.h"

// A document window: one rich-text control, text1, that fills it. Its slot is in Tag.
class Form1 : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    ui::RichTextBox* text1;
    QString Tag;

    // The caption as shown. Qt reads "[*]" in a title as its modified marker, so a
    // file title holding it is stored with the marker doubled, Qt's way of writing it.
    QString Caption() const;
    void setCaption(const QString& caption);

    // The design size: what Cascade and a first restore give the window.
    QSize sizeHint() const override;

    void Form_Resize();
    void Text1_Change();
    void Form_Unload(bool& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int slot() const;
    // Leaves the keyboard with the main window's workspace, outside every document.
    void keysToWorkspace();
    QWidget* client_;
};
