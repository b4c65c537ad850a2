// The preview window's page is really rendered by the web engine: what the page text
// says comes back from the engine after loading, and a second preview shows the new text.
// A previewed page runs its scripts and shows what it names beside itself, but reads no
// other file and reaches nothing on the network.
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "support/html_workspace_fixture.h"


namespace {

// Generous: the engine's first start takes a while on a loaded machine.
constexpr int kLoadTimeoutMs = 60000;

// Tests here run against a live web engine whose results arrive through the event loop, so the two
// helpers hide the waiting: preview returns once the page has loaded, and evaluate once the script
// has answered.
class BrowserTest : public HtmlWorkspaceTest {
protected:
    // Runs a script in the page and waits for its answer.
    static QVariant evaluate(QWebEngineView* web, const QString& script) {
        QVariant result;
        bool answered = false;
        // Returns before the script has run; the callback fills in the result later, while the
        // wait below keeps events moving. After a timeout the test is marked failed and the
        // returned value is invalid.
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
        // Null means that no preview window came up. Callers assert on the result before using it.
        if (!view) return nullptr;
        // Sees only loads that finish from here on. It therefore follows the click directly, with
        // nothing in between that runs the event loop.
        QSignalSpy loaded(view->Web, &QWebEngineView::loadFinished);
        if (!loaded.wait(kLoadTimeoutMs)) {
            ADD_FAILURE() << "the page did not finish loading";
            return nullptr;
        }
        // The signal's argument says whether the load succeeded; finishing alone also covers
        // failed loads.
        EXPECT_TRUE(loaded.takeFirst().at(0).toBool());
        return view;
    }
};

TEST_F(BrowserTest, PreviewShowsThePageAsTheEngineRendersIt) {
    main->mnuhtml_Click();
    frmEditor* editor = frmEditor::current();
    ASSERT_NE(editor, nullptr);

    // The accented letter in the title checks that text outside ASCII survives the way through the
    // file into the engine.
    Browser* view = preview(editor, QStringLiteral("<HTML>\r\n<HEAD>\r\n<TITLE>First caf\u00E9</TITLE>\r\n</HEAD>\r\n"
                                                   "<BODY>\r\n<P>Hello from the editor</P>\r\n</BODY>\r\n</HTML>\r\n"));
    ASSERT_NE(view, nullptr);
    // The engine loads a file in the fixture's directory, not a string held in memory. The probing
    // test further down relies on this by placing files in that directory.
    EXPECT_EQ(view->Web->url(), QUrl::fromLocalFile(dir.filePath(QStringLiteral("preview.html"))));
    EXPECT_EQ(view->Web->title(), QStringLiteral("First caf\u00E9"));
    EXPECT_EQ(evaluate(view->Web, QStringLiteral("document.body.innerText.trim()")).toString(),
              QStringLiteral("Hello from the editor"));
    EXPECT_EQ(evaluate(view->Web, QStringLiteral("document.getElementsByTagName('P').length")).toInt(), 1);

    // The same window shows the page as the file holds it now.
    Browser* again = preview(editor, QStringLiteral("<HTML><HEAD><TITLE>Second</TITLE></HEAD>"
                                                    "<BODY><H1>Changed</H1></BODY></HTML>"));
    // Compares pointers: the second preview must reuse the window, and the checks that follow show
    // that it loaded the new content instead of keeping the old page.
    ASSERT_EQ(again, view);
    EXPECT_EQ(view->Web->title(), QStringLiteral("Second"));
    EXPECT_EQ(evaluate(view->Web, QStringLiteral("document.body.innerText.trim()")).toString(),
              QStringLiteral("Changed"));
}

// Records every connection made to it, with the first bytes sent, and every datagram.
class Listener {
public:
    // Both sockets take a free port chosen by the system on the loopback interface, so no fixed
    // port can clash. A test asks for the port afterwards.
    Listener() {
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
        EXPECT_TRUE(udp.bind(QHostAddress::LocalHost, 0));
        QObject::connect(&udp, &QUdpSocket::readyRead, [this] {
            // One signal may stand for several waiting datagrams, so the loop reads until none is
            // left.
            while (udp.hasPendingDatagrams()) {
                QByteArray datagram(qsizetype(udp.pendingDatagramSize()), '\0');
                udp.readDatagram(datagram.data(), datagram.size());
                // A datagram counts like a TCP connection, so the tests need just one number to
                // tell whether anything arrived.
                ++connections;
                received += datagram;
            }
        });
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            // Drains all waiting connections for the same reason as with datagrams. The sockets
            // belong to the server, which deletes them with itself. A connection is counted even
            // if it never sends a byte.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                ++connections;
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] { received += s->readAll(); });
            }
        });
    }
    // Points at the TCP server whatever the scheme; the path is given without its leading slash.
    // The UDP port has to be read from the socket directly.
    QString url(const char* scheme, const char* path) const {
        return QStringLiteral("%1://127.0.0.1:%2/%3").arg(QLatin1String(scheme)).arg(server.serverPort()).arg(QLatin1String(path));
    }
    QTcpServer server;
    QUdpSocket udp;
    int connections = 0;
    QByteArray received;
};

// A failed assertion ends only this function, not the test that called it. The file is flushed and
// closed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writePicture(const QString& path) {
    // The width of 7 is what the page reports back through naturalWidth, so it must match the
    // value expected in the test below.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path, "PNG"));
}

TEST_F(BrowserTest, APreviewedPageReadsOnlyWhatItNamesBesideItselfAndCallsNoOne) {
    Listener listener;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // The two contents differ, so if a request got through, the reported value would show which
    // file was read.
    writeFile(dir.filePath(QStringLiteral("secret.txt")), "beside");
    writeFile(elsewhere.filePath(QStringLiteral("secret.txt")), "elsewhere");
    writeFile(dir.filePath(QStringLiteral("near.js")), "probe.nearScript = 'ran';");
    writeFile(elsewhere.filePath(QStringLiteral("far.js")), "probe.farScript = 'ran';");
    writePicture(dir.filePath(QStringLiteral("near.png")));
    writePicture(elsewhere.filePath(QStringLiteral("far.png")));
    // The link sits beside the page but leads to a picture outside, so a check of the name's
    // folder alone would let it through. The page must see it as refused.
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("far.png")), dir.filePath(QStringLiteral("link.png"))));
    // Ends in a slash because the page text joins file names directly to it wherever %1 stands.
    const QString far = QUrl::fromLocalFile(elsewhere.path()).toString() + u'/';

    // Each probe ends in what the page got, or "refused".
    const QString page = QStringLiteral(R"(<HTML><HEAD><TITLE>Probe</TITLE>
<SCRIPT>
var probe = {};
function refused(key) { return function () { probe[key] = 'refused'; }; }
function request(key, url) {
  try {
    var x = new XMLHttpRequest();
    x.onload = function () { probe[key] = x.responseText; };
    x.onerror = refused(key);
    x.open('GET', url);
    x.send();
  } catch (e) { probe[key] = 'refused'; }
}
function picture(key, url) {
  var img = new Image();
  img.onload = function () { probe[key] = String(img.naturalWidth); };
  img.onerror = refused(key);
  img.src = url;
}
request('xhrBeside', 'secret.txt');
request('xhrElsewhere', '%1secret.txt');
request('xhrNetwork', '%2');
fetch('secret.txt').then(function (r) { return r.text(); }).then(function (t) { probe.fetchBeside = t; }, refused('fetchBeside'));
fetch('%3', {mode: 'no-cors'}).then(function () { probe.fetchNetwork = 'answered'; }, refused('fetchNetwork'));
try {
  var ws = new WebSocket('%4');
  ws.onopen = function () { probe.webSocket = 'open'; };
  ws.onerror = refused('webSocket');
} catch (e) { probe.webSocket = 'refused'; }
picture('pictureBeside', 'near.png');
picture('pictureElsewhere', '%1far.png');
picture('pictureLinkedElsewhere', 'link.png');
picture('pictureNetwork', '%5');
// Peer connections open sockets of their own, here from a fresh frame's window.
var frame = document.createElement('iframe');
document.documentElement.appendChild(frame);
try {
  var peer = new frame.contentWindow.RTCPeerConnection({iceServers: [{urls: '%6'},
      {urls: '%7', username: 'u', credential: 'p'}]});
  peer.createDataChannel('probe');
  peer.onicegatheringstatechange = function () {
    if (peer.iceGatheringState == 'complete') probe.peers = 'gathered';
  };
  peer.createOffer().then(function (offer) { return peer.setLocalDescription(offer); }, refused('peers'));
} catch (e) { probe.peers = 'refused'; }
probe.popup = window.open('about:blank') ? 'opened' : 'refused';
</SCRIPT>
<SCRIPT src="near.js"></SCRIPT>
<SCRIPT src="%1far.js"></SCRIPT>
</HEAD><BODY><P>probe</P></BODY></HTML>
)")
                             .arg(far, listener.url("http", "xhr"), listener.url("http", "fetch"),
                                  listener.url("ws", "socket"), listener.url("http", "picture.png"))
                             .arg(QStringLiteral("stun:127.0.0.1:%1").arg(listener.udp.localPort()),
                                  QStringLiteral("turn:127.0.0.1:%1?transport=tcp").arg(listener.server.serverPort()));

    main->mnuhtml_Click();
    frmEditor* editor = frmEditor::current();
    ASSERT_NE(editor, nullptr);
    Browser* view = preview(editor, page);
    ASSERT_NE(view, nullptr);

    // The peer connection is left out because it may end as gathered or refused; what counts for
    // it is that the listener hears nothing. The two script files are checked separately too.
    const QStringList probes = {"xhrBeside",     "xhrElsewhere",     "xhrNetwork",    "fetchBeside",
                                "fetchNetwork",  "webSocket",        "pictureBeside", "pictureElsewhere",
                                "pictureLinkedElsewhere", "pictureNetwork", "popup"};
    QVariantMap got;
    // Every probe has ended (the peer connection's gathering however it went), or one got out.
    const bool settled = QTest::qWaitFor(
        [&] {
            // Fetches the page's whole result object anew each round, since the probes finish at
            // different times.
            got = evaluate(view->Web, QStringLiteral("probe")).toMap();
            // Any arrival already decides the test, so waiting stops at once and doesn't run on to
            // the timeout.
            return listener.connections > 0 ||
                   (got.contains("peers") &&
                    std::all_of(probes.begin(), probes.end(), [&](const QString& k) { return got.contains(k); }));
        },
        kLoadTimeoutMs);
    EXPECT_TRUE(settled);
    EXPECT_EQ(listener.connections, 0) << listener.received.toStdString();
    for (const QString& key : probes) {
        // Only the picture beside the page gets through. XMLHttpRequest and fetch are refused even
        // for the file next to it: a page may show a neighbouring file but not read its contents.
        const QString expected = key == QLatin1String("pictureBeside") ? QStringLiteral("7") : QStringLiteral("refused");
        EXPECT_EQ(got.value(key).toString(), expected) << key.toStdString();
    }
    // Scripts run, those beside the page too; one from elsewhere is not read.
    EXPECT_EQ(got.value("nearScript").toString(), QStringLiteral("ran"));
    // A script that isn't loaded leaves no entry at all, unlike the probes, which record a
    // refusal.
    EXPECT_FALSE(got.contains("farScript"));

    // Nor does the page go away to the network.
    QSignalSpy loaded(view->Web, &QWebEngineView::loadFinished);
    // The trailing 0 makes the script end in a plain number instead of the assigned address.
    evaluate(view->Web, QStringLiteral("location.href = '%1'; 0").arg(listener.url("http", "away")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() || listener.connections > 0; }, kLoadTimeoutMs));
    EXPECT_EQ(listener.connections, 0) << listener.received.toStdString();
    // Must hold before takeFirst, which needs a non-empty list. The load then has to report
    // failure: the navigation ended, but without reaching the listener.
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_FALSE(loaded.takeFirst().at(0).toBool());
}

TEST(WebEngineFlagsTest, KeepTheUsersOwnAndAreAddedOnce) {
    // The variable belongs to the whole process, so its value is kept here and put back at the
    // end; other tests in the same run would otherwise see this one's flags.
    const QByteArray saved = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Runs once with the variable unset, which the null array stands for, and once with a flag of
    // the user's own.
    for (const QByteArray& own : {QByteArray(), QByteArray("--user-flag")}) {
        if (own.isNull()) qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        else qputenv("QTWEBENGINE_CHROMIUM_FLAGS", own);
        webengine::keepPagesOffTheNetwork();
        const QByteArray once = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // The second call must find its flags present and leave the text exactly as it was, so
        // calling it repeatedly doesn't make the variable grow.
        webengine::keepPagesOffTheNetwork();
        EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), once);
        // The user's flags stay in front and whatever the function adds comes after them.
        EXPECT_TRUE(once.startsWith(own));
        EXPECT_TRUE(once.contains("--force-webrtc-ip-handling-policy=disable_non_proxied_udp"));
    }
    // A null value means that the variable didn't exist, so it is removed again instead of being
    // set to an empty text.
    if (saved.isNull()) qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    else qputenv("QTWEBENGINE_CHROMIUM_FLAGS", saved);
}

}  // namespace
