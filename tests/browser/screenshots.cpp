// Renders the Chromium window with a page of a local page server and the system-browser window with its
// placeholder page into PNG files so a person can look at them: screenshots <folder>.
#include "browser/ChromeBrowserFrm.h"
#include "browser/WebBrowser.h"
#include "frame/log/Logger.h"
#include "support/WindowShots.h"

#include <QApplication>
#include <QEventLoop>
#include <QHttpServer>
#include <QStyleFactory>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// Waits for the view's load to end; a load that never ends gives up after a while, and the shot shows it.
void waitForLoad(QWebEngineView* view)
{
    QEventLoop loop;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    // Chromium refuses its sandbox to root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    WindowShots shots(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));

    QHttpServer server;
    server.route("/", [] {
        return QHttpServerResponse("text/html",
                                   QByteArray("<html><body><div id='content-container'><h1>Ordre</h1>"
                                              "<p>Siden fra back office vises her.</p></div></body></html>"));
    });
    const quint16 port = server.listen(QHostAddress::LocalHost);

    ChromeBrowserOptions options;
    options.startUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    options.showAddressBar = true;
    options.enableDeveloperTools = true;
    {
        TChromeBrowserFrm chrome(QWebEngineProfile::defaultProfile(), options,
                                 BridgeOrigins({options.startUrl}), nullptr, Logger());
        chrome.resize(1024, 768);
        chrome.Execute(QString(), options.startUrl);
        waitForLoad(chrome.Browser());
        shots.save(&chrome, QStringLiteral("TChromeBrowserFrm"));
    }
    {
        TfrmWebBrowser web{ChromeBrowserOptions()};
        web.resize(1024, 768);
        web.Open(QString());
        web.show();
        waitForLoad(web.Browser());
        shots.save(&web, QStringLiteral("TfrmWebBrowser"));
        web.reject();
    }
    return shots.exitCode();
}
