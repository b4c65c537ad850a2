// Browser, the preview window.
#pragma once
#include <QString>
#include <QWidget>

class QWebEngineView;
class PreviewRequestGuard;

// The preview window: a web browser control that shows the preview file.
class Browser : public QWidget {
    Q_OBJECT
public:
    explicit Browser(QWidget* parent = nullptr);
    ~Browser() override;

    // The open preview window, or nullptr.
    static Browser* current();
    // The open preview window, made (not yet shown) when there is none.
    static Browser* getOrCreate();

    QWebEngineView* Web;

    // Loads the file at path into Web. The page may load files of its own folder and
    // data: URLs, nothing else: no other file, no network, no windows of its own.
    void Navigate(const QString& path);
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    PreviewRequestGuard* guard_;
};

namespace webengine {
// The engine's sandbox cannot start for the superuser: switch it off then, and only then.
// Must run before the first browser control is made.
void prepareSandbox();
// Engine flags that keep a page's own sockets (peer connections) off the network; the
// same moment as the sandbox.
void keepPagesOffTheNetwork();
}  // namespace webengine
