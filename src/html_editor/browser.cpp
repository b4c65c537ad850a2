/*
 * Shows a local page in a top-level window that wraps a web engine view. getOrCreate hands out the
 * window already open and makes a new one once that has been closed and deleted; Navigate then
 * loads a file into it. Resizing and window state changes both end in Form_Resize, which keeps the
 * view a little smaller than the window.
 */
#include "html_editor/browser.h"

#include <QEvent>
#include <QIcon>
#include <QPointer>
#include <QUrl>
#include <QWebEngineView>
#include <unistd.h>

#include "ui/platform.h"

namespace {
QPointer<Browser> g_browser;
}  // namespace

namespace webengine {
void prepareSandbox() {
    // A value already in the environment wins, even an empty one. The constructor calls this
    // before it makes the view, as the engine reads the variable when it starts.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
}  // namespace webengine

Browser::Browser(QWidget* parent) : QWidget(parent, Qt::Window) {
    webengine::prepareSandbox();
    setObjectName(QStringLiteral("Browser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillmere - HTML View"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/toolbar/Web.png")));
    resize(ui::twipsToPixelsX(5895), ui::twipsToPixelsY(4815));

    Web = new QWebEngineView(this);
    Web->setObjectName(QStringLiteral("Web"));
    Web->setGeometry(0, 0, ui::twipsToPixelsX(5895), ui::twipsToPixelsY(4815));
}

Browser::~Browser() {
    // The comparison leaves the pointer alone when it already refers to another window.
    if (g_browser == this) g_browser = nullptr;
}

Browser* Browser::current() { return g_browser; }

Browser* Browser::getOrCreate() {
    if (!g_browser) g_browser = new Browser();
    return g_browser;
}

void Browser::Navigate(const QString& path) { Web->load(QUrl::fromLocalFile(path)); }

void Browser::Form_Resize() {
    // Also while minimised; never below nothing.
    const int height = std::max(0, ui::twipsToPixelsY(ui::pixelsToTwipsY(this->height()) - 150));
    const int width = std::max(0, ui::twipsToPixelsX(ui::pixelsToTwipsX(this->width()) - 20));
    Web->resize(width, height);
}

void Browser::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

void Browser::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
}
