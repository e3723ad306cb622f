#include "browser/CefLoader.h"
#include "browser/ChromeBrowserFrm.h"
#include "frame/actions/ShopInShopOrderMessage.h"
#include "frame/log/Logger.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// Pages by path: "/page?body=..." serves the body given, on either server.
QHttpServer* pageServer(QObject* parent, quint16& port)
{
    auto* server = new QHttpServer(parent);
    server->route("/page", [](const QHttpServerRequest& request) {
        return QHttpServerResponse("text/html",
                                   request.query().queryItemValue("body", QUrl::FullyDecoded).toUtf8());
    });
    port = server->listen(QHostAddress::LocalHost);
    return server;
}

QString pageAddress(quint16 port, const QString& body)
{
    QUrl address(QStringLiteral("http://127.0.0.1:%1/page").arg(port));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(body)));
    address.setQuery(query);
    return address.toString(QUrl::FullyEncoded);
}

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 20000))
        return QStringLiteral("no answer");
    return result;
}

const QString orderPage = QStringLiteral("<div id='content-container'></div>");

} // namespace

class TestChromeBrowserFrm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Chromium refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QVERIFY(programFolder_.isValid());
        QVERIFY(QFile::link(QStringLiteral(LUMORA_PELIVO), QDir(programFolder_.path()).filePath("Pelivo")));
        CefLoader::CreateGlobalCEFApp(programFolder_.path());
        QVERIFY(CefLoader::GlobalCEFApp());
        pageServer(this, allowedPort_);
        pageServer(this, otherPort_);
        // A download whose suggested name climbs out of the folder.
        auto* downloads = new QHttpServer(this);
        downloads->route("/file", [] {
            QHttpServerResponse response("application/octet-stream", QByteArray("contents"));
            response.setHeader("Content-Disposition", "attachment; filename=\"../../escape.txt\"");
            return response;
        });
        downloadPort_ = downloads->listen(QHostAddress::LocalHost);
        QVERIFY(allowedPort_ != 0 && otherPort_ != 0);
    }

    void init()
    {
        handedOver_.clear();
        mainWindow_ = std::make_unique<QObject>();
        mainWindow_->installEventFilter(new ShopInShopOrderReceiver(
            [this](qint64 number) { handedOver_.append(number); }, mainWindow_.get()));
        ChromeBrowserOptions options;
        options.startUrl = QStringLiteral("http://127.0.0.1:%1/page?body=start").arg(allowedPort_);
        window_ = std::make_unique<TChromeBrowserFrm>(CefLoader::GlobalCEFApp(), options,
                                                      BridgeOrigins({options.startUrl}), mainWindow_.get(),
                                                      Logger());
    }

    void cleanup()
    {
        window_.reset();
        mainWindow_.reset();
    }

    // The page's reports after its load, each step in a microtask of its own after the observer has seen
    // the step before: one hand-over per new number, and only texts count. The last report, made after the
    // others in the same task, shows that they all arrived.
    void handsOverEachNewNumberOnce_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("4711 ten times")
            << QStringList(10, QStringLiteral("add('4711')")) << QList<qint64>{4711, 77};
        QTest::newRow("4711 then 4712")
            << QStringList{QStringLiteral("add('4711')"), QStringLiteral("add('4712')")}
            << QList<qint64>{4711, 4712, 77};
        QTest::newRow("a number, not a text")
            << QStringList{QStringLiteral("myextension.sendresulttobrowser(123)"),
                           QStringLiteral("myextension.sendresulttobrowser()")}
            << QList<qint64>{77};
        QTest::newRow("-1, then 4711")
            << QStringList{QStringLiteral("add('-1')"), QStringLiteral("add('4711')")}
            << QList<qint64>{4711, 77};
    }
    void handsOverEachNewNumberOnce()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qint64>, expected);
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, orderPage));
        QVERIFY(page);
        QSignalSpy hidden(window_.get(), &TChromeBrowserFrm::hidden);
        QString chain = QStringLiteral("myextension.sendresulttobrowser('77');");
        for (auto step = steps.crbegin(); step != steps.crend(); ++step)
            chain = QStringLiteral("%1; queueMicrotask(function() { %2 });").arg(*step, chain);
        evaluate(page,
                 QStringLiteral("(function() { var root = document.querySelector('#content-container');"
                                " function add(n) { root.innerHTML = '<span id=\"orderNo\" data-orderno=\"'"
                                " + n + '\"></span>'; } %1 })();")
                     .arg(chain));
        QTRY_COMPARE_WITH_TIMEOUT(handedOver_.size(), expected.size(), 20000);
        QCOMPARE(handedOver_, expected);
        QTRY_VERIFY(!hidden.isEmpty());
        QVERIFY(!window_->isVisible());
    }

    void callBeforeTheChannelIsReadyIsHandedOverOnce()
    {
        loaded(pageAddress(allowedPort_,
                           QStringLiteral("<script>myextension.sendresulttobrowser('4711');</script>")));
        QTRY_COMPARE_WITH_TIMEOUT(handedOver_, QList<qint64>{4711}, 20000);
    }

    void onlyTheTillsOwnOriginsGetTheBridge()
    {
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("allowed")));
        QVERIFY(page);
        QCOMPARE(evaluate(page, "typeof myextension.barcodeBridgeNotAvailable").toString(),
                 QStringLiteral("function"));
        QCOMPARE(evaluate(page, "typeof myextension.barcodeBridgeNotAvailable('')").toString(),
                 QStringLiteral("undefined"));
        page = loaded(pageAddress(otherPort_, QStringLiteral("other")));
        QVERIFY(page);
        QCOMPARE(evaluate(page, "typeof myextension").toString(), QStringLiteral("undefined"));
    }

    void popupOfAnAllowedHostHandsOver()
    {
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("opener")));
        QVERIFY(page);
        evaluate(page, QStringLiteral("window.open('%1'); 0;")
                           .arg(pageAddress(
                               allowedPort_,
                               QStringLiteral("<script>myextension.sendresulttobrowser('4711');</script>"))));
        QTRY_COMPARE_WITH_TIMEOUT(handedOver_, QList<qint64>{4711}, 20000);
    }

    void leavingClosesPopupsAndHides()
    {
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("opener")));
        QVERIFY(page);
        evaluate(
            page,
            QStringLiteral("window.open('%1'); 0;").arg(pageAddress(allowedPort_, QStringLiteral("popup"))));
        QTRY_COMPARE_WITH_TIMEOUT(window_->PopupCount(), 1, 20000);
        window_->findChild<QPushButton*>(QStringLiteral("CloseBtn"))->click();
        QCOMPARE(window_->PopupCount(), 0);
        QVERIFY(!window_->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(page->url(), QUrl(QStringLiteral("about:blank")), 20000);
    }

    // Execute before the browser exists loads once it does; a later Execute wins; "Startside" goes to the
    // start address of the window's creation.
    void executeLoadsTheLatestAddress()
    {
        window_->Execute(QString(), pageAddress(allowedPort_, QStringLiteral("first")));
        window_->Execute(QStringLiteral("http://elsewhere/"),
                         pageAddress(allowedPort_, QStringLiteral("second")));
        QVERIFY(window_->Browser());
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(window_->Browser()->page(), "document.body ? document.body.textContent : ''").toString(),
            QStringLiteral("second"), 20000);
        window_->findChild<QPushButton*>(QStringLiteral("HomeBtn"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(window_->Browser()->page(), "document.body ? document.body.textContent : ''").toString(),
            QStringLiteral("start"), 20000);
    }

    void failedLoadShowsTheAddressAsText()
    {
        window_->Execute(QString(), QStringLiteral("http://127.0.0.1:1/<b>x</b>"));
        QVERIFY(window_->Browser());
        QWebEnginePage* page = window_->Browser()->page();
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, "document.body ? document.body.textContent : ''")
                                     .toString()
                                     .startsWith("Failed to load URL http://127.0.0.1:1/"),
                                 20000);
        QCOMPARE(evaluate(page, "document.querySelector('b') === null").toBool(), true);
        QVERIFY(evaluate(page, "document.body.textContent").toString().contains(QStringLiteral("<b>x</b>")));
    }

    // The renderers are forked from the engine's zygote, so both run the program the engine was given.
    void pagesRunInPelivo()
    {
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("renderer"))));
        const QString pelivo = QFileInfo(QStringLiteral(LUMORA_PELIVO)).canonicalFilePath();
        auto runsPelivo = [&pelivo](const QString& process) {
            return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process)) == pelivo;
        };
        bool found = false;
        for (const QString& process :
             QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(process));
            if (!runsPelivo(process) || !commandLine.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> arguments = commandLine.readAll().split('\0');
            QFile status(QStringLiteral("/proc/%1/status").arg(process));
            const QString parent = status.open(QIODevice::ReadOnly) ? QString::fromLatin1(status.readAll())
                                                                          .section(QStringLiteral("PPid:"), 1)
                                                                          .section(QLatin1Char('\n'), 0, 0)
                                                                          .trimmed()
                                                                    : QString();
            if (arguments.first() == QFile::encodeName(CefLoader::SubprocessPath(programFolder_.path())) &&
                arguments.contains("--type=zygote") && runsPelivo(parent))
                found = true;
        }
        QVERIFY(found);
    }

    void developerEntriesFollowTheSetting_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }
    void developerEntriesFollowTheSetting()
    {
        QFETCH(bool, enabled);
        window_ = developerWindow(enabled);
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("page"))));
        const QStringList entries = contextMenuOf(window_->Browser());
        QCOMPARE(entries.contains(QStringLiteral("Show DevTools")), enabled);
        QCOMPARE(entries.contains(QStringLiteral("Take snapshot...")), enabled);
        window_->hide();
        QTest::keyClick(mainWindowWidget_.get(), Qt::Key_F12);
        QCOMPARE(window_->DevToolsShown(), enabled);
        QTest::keyClick(mainWindowWidget_.get(), Qt::Key_F12);
        QVERIFY(!window_->DevToolsShown());
    }

    void aPopupOffersOnlyTheDevTools()
    {
        window_ = developerWindow(true);
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("opener")));
        QVERIFY(page);
        page->runJavaScript(
            QStringLiteral("window.open('%1'); 0;").arg(pageAddress(allowedPort_, QStringLiteral("popup"))));
        QTRY_COMPARE_WITH_TIMEOUT(window_->PopupCount(), 1, 20000);
        QWebEngineView* popup = window_->Popups().first();
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(popup->page(), "document.body ? document.body.textContent : ''").toString() == "popup",
            20000);
        const QStringList entries = contextMenuOf(popup);
        QCOMPARE(entries.count(QStringLiteral("Show DevTools")), 1);
        QVERIFY(!entries.contains(QStringLiteral("Take snapshot...")));
        QVERIFY(!entries.contains(QStringLiteral("Copy HTML to clipboard")));
    }

    // Both asked before either is written: each lands in its own file, in its own format.
    void screenshotThenMhtmlAreSavedEachInItsFormat()
    {
        window_ = developerWindow(true);
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("<p>saved</p>"))));
        QTemporaryDir folder;
        window_->saveFileName = [&folder](const QString&, const QString& extension) {
            return folder.filePath(QStringLiteral("page.") + extension);
        };
        std::unique_ptr<QMenu> menu(window_->DeveloperMenu());
        auto entry = [&menu](const QString& text) {
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    return action;
            return static_cast<QAction*>(nullptr);
        };
        entry(QStringLiteral("Take screenshot"))->trigger();
        entry(QStringLiteral("Save as MHTML..."))->trigger();
        auto mhtml = [&folder] {
            QFile file(folder.filePath(QStringLiteral("page.mhtml")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(mhtml().contains("saved"), 20000);
        QVERIFY(mhtml().contains("MIME-Version"));
        QFile png(folder.filePath(QStringLiteral("page.png")));
        QVERIFY(png.open(QIODevice::ReadOnly));
        QVERIFY(png.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
        QVERIFY(!entry(QStringLiteral("Flush cookies"))->isEnabled());
        QVERIFY(!entry(QStringLiteral("Clear all storage for current URL"))->isEnabled());
        QVERIFY(TChromeBrowserFrm::CefInfo().contains(QString::fromLatin1(qWebEngineChromiumVersion())));
    }

    void aDownloadKeepsOnlyTheFileName()
    {
        QTemporaryDir home;
        const QByteArray ownHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        const auto restore = qScopeGuard([&ownHome] { qputenv("HOME", ownHome); });
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("before"))));
        window_->Navigate(QStringLiteral("http://127.0.0.1:%1/file").arg(downloadPort_));
        const QString saved = QDir(documents).filePath(QStringLiteral("escape.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(window_->findChild<QLabel*>(QStringLiteral("PageStatus"))->text(),
                                  saved + QStringLiteral(" completed"), 20000);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("contents"));
        QVERIFY(!QFile::exists(QDir(home.path()).filePath(QStringLiteral("escape.txt"))));
    }

private:
    std::unique_ptr<TChromeBrowserFrm> developerWindow(bool enabled)
    {
        ChromeBrowserOptions options;
        options.enableDeveloperTools = enabled;
        options.startUrl = pageAddress(allowedPort_, QStringLiteral("start"));
        return std::make_unique<TChromeBrowserFrm>(CefLoader::GlobalCEFApp(), options,
                                                   BridgeOrigins({options.startUrl}), mainWindow_.get(),
                                                   Logger());
    }

    // A right click in the page: the entries of the menu the window shows, which is then closed.
    static QStringList contextMenuOf(QWebEngineView* view)
    {
        QWidget* target = view->focusProxy() ? view->focusProxy() : view;
        QSignalSpy asked(view, &QWidget::customContextMenuRequested);
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(20, 20));
        if (!asked.wait(20000) && asked.isEmpty())
            return {QStringLiteral("no menu")};
        QMenu* menu = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* shown = qobject_cast<QMenu*>(widget); shown && shown->isVisible())
                        menu = shown;
                return menu != nullptr;
            },
            20000);
        if (!shown || !menu)
            return {QStringLiteral("no menu")};
        QStringList entries;
        for (QAction* entry : menu->actions())
            entries << entry->text();
        menu->close();
        return entries;
    }

    QWebEnginePage* loaded(const QString& address)
    {
        window_->Execute(QString(), address);
        if (!window_->Browser())
            return nullptr;
        QWebEnginePage* page = window_->Browser()->page();
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        if (!QTest::qWaitFor([&] { return page->url() == QUrl(address) && !finished.isEmpty(); }, 20000))
            return nullptr;
        // The observer is started on the load's end, before the test's own scripts.
        return page;
    }

    QTemporaryDir programFolder_;
    quint16 allowedPort_ = 0;
    quint16 otherPort_ = 0;
    quint16 downloadPort_ = 0;
    std::unique_ptr<QObject> mainWindow_;
    // A widget of the program that has the focus when F12 is pressed outside the browser.
    std::unique_ptr<QLineEdit> mainWindowWidget_ = std::make_unique<QLineEdit>();
    std::unique_ptr<TChromeBrowserFrm> window_;
    QList<qint64> handedOver_;
};

LUMORA_TEST_MAIN(TestChromeBrowserFrm)
#include "tst_chromebrowserfrm.moc"
