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

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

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
