// frmEditor, the HTML editor window.
#pragma once
#include <QHash>
#include <QMainWindow>

#include "ui/dialogs.h"
#include "ui/richtextbox.h"

class QAction;
class QFrame;
class QMenu;
class QToolBar;

// The HTML editor: one web page as plain text, with its own file dialog and a preview.
class frmEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit frmEditor(QWidget* parent = nullptr);
    ~frmEditor() override;

    // The open editor, or nullptr.
    static frmEditor* current();
    // The open editor, made (and loaded with the template) when there is none.
    static frmEditor* getOrCreate();

    // Menu items by name ("mnunew", "open", "save", "mnuprev", "exit", "about"),
    // menus by name ("file", "help"), toolbar buttons by key ("New", ... "Preview").
    QAction* item(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QAction* button(const QString& key) const;

    QFrame* CoolBar1;
    QToolBar* Toolbar1;
    ui::CommonDialog CommonDialog1;
    ui::RichTextBox* RichTextBox1;

    // The page text as it is written to a file.
    QString pageText() const;

    void Form_Load();
    void mnunew_Click();
    void open_Click();
    void save_Click();
    void mnuprev_Click();
    void exit_Click();
    void about_Click();
    void Form_Unload(bool& cancel);
    void Form_Resize();
    void Toolbar1_ButtonClick(const QString& key);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildToolbar();
    void fitCoolBar();

    QWidget* client_;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> buttons_;
};
