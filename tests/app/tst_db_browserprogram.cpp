/*
 * Runs a page from a local HTTP server in the till's Chromium window and follows an order number
 * from the page's script back into C++. The set-up of the class creates the global browser engine
 * and starts the server. The test then seeds a till, writes the page address into its ini and
 * opens the main window with a browser engine and a payment function of its own. Page content and
 * script results arrive through the event loop, so the checks on them wait, with HangGuardMs as
 * the limit.
 */
#include "browser/CefLoader.h"
#include "browser/ChromeBrowserEngine.h"
#include "browser/ChromeBrowserFrm.h"
#include "DemoShopSeed.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/mainwindow/Main.h"
#include "ProgramMainWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// runJavaScript answers through a callback, so this turns the event loop until the callback has
// set done. A script that does not answer in time gives the text "no answer", which then shows up
// as the actual value in the failing comparison.
QVariant evaluate(QWebEnginePage* page, const QString& script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, HangGuardMs) ? result
                                                              : QVariant(QStringLiteral("no answer"));
}

// Hidden browser windows are passed over, so a null result means that no such window is on screen
// at the moment of the call. It does not wait.
TChromeBrowserFrm* shownChromeWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* chrome = qobject_cast<TChromeBrowserFrm*>(window); chrome && chrome->isVisible())
            return chrome;
    return nullptr;
}

} // namespace

// The intranet with "WebBrowser"/"Type" 1: from the main window's action into the till's Chromium window
// and, through the page's bridge, back to the main window's order payment.
class TestDbBrowserProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Chromium refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // A failing check in initTestCase keeps QtTest from running the test functions, so they
        // can rely on the engine and the port.
        QVERIFY(engineFolder_.isValid());
        QVERIFY(QFile::link(QStringLiteral(LUMORA_PELIVO), QDir(engineFolder_.path()).filePath("Pelivo")));
        // The engine is global to the process and is created once here, after the folder it is
        // given has its link in place.
        CefLoader::CreateGlobalCEFApp(engineFolder_.path());
        QVERIFY(CefLoader::GlobalCEFApp());
        // The intranet page shows the numbers it was opened with and reports the order its button makes.
        server_.route("/intra", [](const QHttpServerRequest& request) {
            // A request for /intra?avd=12&kasse=3 gives a paragraph with the text 12/3, so the
            // test can read both numbers from one element.
            return QHttpServerResponse("text/html",
                                       (QStringLiteral("<p id='till'>") +
                                        request.query().queryItemValue("avd") + QLatin1Char('/') +
                                        request.query().queryItemValue("kasse") + QStringLiteral("</p>"))
                                           .toUtf8());
        });
        // Without a port argument the system picks a free one, so parallel runs do not collide. A
        // result of 0 means that listening failed.
        port_ = server_.listen(QHostAddress::LocalHost);
        QVERIFY(port_ != 0);
    }

    void theIntranetOpensInTheChromiumWindowAndHandsTheOrderToTheMainWindow()
    {
        ProgramMainWindowRig till;
        db::Connection& c = till.database.connection();
        seedDemoShop(c);
        // The department number is stored with blanks around it, while the page is expected to
        // show 12/3: the blanks have to be gone by the time the address is opened.
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = ' 12 ', IN_KASSENR = '3'");
        IniFile ini(till.iniFileName());
        ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("Enabled"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("WebBrowser"), QStringLiteral("Type"), QStringLiteral("1"));
        // Only %1 is filled in here, with the server's port. The names in braces stay in the ini
        // text for the program to replace with the till's own numbers.
        ini.WriteString(
            QStringLiteral("WebBrowser"), QStringLiteral("StartURL"),
            QStringLiteral("http://127.0.0.1:%1/intra?avd={departmentId}&kasse={posNumber}").arg(port_));
        QList<qint64> paid;
        MainWindowParts parts = till.parts();
        parts.browserEngine = std::make_unique<ChromeBrowserEngine>(till.logger);
        // Stands in for the payment of an order and just records the number, so the test can
        // compare what arrived without a payment window.
        parts.shopInShopPayment = [&paid](qint64 order) { paid.append(order); };
        till.open(std::move(parts));

        till.window->findChild<QAction*>(QStringLiteral("actiWebBrowser"))->trigger();
        TChromeBrowserFrm* chrome = shownChromeWindow();
        QVERIFY(chrome);
        QVERIFY(chrome->Browser());
        QWebEnginePage* page = chrome->Browser()->page();
        // Until the page has loaded, the element is missing and the script gives an empty string
        // instead of an error, so the comparison is simply tried again.
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, "document.getElementById('till') ? "
                                                 "document.getElementById('till').textContent : ''")
                                      .toString(),
                                  QStringLiteral("12/3"), HangGuardMs);
        QCOMPARE(evaluate(page, "typeof myextension.sendresulttobrowser").toString(),
                 QStringLiteral("function"));
        // The page passes the order as text and the payment function receives it as the number
        // 4711. The closing 0 makes the script's own result a plain number.
        evaluate(page, "myextension.sendresulttobrowser('4711'); 0;");
        QTRY_COMPARE_WITH_TIMEOUT(paid, QList<qint64>{4711}, HangGuardMs);
        QVERIFY(!chrome->isVisible());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

private:
    QTemporaryDir engineFolder_;
    QHttpServer server_;
    quint16 port_ = 0;
};

LUMORA_TEST_MAIN(TestDbBrowserProgram)
#include "tst_db_browserprogram.moc"
