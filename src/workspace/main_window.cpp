// MDIForm1, the main window.
#include "workspace/main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>

#include "ui/platform.h"
#include "workspace/document_window.h"
#include "workspace/keyboard_focus.h"
#include "workspace/document_table.h"

using namespace Module1;

namespace {
// What instance() returns: set at the start of the constructor and cleared by the destructor, so
// callers get null before the main window exists and after it is gone.
MDIForm1* g_instance = nullptr;

// Turns Qt's button into the number the MouseDown handlers take. CoolBar2_MouseDown compares it
// with 2, the right button; a button not listed gives 0, which opens nothing.
int buttonCode(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
    }
}
}  // namespace

// An ignored press would travel up to CoolBar2, whose event filter opens the View menu on the
// right button. Accepting it ends it here, and the matching release then comes to this widget too.
void RulerPicture::mousePressEvent(QMouseEvent* e) { e->accept(); }

// A click counts on release, and only with the left button still over the picture, so a user can
// drag off the ruler to call it off.
void RulerPicture::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

// Builds the whole window but loads nothing: the timers are created stopped, and the first
// document, the font lists and the extra status panels wait for the first Show.
MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
    g_instance = this;
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(ui::programName());
    setWindowIcon(QIcon(QStringLiteral(":/pictures/quillmere.png")));
    setContextMenuPolicy(Qt::PreventContextMenu);
    move(ui::twipsToPixelsX(165), ui::twipsToPixelsY(735));
    resize(ui::twipsToPixelsX(11880), ui::twipsToPixelsY(8310));

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setBackground(QApplication::palette().color(QPalette::Dark));
    setCentralWidget(mdiArea_);

    // The MouseDown handlers open their menu through this member rather than directly, so what a
    // pop-up does can be replaced. The default, exec, does not return until the menu closes.
    popupMenu = [](QMenu* m) { m->exec(QCursor::pos()); };

    buildMenus();
    buildToolbars();
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &MDIForm1::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, &MDIForm1::Timer2_Timer);
    tmrAutoSave = new QTimer(this);
    // tmrAutoSave_Timer adds one to its count per tick and compares it with the user's number
    // times 60. The interval must stay at one second for that number to mean minutes: 5 gives 300
    // ticks.
    tmrAutoSave->setInterval(1000);
    connect(tmrAutoSave, &QTimer::timeout, this, &MDIForm1::tmrAutoSave_Timer);

    // Owned by this window through its parent pointer. It filters the events of the whole
    // application and reads the menu bar and the MDI area, so it comes after both have been built.
    new KeyboardFocus(this);
}

MDIForm1::~MDIForm1() {
    // Cleared only if it still points here, so that destroying an older window does not wipe out
    // the pointer to a newer one.
    if (g_instance == this) g_instance = nullptr;
}

MDIForm1* MDIForm1::instance() { return g_instance; }

void MDIForm1::Show() {
    if (!loaded_) {
        // Set before the load runs, so that a second Show arriving during it neither loads again
        // nor opens another document. The timers start after the load because their handlers write
        // to panels it adds.
        loaded_ = true;
        MDIForm_Load();
        Timer1->start();
        Timer2->start();
        tmrAutoSave->start();
    }
    showMaximized();
    activateWindow();
}

// These lookups give null for an unknown name, and callers here use the result unchecked. A name
// passed to them must therefore match the one given in buildMenus or buildToolbars, letter case
// included.
QAction* MDIForm1::item(const QString& name) const { return items_.value(name); }
QMenu* MDIForm1::menu(const QString& name) const { return menus_.value(name); }
QAction* MDIForm1::button(const QString& key) const { return buttons_.value(key); }

// Creates one menu entry and files it in items_ under its name, the key item() looks up. An empty
// shortcut sets none, and a null handler leaves the entry unconnected. With checkable set, the
// handler alone decides the check mark.
QAction* MDIForm1::addItem(QMenu* m, const char* name, const char* caption, const QKeySequence& shortcut,
                           void (MDIForm1::*handler)(), bool checkable) {
    auto* a = m->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    if (checkable) {
        a->setCheckable(true);
        // Qt flips a checkable item before triggered; put it back, the handler flips it.
        if (handler) connect(a, &QAction::triggered, this, [this, a, handler] {
            // setChecked emits toggled, not triggered, so putting the mark back does not start
            // this handler a second time.
            a->setChecked(!a->isChecked());
            (this->*handler)();
        });
    } else if (handler) {
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    items_.insert(a->objectName(), a);
    return a;
}

void MDIForm1::buildMenus() {
    QMenuBar* bar = menuBar();
    // Adds a top-level menu when parent is null, otherwise a submenu. The menu goes into menus_
    // and its action into items_ under the same name, so menu("mnuview") gives the menu to pop up
    // and item("mnuview") its entry in the bar.
    auto addMenu = [&](QMenu* parent, const char* name, const char* caption) {
        QMenu* m = parent ? parent->addMenu(QString::fromUtf8(caption)) : bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        menus_.insert(m->objectName(), m);
        items_.insert(m->objectName(), m->menuAction());
        return m;
    };
    // Separators get an object name but are not put in items_, so item() does not find them.
    auto sep = [&](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
    };
    using K = QKeySequence;

    QMenu* file = addMenu(nullptr, "mnuFile", "&File");
    addItem(file, "mnuNew", "&New", K(Qt::CTRL | Qt::Key_Q), &MDIForm1::mnunew_Click);
    addItem(file, "mnuOpen", "&Open", K(Qt::CTRL | Qt::Key_O), &MDIForm1::mnuOpen_Click);
    addItem(file, "mnuSave", "&Save", K(Qt::CTRL | Qt::Key_G), &MDIForm1::mnuSave_Click);
    addItem(file, "mnuSaveAs", "S&ave as ...", K(), &MDIForm1::mnuSaveAs_Click);
    sep(file, "DummyA");
    addItem(file, "mnuconfig", "&Page Setup ...", K(), &MDIForm1::mnuconfig_Click);
    addItem(file, "mnuPrint", "&Print ...", K(Qt::CTRL | Qt::Key_P), &MDIForm1::mnuPrint_Click);
    sep(file, "DummyB");
    addItem(file, "mnuClose", "&Close", K(Qt::CTRL | Qt::Key_F4), &MDIForm1::mnuClose_Click);
    addItem(file, "mnuCloseAll", "C&lose all", K(), &MDIForm1::mnuCloseAll_Click);
    sep(file, "DummyAA");
    addItem(file, "mnuExit", "&Exit", K(Qt::CTRL | Qt::Key_U), &MDIForm1::mnuExit_Click);
    // The list of open windows at the end of this menu is rebuilt each time the menu is about to
    // open, so opening, closing or renaming a document needs no update here.
    connect(file, &QMenu::aboutToShow, this, &MDIForm1::fillWindowList);

    QMenu* edit = addMenu(nullptr, "mnuEdit", "&Edit");
    addItem(edit, "mnuUndo", "&Undo", K(Qt::CTRL | Qt::Key_Z), &MDIForm1::mnuUndo_Click);
    sep(edit, "DummyC");
    addItem(edit, "mnuCut", "&Cut", K(Qt::CTRL | Qt::Key_X), &MDIForm1::mnuCut_Click);
    addItem(edit, "mnuCopy", "C&opy", K(Qt::CTRL | Qt::Key_C), &MDIForm1::mnuCopy_Click);
    addItem(edit, "mnuPaste", "&Paste", K(Qt::CTRL | Qt::Key_V), &MDIForm1::mnuPaste_Click);
    addItem(edit, "mnuDelete", "&Delete", K(Qt::Key_Delete), &MDIForm1::mnuDelete_Click);
    sep(edit, "DummyD");
    addItem(edit, "mnuSelectAll", "&Select all", K(Qt::CTRL | Qt::Key_A), &MDIForm1::mnuSelectAll_Click);
    sep(edit, "DummyE");
    addItem(edit, "mnuFind", "&Find", K(Qt::CTRL | Qt::Key_F), &MDIForm1::mnuFind_Click);
    addItem(edit, "mnuFindNext", "F&ind Next", K(Qt::Key_F3), &MDIForm1::mnuFindNext_Click);

    QMenu* view = addMenu(nullptr, "mnuview", "&View");
    QMenu* bars = addMenu(view, "mnubars", "&Toolbars");
    addItem(bars, "mnuestandar", "&Standar", K(), &MDIForm1::mnuestandar_Click, true);
    addItem(bars, "mnufont2", "&Font", K(), &MDIForm1::mnufont2_Click, true);
    addItem(bars, "tools", "&Tools", K(), &MDIForm1::tools_Click, true);
    addItem(view, "mnuruler", "&Ruler", K(), &MDIForm1::mnuruler_Click, true);
    // The View items and the Format toggles keep check marks that only their handlers change.
    for (const char* n : {"mnuestandar", "mnufont2", "tools", "mnuruler"}) item(QString::fromLatin1(n))->setChecked(true);

    QMenu* insert = addMenu(nullptr, "mnuInsert", "&Insert");
    // A doubled ampersand shows as a single one; a lone one would mark the next character as the
    // access key.
    addItem(insert, "mnudate", "&Time && Date", K(), &MDIForm1::mnudate_Click);
    addItem(insert, "mnuInsertFileName", "&FileName", K(), &MDIForm1::mnuInsertFileName_Click);
    addItem(insert, "mnuInsertPathAndFile", "&Path && File", K(), &MDIForm1::mnuInsertPathAndFile_Click);

    // Shares the access key F with the File menu. Where Qt would alternate between the two on
    // Alt+F, KeyboardFocus opens the first visible one, so the order in which the menus are added
    // matters.
    QMenu* format = addMenu(nullptr, "mnuFormat", "&Format");
    addItem(format, "mnufont", "&Font", K(Qt::Key_F9), &MDIForm1::mnuFont_Click);
    sep(format, "DummyF");
    addItem(format, "mnuEncryptHex", "&Encrypt (Hex)", K(Qt::SHIFT | Qt::Key_F1), &MDIForm1::mnuEncryptHex_Click);
    addItem(format, "mnuDecryptHex", "&Decrypt (Hex)", K(Qt::SHIFT | Qt::Key_F2), &MDIForm1::mnuDecryptHex_Click);
    addItem(format, "mnuEncryptBinary", "En&crypt (Binary)", K(Qt::SHIFT | Qt::Key_F3),
            &MDIForm1::mnuEncryptBinary_Click);
    addItem(format, "mnuDecryptBinary", "Decr&ypt (Binary)", K(Qt::SHIFT | Qt::Key_F4),
            &MDIForm1::mnuDecryptBinary_Click);
    sep(format, "line");
    addItem(format, "CheckBold", "&Bold", K(Qt::CTRL | Qt::Key_N), &MDIForm1::CheckBold_Click, true);
    addItem(format, "CheckItalic", "&Italic", K(Qt::CTRL | Qt::Key_K), &MDIForm1::CheckItalic_Click, true);
    addItem(format, "CheckStrikeLine", "&Underline", K(Qt::CTRL | Qt::Key_S), &MDIForm1::CheckStrikeLine_Click, true);
    sep(format, "linea4");
    QMenu* kase = addMenu(format, "mnucase", "Chan&ge Case");
    addItem(kase, "mnu_min", "&Lower Case", K(), &MDIForm1::mnu_min_Click);
    addItem(kase, "mnu_may", "U&per case", K(), &MDIForm1::mnu_may_Click);
    QMenu* script = addMenu(format, "mnuscript", "&Script");
    addItem(script, "mnusuper", "S&uperscript", K(), &MDIForm1::mnusuper_Click);
    addItem(script, "mnusub", "&Subscript", K(), &MDIForm1::mnusub_Click);
    addItem(script, "mnunoscript", "No &Scripting", K(), &MDIForm1::mnunoscript_Click);
    sep(format, "line5");
    addItem(format, "mnumore", "&Increase Indent", K(), &MDIForm1::mnumore_Click);
    addItem(format, "mnuless", "&Reduce Indent", K(), &MDIForm1::mnuless_Click);

    QMenu* toolsMenu = addMenu(nullptr, "mnutools", "&Tools");
    addItem(toolsMenu, "mnuopts", "&Options ...", K(), &MDIForm1::mnuopts_Click);
    addItem(toolsMenu, "mnuspell", "&Check Spelling ...", K(), &MDIForm1::mnuspell_Click);
    addItem(toolsMenu, "mnuhtml", "&HTML Editor", K(), &MDIForm1::mnuhtml_Click);
    addItem(toolsMenu, "mnucalc", "C&alculator", K(), &MDIForm1::mnucalc_Click);

    QMenu* window = addMenu(nullptr, "mnuWindow", "&Window");
    addItem(window, "mnuArrHoriz", "Tile &Horizontally", K(), &MDIForm1::mnuArrHoriz_Click);
    addItem(window, "mnuArrVert", "Tile &Vertically", K(), &MDIForm1::mnuArrVert_Click);
    addItem(window, "mnuCascade", "&Cascade", K(), &MDIForm1::mnuCascade_Click);
    addItem(window, "mnuArrIcons", "&Arrange Icons", K(), &MDIForm1::mnuArrIcons_Click);
    sep(window, "DummyK");
    addItem(window, "mnuMinimizeAll", "M&inimize all", K(), &MDIForm1::mnuMinimizeAll_Click);
    sep(window, "DummyL");
    addItem(window, "mnuNextDoc", "&Next Document", K(Qt::Key_F4), &MDIForm1::mnuNextDoc_Click);
    addItem(window, "mnuPreviousDoc", "&Previous Document", K(Qt::Key_F5), &MDIForm1::mnuPreviousDoc_Click);

    QMenu* help = addMenu(nullptr, "mnuhelp", "&Help");
    addItem(help, "mnuabout", "A&bout", K(), &MDIForm1::mnuabout_Click);

    // Shortcuts act while the main window or one of its documents is active, also
    // while the menu bar is hidden behind another window's focus.
    for (QAction* a : std::as_const(items_)) addAction(a);
}

// Replaces the window entries at the end of the File menu. The entries of the last run are taken
// out first, or they would pile up with each opening; with no window open, nothing is added, not
// even the separator.
void MDIForm1::fillWindowList() {
    QMenu* file = menu(QStringLiteral("mnuFile"));
    for (QAction* a : std::as_const(windowListActions_)) {
        file->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty()) return;
    // The separator is kept in the list with the entries, so that the next run removes it as well.
    windowListActions_ << file->addSeparator();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        auto* form = qobject_cast<Form1*>(w);
        // Caption() gives a document's title as shown, while windowTitle() would give Qt's stored
        // form, in which a "[*]" is doubled.
        QString caption = form ? form->Caption() : w->windowTitle();
        caption.replace(u'&', QStringLiteral("&&"));
        // The number is filled in before the caption, so a "%1" within a caption is not taken for
        // a placeholder. Its first digit is the access key: the third window, titled "R&D",
        // becomes "&3 R&&D" and answers to 3.
        QAction* a = file->addAction(QStringLiteral("&%1 %2").arg(n).arg(caption));
        a->setCheckable(true);
        a->setChecked(w == mdiArea_->currentSubWindow());
        // The entry outlives the filling of the menu, and its window may be gone by the time it is
        // chosen. The guarded pointer is then null and the choice does nothing.
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            if (target) mdiArea_->setActiveSubWindow(target);
        });
        windowListActions_ << a;
    }
}

void MDIForm1::buildToolbars() {
    // Makes a bar docked in the main window that the user can neither move nor float. Its own
    // toggle action is hidden, which leaves showing and hiding to the View items, whose check
    // marks would not follow that action.
    auto makeBar = [this](const char* name, Qt::ToolBarArea area) {
        auto* t = new QToolBar(this);
        t->setObjectName(QString::fromLatin1(name));
        t->setMovable(false);
        t->setFloatable(false);
        t->setContextMenuPolicy(Qt::PreventContextMenu);
        t->toggleViewAction()->setVisible(false);
        addToolBar(area, t);
        return t;
    };
    // Makes a toolbar that sits inside another bar or widget. It is not docked in the main window,
    // so it does not take its orientation from a dock area and has to be given one.
    auto makeInner = [](const char* name, QWidget* parent, Qt::Orientation o) {
        auto* t = new QToolBar(parent);
        t->setObjectName(QString::fromLatin1(name));
        t->setOrientation(o);
        t->setMovable(false);
        t->setFloatable(false);
        t->setIconSize(QSize(16, 16));
        t->setContextMenuPolicy(Qt::PreventContextMenu);
        return t;
    };
    auto icon = [](const QString& key) { return QIcon(QStringLiteral(":/pictures/toolbar/%1.png").arg(key)); };

    // Top: CoolBar3 with the font toolbar and the tools toolbar.
    CoolBar3 = makeBar("CoolBar3", Qt::TopToolBarArea);
    CoolBar3->setMinimumHeight(ui::twipsToPixelsY(390));
    // The first band holds Toolbar2 and keeps its width whatever Toolbar2 shows,
    // so that the second band, Toolbar3, stays at 9195 twips.
    auto* fontBand = new QWidget(CoolBar3);
    fontBand->setObjectName(QStringLiteral("fontBand"));
    auto* fontBandLayout = new QHBoxLayout(fontBand);
    fontBandLayout->setContentsMargins(0, 0, 0, 0);
    Toolbar2 = makeInner("Toolbar2", fontBand, Qt::Horizontal);
    Toolbar2->setMinimumWidth(ui::twipsToPixelsX(8805));
    fontBandLayout->addWidget(Toolbar2);
    fontBandLayout->addStretch();
    list1 = new ui::ChoiceCombo(Toolbar2);
    list1->setObjectName(QStringLiteral("list1"));
    list1->setFixedSize(ui::twipsToPixelsX(2835), ui::twipsToPixelsY(315) + 6);
    list1->setMaxVisibleItems(20);
    list2 = new ui::ChoiceCombo(Toolbar2);
    list2->setObjectName(QStringLiteral("list2"));
    list2->setFixedSize(ui::twipsToPixelsX(615) + 12, ui::twipsToPixelsY(315) + 6);
    ProgressBar1 = new QProgressBar(Toolbar2);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedSize(ui::twipsToPixelsX(4740), ui::twipsToPixelsY(255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // Never shown: it holds the count of automatic-save ticks as text. tmrAutoSave_Timer reads it,
    // adds one and writes it back, and sets it to 0 when the interval is reached.
    txtrepitition = new QLineEdit(QStringLiteral("0"), Toolbar2);
    txtrepitition->setObjectName(QStringLiteral("txtrepitition"));
    txtrepitition->setVisible(false);
    Toolbar2->addWidget(list1);
    Toolbar2->addWidget(list2);
    Toolbar2->addSeparator();
    Toolbar2->addWidget(ProgressBar1);
    CoolBar3->addWidget(fontBand);
    {
        // Toolbar3 starts after the bar's edge, this band and one item spacing, so edge and
        // spacing come off the band's width. At 96 dpi 9195 twips are 613 pixels; with an edge of
        // 4 and a spacing of 2 the band gets 607, and 4 + 607 + 2 is 613 again.
        const int edge = CoolBar3->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, CoolBar3) +
                         CoolBar3->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, CoolBar3);
        const int spacing = CoolBar3->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, CoolBar3);
        fontBand->setFixedWidth(ui::twipsToPixelsX(9195) - edge - spacing);
    }
    connect(list1, &ui::ChoiceCombo::chosen, this, [this] { List1_Click(); });
    connect(list2, &ui::ChoiceCombo::chosen, this, [this] { List2_Click(); });

    Toolbar3 = makeInner("Toolbar3", CoolBar3, Qt::Horizontal);
    // The action that addWidget returns is kept because a QToolBar controls the visibility of its
    // widgets through their actions; tools_Click hides the band with it, not with the widget.
    toolsBand_ = CoolBar3->addWidget(Toolbar3);
    struct Key {
        const char* key;
        const char* tip;
    };
    // An entry with a null key stands for a separator. Any other key names the picture file, the
    // object, the entry in buttons_ and the argument of Toolbar3_ButtonClick, so a change to it
    // has to be made in all these places.
    const Key tools[] = {{"Web", "HTML Editor"}, {"Calculator", "Calculator"}, {nullptr, nullptr},
                         {"Time", "Time && Date"}, {nullptr, nullptr},       {"Font", "Font"},
                         {nullptr, nullptr},       {"Spell", "Check Spell"}};
    for (const Key& k : tools) {
        if (!k.key) {
            Toolbar3->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(k.key);
        QAction* a = Toolbar3->addAction(icon(key), QString());
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(k.tip));
        connect(a, &QAction::triggered, this, [this, key] { Toolbar3_ButtonClick(key); });
        // Both button toolbars file their buttons in this one map, so a key used in each would
        // leave only the later button within reach of button().
        buttons_.insert(key, a);
    }

    // Below it: the ruler bar.
    addToolBarBreak(Qt::TopToolBarArea);
    CoolBar2 = makeBar("CoolBar2", Qt::TopToolBarArea);
    CoolBar2->setMinimumHeight(ui::twipsToPixelsY(420));
    // Never shown: it holds the automatic-save interval in minutes. The starting "0" means no
    // automatic saving, since tmrAutoSave_Timer goes no further unless the interval is above zero.
    Txtuserinput = new QLineEdit(QStringLiteral("0"), CoolBar2);
    Txtuserinput->setObjectName(QStringLiteral("Txtuserinput"));
    Txtuserinput->setVisible(false);
    Picture1 = new RulerPicture(CoolBar2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap(QStringLiteral(":/pictures/ruler.png")));
    Picture1->adjustSize();
    auto* rulerIndent = new QWidget(CoolBar2);
    // An empty widget that pushes the ruler picture to the right: at 96 dpi 435 twips are 29
    // pixels, less 8 makes 21.
    rulerIndent->setFixedWidth(ui::twipsToPixelsX(435) - 8);
    CoolBar2->addWidget(rulerIndent);
    CoolBar2->addWidget(Picture1);
    connect(Picture1, &RulerPicture::clicked, this, [this] { Picture1_Click(); });

    // Left: the standard toolbar in one column.
    CoolBar1 = makeBar("CoolBar1", Qt::LeftToolBarArea);
    CoolBar1->setOrientation(Qt::Vertical);
    Toolbar1 = makeInner("Toolbar1", CoolBar1, Qt::Vertical);
    CoolBar1->addWidget(Toolbar1);
    // Plain buttons just fire, Check buttons toggle each on its own, and Group buttons are
    // checkable and belong to the exclusive group, where checking one clears the others.
    enum Style { Plain, Check, Group };
    struct Button {
        const char* key;
        const char* tip;
        Style style;
    };
    const Button standard[] = {
        {"Nuevo", "New", Plain},         {"Abrir", "Open", Plain},        {"Guardar", "Save", Plain},
        {nullptr, nullptr, Plain},       {"Deshacer", "Undo", Plain},     {nullptr, nullptr, Plain},
        {"Imprimir", "Print", Plain},    {"Buscar", "Find", Plain},       {"Configurar", "Page Setup", Plain},
        {nullptr, nullptr, Plain},       {"Cortar", "Cut", Plain},        {"Copiar", "Copy", Plain},
        {"Pegar", "Paste", Plain},       {nullptr, nullptr, Plain},       {"Negrita", "Bold", Check},
        {"Cursiva", "Italic", Check},    {"Subrayado", "Underline", Check}, {nullptr, nullptr, Plain},
        {"Izquierda", "Left", Group},    {"Centrado", "Center", Group},   {"Derecha", "Right", Group},
        {nullptr, nullptr, Plain},       {"Punto", "Bullet", Plain},
    };
    // Holds the three alignment buttons. Being exclusive, it also keeps a click on the checked
    // button from clearing it, so one alignment is always marked once the first has been set
    // below.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (const Button& b : standard) {
        if (!b.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(b.key);
        QAction* a = Toolbar1->addAction(icon(key), QString());
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(b.tip));
        if (b.style != Plain) a->setCheckable(true);
        if (b.style == Group) group->addAction(a);
        // Unlike the checkable menu items made by addItem, these buttons are not flipped back:
        // Toolbar1_ButtonClick runs when Qt has already changed the check mark.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        buttons_.insert(key, a);
    }
    // Has to follow the loop that fills buttons_. It sets the mark without emitting triggered, so
    // no alignment command runs on a document at this point.
    button(QStringLiteral("Izquierda"))->setChecked(true);

    // The right button over these controls pops up the View menu.
    for (QWidget* w : {static_cast<QWidget*>(CoolBar2), static_cast<QWidget*>(CoolBar3),
                       static_cast<QWidget*>(Toolbar1), static_cast<QWidget*>(Toolbar2),
                       static_cast<QWidget*>(ProgressBar1), static_cast<QWidget*>(Toolbar3)})
        w->installEventFilter(this);
}

void MDIForm1::buildStatusBar() {
    StatusBar1 = new ui::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    QFont f(QStringLiteral("Arial"));
    // A fractional size needs setPointSizeF, as setPointSize takes whole points. At 96 dpi 9.75
    // points are exactly 13 pixels.
    f.setPointSizeF(9.75);
    StatusBar1->setFont(f);
    setStatusBar(StatusBar1);
    connect(StatusBar1, &ui::StatusBar::panelDoubleClicked, this, &MDIForm1::StatusBar1_PanelDblClick);
}

// Handles mouse presses on the six controls that buildToolbars registered and passes every other
// event on to QMainWindow. A press on one of the six is consumed whichever button it was, so
// neither the control nor the bar around it handles it.
bool MDIForm1::eventFilter(QObject* watched, QEvent* e) {
    const bool viewPopupControl = watched == CoolBar2 || watched == CoolBar3 || watched == Toolbar1 ||
                                  watched == Toolbar2 || watched == ProgressBar1 || watched == Toolbar3;
    if (e->type() != QEvent::MouseButtonPress || !viewPopupControl) return QMainWindow::eventFilter(watched, e);
    // The cast is valid only because the test above has let nothing but button presses through.
    const int code = buttonCode(static_cast<QMouseEvent*>(e)->button());
    // Each control raises its own MouseDown; its container does not see the press.
    if (watched == CoolBar2) CoolBar2_MouseDown(code);
    else if (watched == CoolBar3) CoolBar3_MouseDown(code);
    else if (watched == Toolbar1) Toolbar1_MouseDown(code);
    else if (watched == Toolbar2) Toolbar2_MouseDown(code);
    else if (watched == ProgressBar1) ProgressBar1_MouseDown(code);
    // Toolbar3 has no MouseDown handler; it only keeps its presses from CoolBar3.
    return true;
}

// --- View pop-up -------------------------------------------------------------

void MDIForm1::CoolBar2_MouseDown(int button) {
    // The one place that opens the View menu by mouse; the other MouseDown handlers forward to it,
    // so a change here affects all of them.
    if (button == 2) popupMenu(menu(QStringLiteral("mnuview")));
}
void MDIForm1::CoolBar3_MouseDown(int button) { CoolBar2_MouseDown(button); }
void MDIForm1::Toolbar1_MouseDown(int button) { CoolBar2_MouseDown(button); }
void MDIForm1::Toolbar2_MouseDown(int button) { CoolBar2_MouseDown(button); }
void MDIForm1::ProgressBar1_MouseDown(int button) { CoolBar2_MouseDown(button); }

// --- View toggles --------------------------------------------------------------

void MDIForm1::mnuestandar_Click() {
    QAction* check = item(QStringLiteral("mnuestandar"));
    // The new state is worked out from the check mark, which addItem has put back to its value
    // before the click. A direct call from code therefore toggles just as a click does.
    const bool show = !check->isChecked();
    CoolBar1->setVisible(show);
    Toolbar1->setVisible(show);
    check->setChecked(show);
}

void MDIForm1::mnufont2_Click() {
    QAction* check = item(QStringLiteral("mnufont2"));
    const bool show = !check->isChecked();
    // Only the toolbar inside fontBand is hidden. The band keeps its fixed width, so Toolbar3 does
    // not slide to the left.
    Toolbar2->setVisible(show);
    check->setChecked(show);
}

void MDIForm1::tools_Click() {
    QAction* check = item(QStringLiteral("tools"));
    const bool show = !check->isChecked();
    toolsBand_->setVisible(show);
    check->setChecked(show);
}

void MDIForm1::mnuruler_Click() {
    QAction* check = item(QStringLiteral("mnuruler"));
    const bool show = !check->isChecked();
    check->setChecked(show);
    CoolBar2->setVisible(show);
    Picture1->setVisible(show);
}

// --- Window arrangement --------------------------------------------------------

void MDIForm1::mnuCascade_Click() { mdiArea_->cascadeSubWindows(); }

namespace {

// Tiles the windows that are not minimised in creation order: one above the other
// (each the area's full width) or side by side (each its full height).
void tile(QMdiArea* area, Qt::Orientation stacking) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
        if (!w->isMinimized()) windows << w;
    // Also guards the divisions by n below.
    if (windows.isEmpty()) return;
    const QRect r = area->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // A maximised window has to return to its normal state first, or the geometry set next
        // would not be its lasting place. Sizes are whole pixels: three windows across 1000 get
        // 333 each at 0, 333 and 666, and the last pixel stays free.
        windows[i]->showNormal();
        if (stacking == Qt::Vertical) windows[i]->setGeometry(0, i * (r.height() / n), r.width(), r.height() / n);
        else windows[i]->setGeometry(i * (r.width() / n), 0, r.width() / n, r.height());
    }
}

}  // namespace

// Horizontal tiling gives full-width strips, which are stacked vertically; hence the opposite
// orientation here and in mnuArrVert_Click.
void MDIForm1::mnuArrHoriz_Click() { tile(mdiArea_, Qt::Vertical); }

void MDIForm1::mnuArrVert_Click() { tile(mdiArea_, Qt::Horizontal); }

void MDIForm1::mnuArrIcons_Click() {
    // The minimised windows in a row along the bottom of the area.
    const QRect area = mdiArea_->viewport()->rect();
    int x = 0;
    for (QMdiSubWindow* w : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized()) continue;
        const QSize s = w->size();
        if (x + s.width() > area.width() && x > 0) x = 0;
        // Measured from the bottom edge, so windows of different heights still line up there: in
        // an area 600 high, one of 30 goes to 570.
        w->move(x, area.height() - s.height());
        x += s.width();
    }
}

// --- Exit, clock and date ------------------------------------------------------

void MDIForm1::mnuExit_Click() { ui::endProgram(); }

// Writes the time to panel 2, each part padded to two digits: five past nine shows as 09:05:00
// with a colon as separator. The clock is read once, so hour, minute and second belong to the same
// moment.
void MDIForm1::Timer1_Timer() {
    const QTime t = ui::now().time();
    const QString sep = ui::timeSeparator();
    StatusBar1->setPanelText(2, QStringLiteral("%1%2%3%4%5")
                                    .arg(t.hour(), 2, 10, QLatin1Char('0'))
                                    .arg(sep)
                                    .arg(t.minute(), 2, 10, QLatin1Char('0'))
                                    .arg(sep)
                                    .arg(t.second(), 2, 10, QLatin1Char('0')));
}

// Writes the date to panel 3 as day, month and two-digit year, whatever order the system uses;
// just the separator comes from it. With a slash, 7 March 2005 shows as 07/03/05.
void MDIForm1::Timer2_Timer() {
    const QDate d = ui::now().date();
    const QString sep = ui::dateSeparator();
    StatusBar1->setPanelText(3, QStringLiteral("%1%2%3%4%5")
                                    .arg(d.day(), 2, 10, QLatin1Char('0'))
                                    .arg(sep)
                                    .arg(d.month(), 2, 10, QLatin1Char('0'))
                                    .arg(sep)
                                    .arg(d.year() % 100, 2, 10, QLatin1Char('0')));
}

void MDIForm1::closeEvent(QCloseEvent* e) {
    // Each document window closes with its own question; a Cancel keeps it and us open.
    for (int s = 1; s <= kSlots; ++s) {
        // Slots are visited from 1 upwards, and free ones are skipped.
        Form1* form = documents[size_t(s)];
        if (!inUse[size_t(s)] || !form) continue;
        if (!form->close()) {
            // The first refusal ends the whole closing. Documents in lower slots that have already
            // closed stay closed; those in higher slots are not asked.
            e->ignore();
            return;
        }
    }
    e->accept();
    // Reached only when every document has agreed to close or none was open.
    ui::endProgram();
}
