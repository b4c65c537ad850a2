// MDIForm1, the main window.
#pragma once
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>

#include "ui/choice_combo.h"
#include "ui/dialogs.h"
#include "ui/statusbar.h"

class QMdiArea;
class QMenu;
class QAction;
class Form1;

// The ruler: a picture that reports a click.
class RulerPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The main window: the frame of the multiple-document interface. Its handlers are
// defined beside the commands they belong to, each in its own subsystem's folder.
class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    // The one main window of the run (the newest one made).
    static MDIForm1* instance();

    QMdiArea* mdiArea() const { return mdiArea_; }
    // Loads (once) and shows the window maximised.
    void Show();

    // Menu items by name ("mnuOpen", "CheckBold", ...), menus by name ("mnuview", "mnucase", ...).
    QAction* item(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // Toolbar buttons by key ("Nuevo", "Web", ...).
    QAction* button(const QString& key) const;

    // Controls.
    QToolBar* CoolBar1;
    QToolBar* CoolBar2;
    QToolBar* CoolBar3;
    QToolBar* Toolbar1;
    QToolBar* Toolbar2;
    QToolBar* Toolbar3;
    ui::ChoiceCombo* list1;
    ui::ChoiceCombo* list2;
    QProgressBar* ProgressBar1;
    QLineEdit* txtrepitition;
    QLineEdit* Txtuserinput;
    RulerPicture* Picture1;
    ui::StatusBar* StatusBar1;
    QTimer* Timer1;
    QTimer* Timer2;
    QTimer* tmrAutoSave;
    ui::CommonDialog CommonDialog1;

    // --- Document workspace (src/workspace) ---
    void MDIForm_Load();
    void mnunew_Click();
    void mnuClose_Click();
    void mnuCloseAll_Click();
    void mnuMinimizeAll_Click();
    void mnuNextDoc_Click();
    void mnuPreviousDoc_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void tmrAutoSave_Timer();
    void mnuPrint_Click();
    void mnuopts_Click();
    void mnuabout_Click();
    void mnuExit_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar3_ButtonClick(const QString& key);
    void CoolBar2_MouseDown(int button);
    void CoolBar3_MouseDown(int button);
    void Toolbar1_MouseDown(int button);
    void Toolbar2_MouseDown(int button);
    void ProgressBar1_MouseDown(int button);
    void mnuestandar_Click();
    void mnufont2_Click();
    void tools_Click();
    void mnuruler_Click();
    void mnuCascade_Click();
    void mnuArrHoriz_Click();
    void mnuArrVert_Click();
    void mnuArrIcons_Click();
    void Timer1_Timer();
    void Timer2_Timer();

    // --- Editing and formatting (src/editing) ---
    void mnuUndo_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuDelete_Click();
    void mnuSelectAll_Click();
    void mnu_min_Click();
    void mnu_may_Click();
    void mnuFind_Click();
    void mnuFindNext_Click();
    void mnudate_Click();
    void mnuInsertFileName_Click();
    void mnuInsertPathAndFile_Click();
    void CheckBold_Click();
    void CheckItalic_Click();
    void CheckStrikeLine_Click();
    void mnusuper_Click();
    void mnusub_Click();
    void mnunoscript_Click();
    void List1_Click();
    void List2_Click();
    void mnuFont_Click();
    void mnumore_Click();
    void mnuless_Click();
    void mnuconfig_Click();
    void Picture1_Click();

    // --- Text encryption (src/encryption) ---
    void mnuEncryptHex_Click();
    void mnuDecryptHex_Click();
    void mnuEncryptBinary_Click();
    void mnuDecryptBinary_Click();

    // --- Spelling checker (src/spelling) ---
    void mnuspell_Click();
    void StatusBar1_PanelDblClick(int panel);

    // --- HTML editor (src/html_editor) ---
    void mnuhtml_Click();

    // --- Calculator (src/calculator) ---
    void mnucalc_Click();

    // Shows a menu as a pop-up at the mouse pointer (tests replace it).
    std::function<void(QMenu*)> popupMenu;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    void buildToolbars();
    void buildStatusBar();
    QAction* addItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut,
                     void (MDIForm1::*handler)(), bool checkable = false);
    void fillWindowList();

    QMdiArea* mdiArea_;
    // Toolbar3's place on CoolBar3: a toolbar's own layout shows its widgets again,
    // so Toolbar3 is hidden through it.
    QAction* toolsBand_ = nullptr;
    bool loaded_ = false;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> buttons_;
    QList<QAction*> windowListActions_;
};
