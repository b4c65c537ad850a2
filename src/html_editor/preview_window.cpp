// Browser, the preview window.
#include "html_editor/preview_window.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <unistd.h>

#include "ui/platform.h"

namespace {
QPointer<Browser> g_browser;
}  // namespace

// Lets the page's requests through only for data: and for files inside the page's
// folder that the page shows or runs (frames, pictures, style sheets, scripts, fonts,
// media); every other scheme (http, ws, ftp, ...) is refused, and so are scripts'
// own reads of files (XMLHttpRequest, fetch). Links that lead out of the folder are
// caught here too.
class PreviewRequestGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setFolder(const QString& folder) { folder_ = QFileInfo(folder).canonicalFilePath(); }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        if (url.scheme() == QLatin1String("data")) return;
        if (!url.isLocalFile() || !shown(info.resourceType()) || !inFolder(url.toLocalFile())) info.block(true);
    }

private:
    static bool shown(QWebEngineUrlRequestInfo::ResourceType type) {
        switch (type) {
            case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
            case QWebEngineUrlRequestInfo::ResourceTypeSubFrame:
            case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
            case QWebEngineUrlRequestInfo::ResourceTypeScript:
            case QWebEngineUrlRequestInfo::ResourceTypeImage:
            case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
            case QWebEngineUrlRequestInfo::ResourceTypeMedia:
            case QWebEngineUrlRequestInfo::ResourceTypeWorker:
            case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
                return true;
            default:
                return false;
        }
    }

    bool inFolder(const QString& path) const {
        if (folder_.isEmpty()) return false;
        // Through links too: what counts is where the file really lies.
        QFileInfo file(path);
        const QString real = file.exists() ? file.canonicalFilePath()
                                           : QFileInfo(file.absolutePath()).canonicalFilePath() + u'/' + file.fileName();
        return real.startsWith(folder_ + u'/');
    }

    QString folder_;
};

namespace webengine {
void prepareSandbox() {
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

void keepPagesOffTheNetwork() {
    // Peer connections open sockets of their own, which no request interceptor sees: no
    // UDP but through a proxy, and the proxy goes nowhere (port 0), loopback included.
    static const QByteArray flags =
        "--force-webrtc-ip-handling-policy=disable_non_proxied_udp --proxy-server=127.0.0.1:0 "
        "--proxy-bypass-list=<-loopback>";
    QByteArray all = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (all.contains(flags)) return;
    if (!all.isEmpty()) all += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", all + flags);
}
}  // namespace webengine

Browser::Browser(QWidget* parent) : QWidget(parent, Qt::Window) {
    webengine::prepareSandbox();
    webengine::keepPagesOffTheNetwork();
    setObjectName(QStringLiteral("Browser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quillmere - HTML View"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/toolbar/Web.png")));
    resize(ui::twipsToPixelsX(5895), ui::twipsToPixelsY(4815));

    Web = new QWebEngineView(this);
    Web->setObjectName(QStringLiteral("Web"));
    Web->setGeometry(0, 0, ui::twipsToPixelsX(5895), ui::twipsToPixelsY(4815));

    // Scripts run, but a page read from disk must not read other files or call out.
    QWebEngineSettings* settings = Web->page()->settings();
    // Switching file access off would also refuse the pictures and style sheets beside
    // the page; the guard below refuses the reading of files by scripts instead.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    settings->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    guard_ = new PreviewRequestGuard(this);
    Web->page()->setUrlRequestInterceptor(guard_);
}

Browser::~Browser() {
    if (g_browser == this) g_browser = nullptr;
}

Browser* Browser::current() { return g_browser; }

Browser* Browser::getOrCreate() {
    if (!g_browser) g_browser = new Browser();
    return g_browser;
}

void Browser::Navigate(const QString& path) {
    guard_->setFolder(QFileInfo(path).absolutePath());
    Web->load(QUrl::fromLocalFile(path));
}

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
