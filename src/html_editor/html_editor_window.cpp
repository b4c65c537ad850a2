// frmEditor, the HTML editor window.
#include "html_editor/html_editor_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTextDocument>
#include <QToolBar>
#include <algorithm>

#include "html_editor/preview_window.h"
#include "html_editor/page_file.h"
#include "ui/layout_limits.h"
#include "ui/platform.h"
#include "workspace/main_window.h"

namespace {

// A guarded pointer: it turns null by itself when the editor is destroyed, so current() and
// getOrCreate() do not meet a deleted window.
QPointer<frmEditor> g_editor;

// The name is the resource's file name without its ending: "Html" gives
// ":/pictures/toolbar/Html.png".
QIcon picture(const char* name) { return QIcon(QStringLiteral(":/pictures/toolbar/%1.png").arg(QLatin1String(name))); }

// The toolbar's "Close" picture: a red cross.
QIcon closePicture() {
    QPixmap pm(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared before the cross is drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
    return QIcon(pm);
}

void tellFailure(const QString& what, const QString& path) {
    ui::MsgBox(what + QStringLiteral("\n(") + path + u')', ui::Buttons::OK, ui::Icon::Exclamation);
}

}  // namespace

// The widgets are placed by hand in twips, without a layout, so they follow the window only
// through eventFilter. Closing deletes the editor (WA_DeleteOnClose), and the next one starts from
// the template again.
frmEditor::frmEditor(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmEditor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillmere - HTML Editor"));
    setWindowIcon(picture("Html"));
    resize(ui::twipsToPixelsX(6930), ui::twipsToPixelsY(6930));

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    RichTextBox1 = new ui::RichTextBox(client_);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    // No Edit menu here: the box keeps its own editing keys.
    RichTextBox1->setMenuShortcutsFirst(false);
    RichTextBox1->setGeometry(0, ui::twipsToPixelsY(360), ui::twipsToPixelsX(6975), ui::twipsToPixelsY(6495));

    // Made after the text box and so stacked above it: the bar is 390 twips high while the box
    // starts at 360, and the bar covers the 30 they share.
    CoolBar1 = new QFrame(client_);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    CoolBar1->setAutoFillBackground(true);
    CoolBar1->setGeometry(0, 0, ui::twipsToPixelsX(6930), ui::twipsToPixelsY(390));
    CoolBar1->setMinimumHeight(ui::twipsToPixelsY(330));

    buildMenus();
    buildToolbar();
    // Installed once the box, the cool bar and the toolbar exist, because a resize of the client
    // area touches all three.
    client_->installEventFilter(this);
    Form_Load();
}

frmEditor::~frmEditor() {
    // closeEvent has usually cleared the pointer already, and it may by now refer to a newer
    // editor, which must stay registered.
    if (g_editor == this) g_editor = nullptr;
}

frmEditor* frmEditor::current() { return g_editor; }

frmEditor* frmEditor::getOrCreate() {
    // Made without a parent, so the deletion on closing is what frees it.
    if (!g_editor) g_editor = new frmEditor();
    return g_editor;
}

// These three lookups give nullptr for an unknown name.
QAction* frmEditor::item(const QString& name) const { return items_.value(name); }
QMenu* frmEditor::menu(const QString& name) const { return menus_.value(name); }
QAction* frmEditor::button(const QString& key) const { return buttons_.value(key); }

void frmEditor::buildMenus() {
    auto addMenu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        // The object name doubles as the lookup key, here and for the items below. A second entry
        // with the same name would replace the first in the table, so names must differ.
        menus_.insert(m->objectName(), m);
        return m;
    };
    auto addItem = [this](QMenu* m, const char* name, const char* caption, const QKeySequence& shortcut,
                          void (frmEditor::*handler)()) {
        QAction* a = m->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) {
            a->setShortcut(shortcut);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        // The handler is a member function pointer, called on this editor; the signal's "checked"
        // argument is dropped. With the editor as context, the connection ends when the editor
        // does.
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        items_.insert(a->objectName(), a);
    };
    auto addSeparator = [this](QMenu* m, const char* name) {
        QAction* a = m->addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        // Separators are entered too, so item("line") and item("menu") find them.
        items_.insert(a->objectName(), a);
    };

    QMenu* file = addMenu("file", "&File");
    addItem(file, "mnunew", "New", QKeySequence(Qt::CTRL | Qt::Key_N), &frmEditor::mnunew_Click);
    addItem(file, "open", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O), &frmEditor::open_Click);
    addItem(file, "save", "&Save", QKeySequence(Qt::CTRL | Qt::Key_G), &frmEditor::save_Click);
    addSeparator(file, "line");
    addItem(file, "mnuprev", "&Preview", QKeySequence(Qt::Key_F5), &frmEditor::mnuprev_Click);
    addSeparator(file, "menu");
    addItem(file, "exit", "&Exit", QKeySequence(), &frmEditor::exit_Click);

    QMenu* help = addMenu("help", "&Help");
    addItem(help, "about", "&About", QKeySequence(), &frmEditor::about_Click);
}

void frmEditor::buildToolbar() {
    // A child of the cool bar, not added to the main window's toolbar area, so its position is set
    // here and its width by fitCoolBar.
    Toolbar1 = new QToolBar(CoolBar1);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
    Toolbar1->setGeometry(ui::twipsToPixelsX(30), ui::twipsToPixelsY(30), ui::twipsToPixelsX(6810),
                          ui::twipsToPixelsY(330));

    struct Key {
        const char* key;
        const char* tip;
        QIcon icon;
    };
    // An entry with a null key stands for a separator. The other keys are the words
    // Toolbar1_ButtonClick compares with, so a key changed here must be changed there too.
    const Key keys[] = {{"New", "New", picture("Nuevo")},        {"Open", "Open", picture("Abrir")},
                        {"Save", "Save", picture("Guardar")},    {nullptr, nullptr, {}},
                        {"Close", "Exit", closePicture()},       {nullptr, nullptr, {}},
                        {"Preview", "Preview", picture("Preview")}};
    for (const Key& k : keys) {
        if (!k.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(k.key);
        QAction* a = Toolbar1->addAction(k.icon, QString());
        a->setObjectName(key);
        a->setToolTip(QString::fromLatin1(k.tip));
        // The key is captured by value, as the lambda outlives the loop.
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        buttons_.insert(key, a);
    }
}

// Read from the box's raw text: its plain Text turns line breaks within a line into
// paragraph breaks and no-break spaces into blanks.
QString frmEditor::pageText() const { return PageFile::FromBox(RichTextBox1->document()->toRawText()); }

void frmEditor::Form_Load() { RichTextBox1->setText(PageFile::NewPageTemplate()); }

void frmEditor::mnunew_Click() { RichTextBox1->setText(PageFile::NewPageTemplate()); }

// The box is changed only by the last step: cancelling the dialog, a failed read or a page that is
// too large leaves the current page as it was.
void frmEditor::open_Click() {
    CommonDialog1.Filter = PageFile::PageFilter();
    if (!CommonDialog1.ShowOpen()) return;
    QString text;
    const textfile::ReadResult read = PageFile::Read(CommonDialog1.FileName, text);
    if (read == textfile::ReadResult::Failed) {
        tellFailure(QStringLiteral("The page could not be opened."), CommonDialog1.FileName);
        return;
    }
    // A page past what the box's layout can serve would hang or take the program down.
    const QString boxText = read == textfile::ReadResult::Read ? PageFile::ToBox(text) : QString();
    // The shape is measured on the box's form of the text, since that is what gets laid out. For
    // TooLarge the box text is empty and would fit, so the read result has to be tested as well.
    if (read == textfile::ReadResult::TooLarge || !ui::fitsLayout(ui::plainTextShape(boxText))) {
        tellFailure(QStringLiteral("The file is too large to open."), CommonDialog1.FileName);
        return;
    }
    RichTextBox1->setText(boxText);
}

void frmEditor::save_Click() {
    CommonDialog1.Filter = PageFile::PageFilter();
    if (!CommonDialog1.ShowSave()) return;
    if (!PageFile::Write(CommonDialog1.FileName, pageText()))
        tellFailure(QStringLiteral("The page could not be saved."), CommonDialog1.FileName);
}

// Previews the box's current text, saved or not, by way of a file in the program folder that is
// overwritten each time. The file is written before the window is fetched, so a failed write
// neither opens a window nor reloads an open one.
void frmEditor::mnuprev_Click() {
    const QString path = PageFile::PreviewPath(ui::programFolder());
    if (!PageFile::Write(path, pageText())) {
        tellFailure(QStringLiteral("The preview file could not be written."), path);
        return;
    }
    Browser* view = Browser::getOrCreate();
    // Only a hidden window, such as one just made, is maximised; one already on screen keeps the
    // size the user gave it.
    if (view->isHidden()) view->showMaximized();
    view->raise();
    view->activateWindow();
    // Loaded on each preview, as the path stays the same while the content changes.
    view->Navigate(path);
}

// Takes the same way out as the window's own close button, through closeEvent.
void frmEditor::exit_Click() { close(); }

void frmEditor::about_Click() {
    if (MDIForm1* main = MDIForm1::instance()) main->mnuabout_Click();
}

void frmEditor::Form_Unload(bool& /*cancel*/) {
    if (MDIForm1* main = MDIForm1::instance()) {
        // Brings back the window that mnuhtml_Click hid. It is shown while the editor is still
        // open, because by default Qt ends the program once its last visible window has closed.
        main->show();
        main->activateWindow();
    }
}

// Accepting the event lets Qt close the window and, through WA_DeleteOnClose, delete it later from
// the event loop. Until then the object still exists, though the editor no longer counts as open.
void frmEditor::closeEvent(QCloseEvent* e) {
    bool cancel = false;
    Form_Unload(cancel);
    e->accept();
    // Gone for good: the next opening makes a new editor even before this one is deleted.
    if (g_editor == this) g_editor = nullptr;
}

void frmEditor::Form_Resize() {
    if (isMinimized()) return;
    // The margins are taken off in twips and stop at zero for a tiny window. Where a pixel is 15
    // twips, a client area 500 pixels wide gives 7500 - 105 = 7395 twips, or 493 pixels; a height
    // of 300 gives 4500 - 405 = 4095, or 273.
    const double width = std::max(0.0, ui::pixelsToTwipsX(client_->width()) - 105);
    const double height = std::max(0.0, ui::pixelsToTwipsY(client_->height()) - 405);
    RichTextBox1->resize(ui::twipsToPixelsX(width), ui::twipsToPixelsY(height));
}

void frmEditor::fitCoolBar() {
    // Aligned to the top: the cool bar always spans the window.
    CoolBar1->setGeometry(0, 0, client_->width(), ui::twipsToPixelsY(390));
    // The toolbar starts 30 twips from the left, so 120 twips less than the full width leaves 90
    // free on the right.
    Toolbar1->resize(std::max(0, client_->width() - ui::twipsToPixelsX(120)), ui::twipsToPixelsY(330));
}

// Watches the client area, not the window, because its size is what remains below the menu bar.
// The event is passed on, so the client area still handles its own resize.
bool frmEditor::eventFilter(QObject* watched, QEvent* e) {
    if (watched == client_ && e->type() == QEvent::Resize) {
        fitCoolBar();
        Form_Resize();
    }
    return QMainWindow::eventFilter(watched, e);
}

// Buttons share the menu items' handlers. The comparison is case-sensitive, and an unknown key
// does nothing.
void frmEditor::Toolbar1_ButtonClick(const QString& key) {
    if (key == u"New") mnunew_Click();
    else if (key == u"Open") open_Click();
    else if (key == u"Save") save_Click();
    else if (key == u"Close") exit_Click();
    else if (key == u"Preview") mnuprev_Click();
}
