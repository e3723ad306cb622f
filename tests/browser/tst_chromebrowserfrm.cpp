/*
 * Drives a TChromeBrowserFrm against small HTTP servers on the loopback address and checks what
 * its pages, pop-ups, menus, downloads and closing do. initTestCase starts the engine and the
 * servers once; init builds a receiver object and a window for each test, and tests that need
 * other options replace that window. loaded() returns a page once its load has ended, and
 * evaluate() runs a script in it and waits for the answer. Numbers handed over by a page reach
 * handedOver_ through an event filter on mainWindow_. The engine answers asynchronously, so
 * results are polled for up to HangGuardMs.
 */
#include "browser/CefLoader.h"
#include "browser/ChromeBrowserFrm.h"
#include "browser/MemoryInfo.h"
#include "frame/actions/ShopInShopOrderMessage.h"
#include "frame/log/Logger.h"
#include "frame/ui/TastaturFull.h"
#include "peers/backoffice/TestCertificateAuthority.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSplitter>
#include <QSslKey>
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
    // The page is whatever the address carries in its body parameter, so a test writes its HTML
    // inline and needs no files.
    server->route("/page", [](const QHttpServerRequest& request) {
        return QHttpServerResponse("text/html",
                                   request.query().queryItemValue("body", QUrl::FullyDecoded).toUtf8());
    });
    // Without a port given the system picks a free one, so runs side by side do not collide. A
    // failed listen gives 0.
    port = server->listen(QHostAddress::LocalHost);
    return server;
}

QString pageAddress(quint16 port, const QString& body)
{
    QUrl address(QStringLiteral("http://127.0.0.1:%1/page").arg(port));
    QUrlQuery query;
    // The body is percent-encoded as a whole first, so that signs such as &, + and % in the HTML
    // are not taken for parts of the query; <b> travels as %3Cb%3E.
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(body)));
    address.setQuery(query);
    return address.toString(QUrl::FullyEncoded);
}

QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    // A flag of its own is needed because a script may properly answer undefined, which an empty
    // result could not tell from no answer yet.
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    // runJavaScript returns at once and calls back later, so the event loop has to run here. When
    // the time runs out the caller gets the text "no answer" instead of a hang.
    if (!QTest::qWaitFor([&] { return done; }, HangGuardMs))
        return QStringLiteral("no answer");
    return result;
}

// The element the window's observer looks at; handsOverEachNewNumberOnce writes its order numbers
// into it.
const QString orderPage = QStringLiteral("<div id='content-container'></div>");

// A page whose whole area is the one element given, so that a click anywhere reaches it.
QString fillingPage(const QString& element)
{
    // $fill in the element is replaced by a style that covers the page. The 100% in that style
    // does no harm, because arg() looks for place markers in the pattern only and not in the text
    // it inserts.
    return QStringLiteral("<body style='margin:0'>%1</body>")
        .arg(QString(element).replace(
            QStringLiteral("$fill"),
            QStringLiteral("style='position:fixed;left:0;top:0;width:100%;height:100%'")));
}

// The text of the message box the window opened, which is then closed; empty when none opens.
QString toldText()
{
    QString text;
    // Empty when the time runs out.
    [[maybe_unused]] const bool told = QTest::qWaitFor(
        [&text] {
            // The test has no pointer to the box, so it is searched for among the top-level
            // widgets. It is closed in the same pass that reads it, so no box is left over for the
            // next call to find.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    text = box->text();
                    box->close();
                }
            return !text.isEmpty();
        },
        HangGuardMs);
    return text;
}

// The text of every event logged.
class LoggedTexts final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override
    {
        // The lock lets the log write from one thread while a test reads from another; texts()
        // hands out a copy for the same reason.
        QMutexLocker lock(&mutex_);
        texts_.append(entry->FormatTemplate());
    }
    void SyncAndClose() override {}
    QStringList texts() const
    {
        QMutexLocker lock(&mutex_);
        return texts_;
    }

private:
    // Mutable because texts() is const and still has to lock it.
    mutable QMutex mutex_;
    QStringList texts_;
};

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and around each
// row of its data. A slot ending in _data supplies the rows for the slot of the same name.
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
        // The engine gets its subprocess program through this link in a temporary folder.
        // pagesRunInPelivo later tells the link's path from the program it leads to.
        QVERIFY(QFile::link(QStringLiteral(LUMORA_PELIVO), QDir(programFolder_.path()).filePath("Pelivo")));
        // The sandbox variable and the link must both be in place by now, because the engine takes
        // them up when it starts.
        CefLoader::CreateGlobalCEFApp(programFolder_.path());
        QVERIFY(CefLoader::GlobalCEFApp());
        // Both servers serve the same pages on the same host; only the port differs, and that
        // alone makes the second one another origin.
        pageServer(this, allowedPort_);
        pageServer(this, otherPort_);
        auto* pictures = new QHttpServer(this);
        pictures->route("/pictures/logo.png", [] {
            // The unusual size, 3 by 2, is what the image download test looks for in the saved
            // file.
            QImage picture(3, 2, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            return QHttpServerResponse("image/png", bytes);
        });
        picturePort_ = pictures->listen(QHostAddress::LocalHost);
        // A download whose suggested name climbs out of the folder.
        auto* downloads = new QHttpServer(this);
        downloads->route("/file", [] {
            QHttpServerResponse response("application/octet-stream", QByteArray("contents"));
            response.setHeader("Content-Disposition", "attachment; filename=\"../../escape.txt\"");
            return response;
        });
        downloadPort_ = downloads->listen(QHostAddress::LocalHost);
        // A port of 0 would mean that the server is not listening, and the tests would fail later
        // with less telling messages.
        QVERIFY(allowedPort_ != 0 && otherPort_ != 0);
    }

    void init()
    {
        // One test object serves all tests, so numbers from the test before would still be here.
        handedOver_.clear();
        mainWindow_ = std::make_unique<QObject>();
        // The window sends its numbers to mainWindow_ as events, and the filter picks them up
        // there, so a bare QObject is enough as the receiver. The filter is a child of mainWindow_
        // and is deleted with it.
        mainWindow_->installEventFilter(new ShopInShopOrderReceiver(
            [this](qint64 number) { handedOver_.append(number); }, mainWindow_.get()));
        ChromeBrowserOptions options;
        options.startUrl = QStringLiteral("http://127.0.0.1:%1/page?body=start").arg(allowedPort_);
        // Only the start address goes into the bridge origins, so pages from allowedPort_ get the
        // bridge and those from otherPort_ do not.
        window_ = std::make_unique<TChromeBrowserFrm>(CefLoader::GlobalCEFApp(), options,
                                                      BridgeOrigins({options.startUrl}), mainWindow_.get(),
                                                      Logger());
    }

    void cleanup()
    {
        // The menu was made by the window and the window was given a pointer to mainWindow_, so
        // each goes before the object it depends on.
        menu_.reset();
        window_.reset();
        mainWindow_.reset();
    }

    // The page's reports after its load, each step in a microtask of its own after the observer has seen
    // the step before: one hand-over per new number, and only texts count. The last report, made after the
    // others in the same task, shows that they all arrived.
    void handsOverEachNewNumberOnce_data()
    {
        QTest::addColumn<QStringList>("steps");
        // Each list ends with 77, the closing report that the test adds after the steps.
        QTest::addColumn<QList<qint64>>("expected");
        // Ten identical writes give one hand-over, so the result is 4711 and 77.
        QTest::newRow("4711 ten times")
            << QStringList(10, QStringLiteral("add('4711')")) << QList<qint64>{4711, 77};
        QTest::newRow("4711 then 4712")
            << QStringList{QStringLiteral("add('4711')"), QStringLiteral("add('4712')")}
            << QList<qint64>{4711, 4712, 77};
        // 123 is a JavaScript number and the second call has no argument at all; neither is a
        // text, so only 77 arrives.
        QTest::newRow("a number, not a text")
            << QStringList{QStringLiteral("myextension.sendresulttobrowser(123)"),
                           QStringLiteral("myextension.sendresulttobrowser()")}
            << QList<qint64>{77};
        // The -1 is not handed over, and it does not keep the 4711 after it from being handed
        // over.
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
        // Set up before the script runs, so that the hiding that follows a hand-over cannot be
        // missed.
        QSignalSpy hidden(window_.get(), &TChromeBrowserFrm::hidden);
        // The script is built from the inside out: it starts with the closing report, and each
        // step, taken last to first, is wrapped around it. Steps A and B become A;
        // queueMicrotask(function() { B; queueMicrotask(function() { 77 }) }), so A runs first.
        QString chain = QStringLiteral("myextension.sendresulttobrowser('77');");
        for (auto step = steps.crbegin(); step != steps.crend(); ++step)
            chain = QStringLiteral("%1; queueMicrotask(function() { %2 });").arg(*step, chain);
        // add() replaces the container's whole content, so each call changes the page even when
        // the number is the same as before. That is what puts the ten writes of 4711 to the test.
        evaluate(page,
                 QStringLiteral("(function() { var root = document.querySelector('#content-container');"
                                " function add(n) { root.innerHTML = '<span id=\"orderNo\" data-orderno=\"'"
                                " + n + '\"></span>'; } %1 })();")
                     .arg(chain));
        QTRY_COMPARE_WITH_TIMEOUT(handedOver_.size(), expected.size(), HangGuardMs);
        QCOMPARE(handedOver_, expected);
        QTRY_VERIFY_WITH_TIMEOUT(!hidden.isEmpty(), HangGuardMs);
        QVERIFY(!window_->isVisible());
    }

    void callBeforeTheChannelIsReadyIsHandedOverOnce()
    {
        // The script runs while the page is still being parsed, so the number has to be kept until
        // the channel can carry it. The page itself is not needed here, only the number that
        // arrives.
        loaded(pageAddress(allowedPort_,
                           QStringLiteral("<script>myextension.sendresulttobrowser('4711');</script>")));
        QTRY_COMPARE_WITH_TIMEOUT(handedOver_, QList<qint64>{4711}, HangGuardMs);
    }

    void onlyTheTillsOwnOriginsGetTheBridge()
    {
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("allowed")));
        QVERIFY(page);
        QCOMPARE(evaluate(page, "typeof myextension.barcodeBridgeNotAvailable").toString(),
                 QStringLiteral("function"));
        // The call must exist and return nothing; typeof turns both into texts that can be
        // compared.
        QCOMPARE(evaluate(page, "typeof myextension.barcodeBridgeNotAvailable('')").toString(),
                 QStringLiteral("undefined"));
        // Same host but another port, hence another origin: the name myextension must not exist
        // there at all.
        page = loaded(pageAddress(otherPort_, QStringLiteral("other")));
        QVERIFY(page);
        QCOMPARE(evaluate(page, "typeof myextension").toString(), QStringLiteral("undefined"));
    }

    void popupOfAnAllowedHostHandsOver()
    {
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("opener")));
        QVERIFY(page);
        // The closing 0 makes the script's result a plain number instead of the window object that
        // window.open returns.
        evaluate(page, QStringLiteral("window.open('%1'); 0;")
                           .arg(pageAddress(
                               allowedPort_,
                               QStringLiteral("<script>myextension.sendresulttobrowser('4711');</script>"))));
        QTRY_COMPARE_WITH_TIMEOUT(handedOver_, QList<qint64>{4711}, HangGuardMs);
    }

    void leavingClosesPopupsAndHides()
    {
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("opener")));
        QVERIFY(page);
        evaluate(
            page,
            QStringLiteral("window.open('%1'); 0;").arg(pageAddress(allowedPort_, QStringLiteral("popup"))));
        // The pop-up is created by the engine after the script has answered, so its arrival is
        // waited for.
        QTRY_COMPARE_WITH_TIMEOUT(window_->PopupCount(), 1, HangGuardMs);
        // click() runs the button's handler before it returns, so the pop-ups and the window are
        // checked at once. Only the change to about:blank goes through the engine and has to be
        // polled.
        window_->findChild<QPushButton*>(QStringLiteral("btnTilbake"))->click();
        QCOMPARE(window_->PopupCount(), 0);
        QVERIFY(!window_->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(page->url(), QUrl(QStringLiteral("about:blank")), HangGuardMs);
    }

    // Execute before the browser exists loads once it does; a later Execute wins; "Startside" goes to the
    // start address of the window's creation.
    void executeLoadsTheLatestAddress()
    {
        window_->Execute(QString(), pageAddress(allowedPort_, QStringLiteral("first")));
        window_->Execute(QStringLiteral("http://elsewhere/"),
                         pageAddress(allowedPort_, QStringLiteral("second")));
        QVERIFY(window_->Browser());
        // The text is polled instead of waiting for a load to end, since that signal could belong
        // to the first address. The script allows for a missing body, which can occur while one
        // page replaces another.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(window_->Browser()->page(), "document.body ? document.body.textContent : ''").toString(),
            QStringLiteral("second"), HangGuardMs);
        window_->findChild<QPushButton*>(QStringLiteral("btnStartside"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(window_->Browser()->page(), "document.body ? document.body.textContent : ''").toString(),
            QStringLiteral("start"), HangGuardMs);
    }

    void failedLoadShowsTheAddressAsText()
    {
        // Nothing is expected to listen on port 1, so the load fails. The tags in the path show
        // whether the error page inserts the address as text or as markup.
        window_->Execute(QString(), QStringLiteral("http://127.0.0.1:1/<b>x</b>"));
        QVERIFY(window_->Browser());
        QWebEnginePage* page = window_->Browser()->page();
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, "document.body ? document.body.textContent : ''")
                                     .toString()
                                     .startsWith("Failed to load URL http://127.0.0.1:1/"),
                                 HangGuardMs);
        // No b element may come into being, while the tags must be readable as characters in the
        // next check.
        QCOMPARE(evaluate(page, "document.querySelector('b') === null").toBool(), true);
        QVERIFY(evaluate(page, "document.body.textContent").toString().contains(QStringLiteral("<b>x</b>")));
    }

    // The renderers are forked from the engine's zygote, so both run the program the engine was given.
    void pagesRunInPelivo()
    {
        // A page has to be loaded first, so that the engine's processes are running when /proc is
        // read.
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("renderer"))));
        // /proc/<pid>/exe gives the resolved program, not the link it was started through, so the
        // expected path is resolved as well.
        const QString pelivo = QFileInfo(QStringLiteral(LUMORA_PELIVO)).canonicalFilePath();
        auto runsPelivo = [&pelivo](const QString& process) {
            return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process)) == pelivo;
        };
        bool found = false;
        // All folders in /proc are tried; those that are no processes have no exe link to Pelivo
        // and are skipped.
        for (const QString& process :
             QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(process));
            if (!runsPelivo(process) || !commandLine.open(QIODevice::ReadOnly))
                continue;
            // The arguments in cmdline are separated by zero bytes, and the first is the path the
            // program was started by.
            const QList<QByteArray> arguments = commandLine.readAll().split('\0');
            QFile status(QStringLiteral("/proc/%1/status").arg(process));
            // Takes the parent's number out of the status text: from "PPid:\t42\n" the part after
            // the label up to the line's end is cut out and trimmed to "42".
            const QString parent = status.open(QIODevice::ReadOnly) ? QString::fromLatin1(status.readAll())
                                                                          .section(QStringLiteral("PPid:"), 1)
                                                                          .section(QLatin1Char('\n'), 0, 0)
                                                                          .trimmed()
                                                                    : QString();
            // The first argument must be the link's path, while exe was compared with its target.
            // The parent must run Pelivo too, so a zygote started by another program does not
            // count.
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
        // Replaces the window from init, whose options leave the developer tools at their default.
        window_ = developerWindow(enabled);
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("page"))));
        const QStringList entries = contextMenuOf(window_->Browser());
        QCOMPARE(entries.contains(QStringLiteral("Show DevTools")), enabled);
        QCOMPARE(entries.contains(QStringLiteral("Take snapshot...")), enabled);
        // With the window hidden, the key is pressed in a widget outside the browser and still has
        // to reach the developer tools.
        window_->hide();
        QTest::keyClick(mainWindowWidget_.get(), Qt::Key_F12);
        QCOMPARE(window_->DevToolsShown(), enabled);
        // The second F12 closes the tools when they are enabled and changes nothing otherwise, so
        // one check serves both rows.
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
        QTRY_COMPARE_WITH_TIMEOUT(window_->PopupCount(), 1, HangGuardMs);
        QWebEngineView* popup = window_->Popups().first();
        // The pop-up is counted before its page has loaded, so the right click waits until the
        // text is there.
        QTRY_VERIFY_WITH_TIMEOUT(
            evaluate(popup->page(), "document.body ? document.body.textContent : ''").toString() == "popup",
            HangGuardMs);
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
        // Stands in for the file dialog. The name follows from the extension asked for, so the
        // picture goes to page.png and the archive to page.mhtml.
        window_->dialogs.saveFileName = [&folder](const QString&, const QString& extension) {
            return folder.filePath(QStringLiteral("page.") + extension);
        };
        std::unique_ptr<QMenu> menu(window_->DeveloperMenu());
        // Entries are looked up by their visible text, so a changed caption gives a null pointer
        // here.
        auto entry = [&menu](const QString& text) {
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    return action;
            return static_cast<QAction*>(nullptr);
        };
        entry(QStringLiteral("Take screenshot"))->trigger();
        entry(QStringLiteral("Save as MHTML..."))->trigger();
        // Read afresh at each poll, because the file may be missing or only partly written at
        // first; an unopened file counts as empty.
        auto mhtml = [&folder] {
            QFile file(folder.filePath(QStringLiteral("page.mhtml")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(mhtml().contains("saved"), HangGuardMs);
        QVERIFY(mhtml().contains("MIME-Version"));
        QFile png(folder.filePath(QStringLiteral("page.png")));
        QVERIFY(png.open(QIODevice::ReadOnly));
        // These eight bytes open every PNG file. The length is given so that the comparison covers
        // exactly those bytes.
        QVERIFY(png.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
        // The entries are present but disabled, so lookup finds them while they cannot be chosen.
        QVERIFY(!entry(QStringLiteral("Flush cookies"))->isEnabled());
        QVERIFY(!entry(QStringLiteral("Clear all storage for current URL"))->isEnabled());
        QVERIFY(TChromeBrowserFrm::CefInfo().contains(QString::fromLatin1(qWebEngineChromiumVersion())));
    }

    // The server is sound for a client that trusts the tests' authority; the till's browser does not, and
    // refuses the page.
    void aServerCertificateThatDoesNotVerifyRefusesThePage()
    {
        QTemporaryDir folder;
        TestCertificateAuthority authority(folder.path());
        QVERIFY2(authority.create() &&
                     authority.issue(QStringLiteral("tls"), QStringLiteral("IP:127.0.0.1,DNS:localhost")),
                 qPrintable(authority.error()));
        QFile certificate(authority.certificateFile(QStringLiteral("tls")));
        QFile key(authority.keyFile(QStringLiteral("tls")));
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QHttpServer server;
        server.route("/secret", [] {
            return QHttpServerResponse("text/html", QByteArray("<p id='served'>served</p>"));
        });
        // The key type must match the keys the authority issues; read as another type the key
        // would be null and no TLS connection would come about.
        server.sslSetup(QSslCertificate(certificate.readAll()), QSslKey(key.readAll(), QSsl::Ec));
        const quint16 port = server.listen(QHostAddress::LocalHost);
        QVERIFY(port != 0);
        const QString address = QStringLiteral("https://127.0.0.1:%1/secret").arg(port);

        // First a client that knows the authority fetches the page. Without this proof a server
        // that is simply broken would look like a refusal.
        QNetworkAccessManager trusting;
        QNetworkRequest request{QUrl(address)};
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setCaCertificates(QSslCertificate::fromPath(authority.caCertificateFile()));
        request.setSslConfiguration(configuration);
        std::unique_ptr<QNetworkReply> reply(trusting.get(request));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), HangGuardMs);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QVERIFY(reply->readAll().contains("served"));

        auto logged = std::make_shared<LoggedTexts>();
        TLogger logger;
        // The sink is added before the window gets the logger, so that nothing the window logs is
        // lost.
        logger.AddSink(logged);
        ChromeBrowserOptions options;
        options.startUrl = address;
        window_ = std::make_unique<TChromeBrowserFrm>(CefLoader::GlobalCEFApp(), options,
                                                      BridgeOrigins({address}), mainWindow_.get(), logger);
        window_->Execute(QString(), address);
        QVERIFY(window_->Browser());
        // The event loop has not run since Execute, so the end of the load is still to come. The
        // signal comes for failed loads as well; the log text and the missing element below tell
        // that the page was refused.
        QSignalSpy finished(window_->Browser()->page(), &QWebEnginePage::loadFinished);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), HangGuardMs);
        QVERIFY(logged->texts().filter(QStringLiteral("Certificate error code:")).size() >= 1);
        QCOMPARE(evaluate(window_->Browser()->page(), "document.getElementById('served') === null").toBool(),
                 true);
        // cleanup would destroy the window only after this function's server and logger are gone,
        // so it is done here.
        window_.reset();
    }

    void aDownloadKeepsOnlyTheFileName()
    {
        QTemporaryDir home;
        const QByteArray ownHome = qgetenv("HOME");
        // The documents folder is derived from HOME, so the download lands in a temporary folder
        // and not in that of the person running the tests.
        qputenv("HOME", QFile::encodeName(home.path()));
        // A failing QVERIFY returns from the function at once; the guard puts HOME back on that
        // way out too.
        const auto restore = qScopeGuard([&ownHome] { qputenv("HOME", ownHome); });
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("before"))));
        // loaded() would wait in vain here, because a download leaves the page at the address it
        // already had.
        window_->Navigate(QStringLiteral("http://127.0.0.1:%1/file").arg(downloadPort_));
        // Of the suggested "../../escape.txt" only the last part may remain, placed in the
        // documents folder.
        const QString saved = QDir(documents).filePath(QStringLiteral("escape.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(saved), HangGuardMs);
        // The file can exist before it is complete, so the contents are read only once the status
        // line reports the end.
        QTRY_COMPARE_WITH_TIMEOUT(window_->findChild<QLabel*>(QStringLiteral("PageStatus"))->text(),
                                  saved + QStringLiteral(" completed"), HangGuardMs);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("contents"));
        // One folder up from the documents is the home folder, where a name that still climbed
        // could have ended up.
        QVERIFY(!QFile::exists(QDir(home.path()).filePath(QStringLiteral("escape.txt"))));
    }

    // A page's full-screen request takes the bars away; leaving it brings back the address bar too.
    void fullScreenComesAndGoesWithThePage()
    {
        window_->show();
        QVERIFY(loaded(pageAddress(
            allowedPort_,
            fillingPage(QStringLiteral("<button $fill onclick='document.documentElement.requestFullscreen()'>"
                                       "</button>")))));
        auto* addressBar = window_->findChild<QWidget*>(QStringLiteral("NavControlPnl"));
        auto* statusBar = window_->findChild<QWidget*>(QStringLiteral("StatusBar1"));
        QVERIFY(addressBar->isHidden());
        // The engine grants full screen only to a user's action, so a real click on the button is
        // needed and a script would not do.
        QTest::mouseClick(focusTarget(window_->Browser()), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY_WITH_TIMEOUT(window_->isFullScreen(), HangGuardMs);
        QVERIFY(statusBar->isHidden());
        evaluate(window_->Browser()->page(), "document.exitFullscreen(); 0;");
        QTRY_VERIFY_WITH_TIMEOUT(!window_->isFullScreen(), HangGuardMs);
        // The address bar was hidden before the page went full screen and is shown afterwards.
        QVERIFY(!addressBar->isHidden());
        QVERIFY(!statusBar->isHidden());
    }

    void theSideBarFollowsTheSetting_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("open") << true;
        QTest::newRow("closed") << false;
    }
    void theSideBarFollowsTheSetting()
    {
        QFETCH(bool, visible);
        ChromeBrowserOptions options;
        options.sideBarVisible = visible;
        window_ = std::make_unique<TChromeBrowserFrm>(CefLoader::GlobalCEFApp(), options, BridgeOrigins(),
                                                      mainWindow_.get(), Logger());
        // The splitter shares out its width only when the window has a size and is shown; before
        // that the sizes say nothing.
        window_->resize(800, 600);
        window_->show();
        auto* splitter = window_->findChild<QSplitter*>(QStringLiteral("Splitter1"));
        // Makes sure that the last size read below is that of the button panel.
        QCOMPARE(splitter->widget(splitter->count() - 1)->objectName(), QStringLiteral("pnlButtons"));
        QTRY_COMPARE_WITH_TIMEOUT(splitter->sizes().last() > 0, visible, HangGuardMs);
    }

    // "Tastatur" shows the keyboards; their keys go to the page's focused field as keystrokes.
    void theKeyboardPanelTypesIntoThePage()
    {
        SeededKeyboardLayouts layouts;
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        // Declared after layouts, so it runs before layouts is destroyed and the default never
        // points to an object that is gone.
        const auto restore = qScopeGuard([] { TfraTastaturFull::setDefaultServices(nullptr, nullptr); });
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("<input id='field'>")));
        QVERIFY(page);
        auto* panel = window_->findChild<QWidget*>(QStringLiteral("pnlKeyboard"));
        QVERIFY(panel->isHidden());
        window_->findChild<QPushButton*>(QStringLiteral("btnTastatur"))->click();
        QVERIFY(!panel->isHidden());
        window_->activateWindow();
        // Keyboard focus is given only in the active window, so the steps below depend on this.
        QVERIFY(QTest::qWaitForWindowActive(window_.get(), HangGuardMs));
        // Two kinds of focus are needed: the view must have it among the widgets and the field
        // must have it inside the page.
        window_->Browser()->setFocus();
        evaluate(page, "document.getElementById('field').focus(); 0;");
        // The focus lands on a widget inside the view and not on the view itself, hence the
        // question about the ancestor.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget() &&
                                     window_->Browser()->isAncestorOf(QApplication::focusWidget()),
                                 HangGuardMs);
        auto* keypad = window_->findChild<QWidget*>(QStringLiteral("fraTastatur1"));
        QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("btn4")), Qt::LeftButton);
        QTest::mouseClick(keypad->findChild<QPushButton*>(QStringLiteral("btn7")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, "document.getElementById('field').value").toString(),
                                  QStringLiteral("47"), HangGuardMs);
        QVERIFY(keypad->findChild<QPushButton*>(QStringLiteral("btnAntall"))->isHidden());
        window_->findChild<QPushButton*>(QStringLiteral("btnTastatur"))->click();
        QVERIFY(panel->isHidden());
    }

    // A file input gets what the dialog chose, every file of a multiple choice; a cancelled dialog gives it
    // nothing.
    void aFileInputGetsTheChosenFiles_data()
    {
        // Each row gives the input element, how many files the dialog returns and the mode the
        // page must ask with. The multiple attribute decides the mode; cancelling is a choice of
        // no files.
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("mode");
        QTest::newRow("multiple") << QStringLiteral("<input type='file' multiple $fill id='files'>") << 2
                                  << int(QWebEnginePage::FileSelectOpenMultiple);
        QTest::newRow("one") << QStringLiteral("<input type='file' $fill id='files'>") << 1
                             << int(QWebEnginePage::FileSelectOpen);
        QTest::newRow("cancelled") << QStringLiteral("<input type='file' multiple $fill id='files'>") << 0
                                   << int(QWebEnginePage::FileSelectOpenMultiple);
    }
    void aFileInputGetsTheChosenFiles()
    {
        QFETCH(QString, input);
        QFETCH(int, chosen);
        QFETCH(int, mode);
        QTemporaryDir folder;
        QStringList files;
        for (int file = 0; file < chosen; ++file) {
            // The files really exist, as they would after a choice in a dialog.
            files << folder.filePath(QStringLiteral("file%1.txt").arg(file));
            QFile written(files.last());
            QVERIFY(written.open(QIODevice::WriteOnly) && written.write("x") == 1);
        }
        // No selection mode has the value -1, so the check below cannot pass before the dialog was
        // asked; 0 would be FileSelectOpen.
        int asked = -1;
        window_->dialogs.chooseFiles = [&](QWebEnginePage::FileSelectionMode how, const QStringList&) {
            asked = how;
            return files;
        };
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, fillingPage(input)));
        QVERIFY(page);
        evaluate(page, "window.changed = 0; document.getElementById('files').onchange = function() {"
                       " window.changed = 1; }; 0;");
        // A file input opens its dialog only for a user's action, so it is clicked with the mouse.
        QTest::mouseClick(focusTarget(window_->Browser()), Qt::LeftButton, {}, QPoint(20, 20));
        // For the cancelled row this is the proof that the dialog was reached, since its file
        // count is 0 before and after.
        QTRY_COMPARE_WITH_TIMEOUT(asked, mode, HangGuardMs);
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, "document.getElementById('files').files.length").toInt(),
                                  chosen, HangGuardMs);
        if (chosen > 0)
            QCOMPARE(evaluate(page, "document.getElementById('files').files[0].name").toString(),
                     QStringLiteral("file0.txt"));
    }

    void theContextMenuReadsFramesAndHistory()
    {
        window_ = developerWindow(true);
        const QString first = pageAddress(allowedPort_, QStringLiteral("first"));
        QVERIFY(loaded(first));
        const QString framed = pageAddress(
            allowedPort_, QStringLiteral("<iframe name='kunde'></iframe><iframe name='ordre'></iframe>"));
        // The second load gives the history its second entry, in the order the list below expects.
        QVERIFY(loaded(framed));
        QVERIFY(
            triggerContextEntry(window_->Browser(), QStringLiteral("Copy HTML frame names to clipboard")));
        // The frame names come from the page, so the clipboard fills some time after the entry was
        // chosen.
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("kunde\nordre"),
                                  HangGuardMs);
        QVERIFY(triggerContextEntry(window_->Browser(), QStringLiteral("Get navigation entries")));
        // Both addresses pass through QUrl, so they are compared in the form toString() gives and
        // not fully encoded as pageAddress returns them.
        const QStringList entries{QUrl(first).toString(), QUrl(framed).toString()};
        QCOMPARE(toldText(), entries.join(QLatin1Char('\n')));
        QCOMPARE(window_->NavigationEntries(), entries);
    }

    void theDeveloperMenuPrintsToPdfAndSavesAnImage()
    {
        window_ = developerWindow(true);
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("<p>pdf</p>"))));
        QTemporaryDir folder;
        window_->dialogs.saveFileName = [&folder](const QString&, const QString& extension) {
            return folder.filePath(QStringLiteral("saved.") + extension);
        };
        // One function answers both questions and tells them apart by the caption: the picture's
        // address for the image download, localhost for the host lookup.
        window_->dialogs.askText = [this](const QString& caption, const QString&, const QString&) {
            return std::optional<QString>(
                caption == QStringLiteral("Download Image")
                    ? QStringLiteral("http://127.0.0.1:%1/pictures/logo.png").arg(picturePort_)
                    : QStringLiteral("localhost"));
        };
        developerEntry(QStringLiteral("Print to PDF file..."))->trigger();
        // The message comes when the file is done, so the PDF can be read right after it without
        // polling.
        QCOMPARE(toldText(), QStringLiteral("The PDF file was generated successfully"));
        QFile pdf(folder.filePath(QStringLiteral("saved.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        developerEntry(QStringLiteral("Download image..."))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("saved.png"))), HangGuardMs);
        // The file may exist before all of it is written; it reads as 3 by 2 only when the picture
        // is whole.
        QTRY_COMPARE_WITH_TIMEOUT(QImage(folder.filePath(QStringLiteral("saved.png"))).size(), QSize(3, 2),
                                  HangGuardMs);
        developerEntry(QStringLiteral("Resolve host..."))->trigger();
        const QString resolved = toldText();
        // localhost may resolve to several addresses, so the IPv4 one only has to be among them.
        QVERIFY2(resolved.startsWith(QStringLiteral("Resolved IPs : ")) && resolved.contains("127.0.0.1"),
                 qPrintable(resolved));
    }

    // Both forms of opening a file of the machine show it in the main browser.
    void theDeveloperMenuOpensAFile_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("file address") << QStringLiteral("Open file with a FILE URL...");
        QTest::newRow("data address") << QStringLiteral("Open file with a DATA URL...");
    }
    void theDeveloperMenuOpensAFile()
    {
        QFETCH(QString, entry);
        window_ = developerWindow(true);
        QVERIFY(loaded(pageAddress(allowedPort_, QStringLiteral("before"))));
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("side.html"));
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<p>lokal side æøå</p>");
        // Closing writes the buffered text out; the browser would otherwise find an empty file.
        file.close();
        window_->dialogs.openFileName = [&name](const QString&) { return name; };
        developerEntry(entry)->trigger();
        // The letters beyond ASCII show that the file's UTF-8 is read as such with either form of
        // address.
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(window_->Browser()->page(), "document.body ? document.body.textContent : ''").toString(),
            QStringLiteral("lokal side æøå"), HangGuardMs);
    }

    void memoryInfoTellsMebibytesAndTheLoad()
    {
        // The values in kB are divided by 1024: 204800 gives 200 and 8388608 gives 8192. The load
        // is the part that is not available, (8388608 - 2097152) / 8388608 = 75 %. MemFree is 1 kB
        // so that using it instead of MemAvailable would show.
        QCOMPARE(
            MemoryInfo::Text(
                QStringLiteral("Name:\tLumoraPos\nVmRSS:\t  204800 kB\n"),
                QStringLiteral("MemTotal:  8388608 kB\nMemFree: 1 kB\nMemAvailable: 2097152 kB\n")),
            QStringLiteral("Total memory used by this application : 200 Mb\nTotal system memory : 8192 Mb\n"
                           "Available physical memory : 2048 Mb\nMemory load : 75 %"));
    }

    // Closing hides the window at once and closes it once the pop-ups and the main browser are gone.
    void closingLetsGoOfTheBrowsersFirst()
    {
        QWebEnginePage* page = loaded(pageAddress(allowedPort_, QStringLiteral("opener")));
        QVERIFY(page);
        evaluate(
            page,
            QStringLiteral("window.open('%1'); 0;").arg(pageAddress(allowedPort_, QStringLiteral("popup"))));
        QTRY_COMPARE_WITH_TIMEOUT(window_->PopupCount(), 1, HangGuardMs);
        // Turns null when the view is deleted, which is how the last check sees that the pop-up is
        // gone.
        QPointer<QWebEngineView> popup = window_->Popups().first();
        QSignalSpy closed(window_.get(), &TChromeBrowserFrm::closed);
        // close() returns false because the window turns the first request down and closes later
        // by itself; the closed signal reports that end.
        QVERIFY(!window_->close());
        QVERIFY(!window_->isVisible());
        QVERIFY(closed.wait(HangGuardMs));
        QVERIFY(!window_->Browser());
        QVERIFY(!popup);
    }

private:
    static QWidget* focusTarget(QWebEngineView* view)
    {
        // The web view passes its input to an inner widget, its focus proxy, so clicks have to be
        // sent there. The view itself serves when there is none.
        return view->focusProxy() ? view->focusProxy() : view;
    }

    QAction* developerEntry(const QString& text)
    {
        // Each call builds a new menu and deletes the one before, so an action returned earlier
        // must not be used after the next call. The result is null when no entry has the text.
        menu_.reset(window_->DeveloperMenu());
        for (QAction* action : menu_->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // A right click in the page, then the entry chosen in the menu the window shows.
    static bool triggerContextEntry(QWebEngineView* view, const QString& text)
    {
        QSignalSpy asked(view, &QWidget::customContextMenuRequested);
        QTest::mouseClick(focusTarget(view), Qt::RightButton, {}, QPoint(20, 20));
        // wait() sees only signals that come while it runs; the second condition covers one that
        // already came during the click.
        if (!asked.wait(HangGuardMs) && asked.isEmpty())
            return false;
        QAction* chosen = nullptr;
        [[maybe_unused]] const bool shown = QTest::qWaitFor(
            [&] {
                // The menu is made by the window and not returned, so the visible menus are
                // searched for the entry.
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* shown = qobject_cast<QMenu*>(widget); shown && shown->isVisible())
                        for (QAction* action : shown->actions())
                            if (action->text() == text)
                                chosen = action;
                return chosen != nullptr;
            },
            HangGuardMs);
        if (!chosen)
            return false;
        chosen->trigger();
        // Triggering an action from code does not close its menu, and a menu left open would be
        // found by the next search.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QMenu*>(widget); shown && shown->isVisible())
                shown->close();
        return true;
    }

    std::unique_ptr<TChromeBrowserFrm> developerWindow(bool enabled)
    {
        // The window is only returned, so the caller has to put it in window_ for loaded() and
        // cleanup to work on it. Its start address lies on allowedPort_, which gives those pages
        // the bridge.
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
        // Set up before the click, so that the request for the menu cannot slip by.
        QSignalSpy asked(view, &QWidget::customContextMenuRequested);
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(20, 20));
        if (!asked.wait(HangGuardMs) && asked.isEmpty())
            return {QStringLiteral("no menu")};
        QMenu* menu = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (auto* shown = qobject_cast<QMenu*>(widget); shown && shown->isVisible())
                        menu = shown;
                return menu != nullptr;
            },
            HangGuardMs);
        if (!shown || !menu)
            return {QStringLiteral("no menu")};
        QStringList entries;
        // The texts are copied before the menu closes, so callers hold nothing that belongs to it.
        for (QAction* entry : menu->actions())
            entries << entry->text();
        menu->close();
        return entries;
    }

    QWebEnginePage* loaded(const QString& address)
    {
        // Execute must have created the browser by the time it returns; otherwise the result is
        // null, as it is when the load does not end in time.
        window_->Execute(QString(), address);
        if (!window_->Browser())
            return nullptr;
        QWebEnginePage* page = window_->Browser()->page();
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        // Both conditions are needed: the address changes before the load has ended, and an ended
        // load may be that of the page before.
        if (!QTest::qWaitFor([&] { return page->url() == QUrl(address) && !finished.isEmpty(); },
                             HangGuardMs))
            return nullptr;
        // The observer is started on the load's end, before the test's own scripts.
        return page;
    }

    // Kept for the whole run, because the link the engine starts its processes through lies in it.
    QTemporaryDir programFolder_;
    quint16 allowedPort_ = 0;
    quint16 otherPort_ = 0;
    quint16 downloadPort_ = 0;
    quint16 picturePort_ = 0;
    // Owns the menu whose entries developerEntry() returns, so that they stay valid after the
    // call.
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QObject> mainWindow_;
    // A widget of the program that has the focus when F12 is pressed outside the browser.
    std::unique_ptr<QLineEdit> mainWindowWidget_ = std::make_unique<QLineEdit>();
    // Declared after mainWindow_ and so destroyed before it, the same order that cleanup keeps.
    std::unique_ptr<TChromeBrowserFrm> window_;
    // Filled by the receiver that init installs, in the order in which the numbers arrive.
    QList<qint64> handedOver_;
};

LUMORA_TEST_MAIN(TestChromeBrowserFrm)
#include "tst_chromebrowserfrm.moc"
