#include "browser/WebBrowser.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QHttpServer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <unistd.h>

namespace {

QString bodyText(QWebEngineView* view)
{
    QString text;
    bool done = false;
    view->page()->runJavaScript(QStringLiteral("document.body ? document.body.textContent : ''"),
                                [&](const QVariant& value) {
                                    text = value.toString();
                                    done = true;
                                });
    return QTest::qWaitFor([&] { return done; }, 20000) ? text : QStringLiteral("no answer");
}

} // namespace

class TestWebBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Chromium refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        server_.route("/page", [](const QHttpServerRequest& request) {
            return QHttpServerResponse("text/html", request.query().queryItemValue("body").toUtf8());
        });
        server_.route("/redirecter.asp",
                      [] { return QHttpServerResponse("text/html", QByteArray("redirect")); });
        port_ = server_.listen(QHostAddress::LocalHost);
        QVERIFY(port_ != 0);
    }

    void withoutAnyAddressThePlaceholderShowsUntilClosed()
    {
        TfrmWebBrowser window{ChromeBrowserOptions()};
        window.Open(QString());
        const QString file = window.TempFileName();
        QVERIFY(file.endsWith(QStringLiteral(".htm")));
        QVERIFY(QFile::exists(file));
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(window.Browser()).contains(QStringLiteral("Ingen startside")),
                                 20000);
        window.reject();
        QVERIFY(!QFile::exists(file));
    }

    void theTargetBecomesTheStartPage()
    {
        ChromeBrowserOptions options;
        options.startUrl = page(QStringLiteral("configured"));
        TfrmWebBrowser window(options);
        window.Open(page(QStringLiteral("target")));
        QVERIFY(window.TempFileName().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("target"), 20000);
        window.Browser()->setUrl(QUrl(page(QStringLiteral("elsewhere"))));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("elsewhere"), 20000);
        window.findChild<QPushButton*>(QStringLiteral("btnStartside"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("target"), 20000);
    }

    void theResultTellsHowTheWindowWasLeft_data()
    {
        QTest::addColumn<bool>("tilbake");
        QTest::newRow("Tilbake") << true;
        QTest::newRow("close box") << false;
    }
    void theResultTellsHowTheWindowWasLeft()
    {
        QFETCH(bool, tilbake);
        TfrmWebBrowser window{ChromeBrowserOptions()};
        QTimer::singleShot(0, &window, [&window, tilbake] {
            if (tilbake)
                window.findChild<QPushButton*>(QStringLiteral("btnTilbake"))->click();
            else
                window.close();
        });
        QCOMPARE(window.Execute(page(QStringLiteral("x"))), tilbake);
    }

    // The rewritten address still holds the mark; it is loaded and not rewritten again.
    void kasseinfoIsRewrittenOnce()
    {
        ChromeBrowserOptions options;
        options.avdNr = QStringLiteral("12");
        options.kasseNr = QStringLiteral("3");
        TfrmWebBrowser window(options);
        QSignalSpy loads(window.Browser(), &QWebEngineView::loadFinished);
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port_);
        window.Open(base + QStringLiteral("redirecter.asp?kasseinfo=true&url=page?kasseinfo=true"));
        const QUrl rewritten(base + QStringLiteral("page?kasseinfo=true?dummy=0"));
        QTRY_VERIFY_WITH_TIMEOUT(loads.size() == 2 && window.Browser()->url() == rewritten, 20000);
        bodyText(window.Browser());
        QCOMPARE(window.Browser()->url(), rewritten);
        QCOMPARE(loads.size(), 2);
    }

private:
    QString page(const QString& body) const
    {
        return QStringLiteral("http://127.0.0.1:%1/page?body=%2").arg(port_).arg(body);
    }

    QHttpServer server_;
    quint16 port_ = 0;
};

LUMORA_TEST_MAIN(TestWebBrowser)
#include "tst_webbrowser.moc"
