// The preview window's page is really rendered by the web engine: what the page text
// says comes back from the engine after loading, and a second preview shows the new text.
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "support/html_workspace_fixture.h"


namespace {

// Generous: the engine's first start takes a while on a loaded machine.
constexpr int kLoadTimeoutMs = 60000;

class BrowserTest : public HtmlWorkspaceTest {
protected:
    // Runs a script in the page and waits for its answer.
    static QVariant evaluate(QWebEngineView* web, const QString& script) {
        QVariant result;
        bool answered = false;
        web->page()->runJavaScript(script, [&](const QVariant& r) {
            result = r;
            answered = true;
        });
        const bool inTime = QTest::qWaitFor([&] { return answered; }, kLoadTimeoutMs);
        EXPECT_TRUE(inTime) << script.toStdString();
        return result;
    }

    // Previews the page text and waits until the engine has loaded it.
    Browser* preview(frmEditor* editor, const QString& page) {
        editor->RichTextBox1->setText(page);
        editor->mnuprev_Click();
        Browser* view = Browser::current();
        if (!view) return nullptr;
        QSignalSpy loaded(view->Web, &QWebEngineView::loadFinished);
        if (!loaded.wait(kLoadTimeoutMs)) {
            ADD_FAILURE() << "the page did not finish loading";
            return nullptr;
        }
        EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
        return view;
    }
};

TEST_F(BrowserTest, PreviewShowsThePageAsTheEngineRendersIt) {
    main->mnuhtml_Click();
    frmEditor* editor = frmEditor::current();
    ASSERT_NE(editor, nullptr);

    Browser* view = preview(editor, QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>First caf\u00E9</TITLE>\r\n</HEAD>\r\n"
                                                   "<BODY>\r\n<P>Hello from the editor</P>\r\n</BODY>\r\n</HTML>\r\n"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Web->url(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("preview.html"))));
    EXPECT_EQ(view->Web->title(), QStringLiteral("First caf\u00E9"));
    EXPECT_EQ(evaluate(view->Web, QStringLiteral("document.body.innerText.trim()")).toString(),
              QStringLiteral("Hello from the editor"));
    EXPECT_EQ(evaluate(view->Web, QStringLiteral("document.getElementsByTagName('P').length")).toInt(), 1);

    // The same window shows the page as the file holds it now.
    Browser* again = preview(editor, QStringLiteral("<HTML><HEAD><TITLE>Second</TITLE></HEAD>"
                                                    "<BODY><H1>Changed</H1></BODY></HTML>"));
    ASSERT_EQ(again, view);
    EXPECT_EQ(view->Web->title(), QStringLiteral("Second"));
    EXPECT_EQ(evaluate(view->Web, QStringLiteral("document.body.innerText.trim()")).toString(),
              QStringLiteral("Changed"));
}

}  // namespace
