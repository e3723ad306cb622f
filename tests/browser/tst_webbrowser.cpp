/*
 * Drives the browser window against a small HTTP server on the loopback address, whose pages
 * mostly echo a text from the query so that a test can tell which page is shown. initTestCase sets
 * up the routes and the port, and the tests build their addresses from that port. Loads and script
 * answers arrive through the event loop, so the tests poll with bodyText and the QTRY macros, up
 * to HangGuardMs. Message boxes are answered through ModalDriver, and printers are replaced
 * through the window's own printer factory.
 */
#include "browser/WebBrowser.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"

#include <QBuffer>
#include <QFile>
#include <QHttpServer>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <unistd.h>

namespace {

// The script answers through a callback, so this spins the event loop until it has run. Without an
// answer in time the caller gets "no answer", which shows up as readable text in a failed
// comparison.
QString bodyText(QWebEngineView* view)
{
    QString text;
    bool done = false;
    // Between two pages the document may have no body; the empty text then makes a polling test
    // try again instead of the script failing.
    view->page()->runJavaScript(QStringLiteral("document.body ? document.body.textContent : ''"),
                                [&](const QVariant& value) {
                                    text = value.toString();
                                    done = true;
                                });
    return QTest::qWaitFor([&] { return done; }, HangGuardMs) ? text : QStringLiteral("no answer");
}

// A picture higher than wide, as a JPEG.
QByteArray tallPicture()
{
    // The sizes matter to the printing test: it looks for a width of 20 in the PDF and for a page
    // higher than wide.
    QImage picture(20, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

// A file that cannot be opened gives an empty array, so the caller's check on the contents fails.
QByteArray fileContents(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestWebBrowser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the test functions, so the sandbox variable is set before a
    // test creates its first window, and the port is known when addresses are built.
    void initTestCase()
    {
        // Chromium refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Echoes the query's body: /page?body=target answers with the text "target".
        server_.route("/page", [](const QHttpServerRequest& request) {
            return QHttpServerResponse("text/html", request.query().queryItemValue("body").toUtf8());
        });
        // The picture is given only to the page's session, which its first page starts.
        server_.route("/session", [](const QHttpServerRequest& request) {
            QHttpServerResponse response("text/html", request.query().queryItemValue("body").toUtf8());
            response.setHeader("Set-Cookie", "kasse=7; Path=/");
            return response;
        });
        // A request without the cookie gets 403, so the printing test gets its picture only if the
        // fetch carries the cookie that /session set.
        server_.route("/tall.jpg", [](const QHttpServerRequest& request) {
            if (!request.value("cookie").contains("kasse=7"))
                return QHttpServerResponse(QHttpServerResponder::StatusCode::Forbidden);
            return QHttpServerResponse("image/jpeg", tallPicture());
        });
        // The type says JPEG but the bytes do not, so the failure comes when the picture is
        // decoded and not when it is fetched.
        server_.route("/broken.jpg",
                      [] { return QHttpServerResponse("image/jpeg", QByteArray("not a picture")); });
        server_.route("/default.asp", [] { return QHttpServerResponse("text/html", QByteArray("site")); });
        // Answers a plain page and redirects nothing, so arriving at the rewritten address must be
        // the window's own work.
        server_.route("/redirecter.asp",
                      [] { return QHttpServerResponse("text/html", QByteArray("redirect")); });
        // Without a port number the system picks a free one, so parallel runs do not collide; 0
        // means that listening failed.
        port_ = server_.listen(QHostAddress::LocalHost);
        QVERIFY(port_ != 0);
    }

    // With neither a start address nor a target, the window shows a page from a temporary file.
    // The file must exist while the window is open and be gone after reject().
    void withoutAnyAddressThePlaceholderShowsUntilClosed()
    {
        TfrmWebBrowser window{ChromeBrowserOptions()};
        window.Open(QString());
        const QString file = window.TempFileName();
        QVERIFY(file.endsWith(QStringLiteral(".htm")));
        QVERIFY(QFile::exists(file));
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(window.Browser()).contains(QStringLiteral("Ingen startside")),
                                 HangGuardMs);
        window.reject();
        QVERIFY(!QFile::exists(file));
    }

    // The configured address is there to be overridden: after a detour to "elsewhere", the start
    // page button must lead to "target" and not to "configured". The empty file name shows that no
    // placeholder was written.
    void theTargetBecomesTheStartPage()
    {
        ChromeBrowserOptions options;
        options.startUrl = page(QStringLiteral("configured"));
        TfrmWebBrowser window(options);
        window.Open(page(QStringLiteral("target")));
        QVERIFY(window.TempFileName().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("target"), HangGuardMs);
        window.Browser()->setUrl(QUrl(page(QStringLiteral("elsewhere"))));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("elsewhere"), HangGuardMs);
        window.findChild<QPushButton*>(QStringLiteral("btnStartside"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("target"), HangGuardMs);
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
        // The timer fires once Execute runs its event loop, so the window is left from within the
        // call. Leaving by the button gives true, closing the window gives false.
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
        // Two finished loads are expected: the redirecter page and the rewritten address. A third
        // would mean that the mark in the rewritten address had set off another rewrite.
        QSignalSpy loads(window.Browser(), &QWebEngineView::loadFinished);
        const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(port_);
        window.Open(base + QStringLiteral("redirecter.asp?kasseinfo=true&url=page?kasseinfo=true"));
        // The value of url, "page?kasseinfo=true", is put after the site's base and gets
        // "?dummy=0" appended, although it already holds a question mark.
        const QUrl rewritten(base + QStringLiteral("page?kasseinfo=true?dummy=0"));
        QTRY_VERIFY_WITH_TIMEOUT(loads.size() == 2 && window.Browser()->url() == rewritten, HangGuardMs);
        // The wait above ends as soon as two loads are seen. This round trip to the page runs the
        // event loop further, giving a second rewrite the chance to show before the counts are
        // compared again.
        bodyText(window.Browser());
        QCOMPARE(window.Browser()->url(), rewritten);
        QCOMPARE(loads.size(), 2);
    }

    // The picture of the page's session, then the page itself, each on the default printer without asking;
    // then the page before.
    void printsThePictureThenThePage()
    {
        TfrmWebBrowser window{ChromeBrowserOptions()};
        QTemporaryDir folder;
        QStringList printed;
        // Files are numbered from the list's size, print1.pdf and then print2.pdf, so the list
        // tells both how many printers were asked for and in which order.
        window.printers = [&folder, &printed] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printed << folder.filePath(QStringLiteral("print%1.pdf").arg(printed.size() + 1));
            printer->setOutputFileName(printed.last());
            return printer;
        };
        const QString first = QStringLiteral("http://127.0.0.1:%1/session?body=first").arg(port_);
        window.Open(first);
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("first"), HangGuardMs);
        // One arg() call fills both %1 markers with the port.
        window.Browser()->setUrl(
            QUrl(QStringLiteral("http://127.0.0.1:%1/page?printpage=1&body=printed&printfile="
                                "http://127.0.0.1:%1/tall.jpg")
                     .arg(port_)));
        QTRY_COMPARE_WITH_TIMEOUT(printed.size(), 2, HangGuardMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.Browser()->url(), QUrl(first), HangGuardMs);
        const QByteArray picture = fileContents(printed.first());
        // The PDF is searched as raw bytes, since the dictionary describing an image is written
        // there as plain text.
        QVERIFY(picture.contains("/Subtype /Image"));
        QVERIFY(picture.contains("/Width 20"));
        // Portrait, as the picture is higher than wide.
        const QRegularExpressionMatch page =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 (\\d+(?:\\.\\d+)?) (\\d+(?:\\.\\d+)?)\\]"))
                .match(QString::fromLatin1(picture));
        QVERIFY(page.hasMatch());
        // The box starts at 0 0, so the two captures are the page's width and height in points; A4
        // upright is about 595 by 842.
        QVERIFY2(page.captured(1).toDouble() < page.captured(2).toDouble(), qPrintable(page.captured()));
        QVERIFY(!fileContents(printed.last()).isEmpty());
    }

    void aPictureThatDoesNotDecodeIsToldAndTheWindowGoesBack()
    {
        TfrmWebBrowser window{ChromeBrowserOptions()};
        int printers = 0;
        window.printers = [&printers] {
            ++printers;
            return std::make_unique<QPrinter>();
        };
        window.Open(page(QStringLiteral("first")));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("first"), HangGuardMs);
        QString told;
        // A dialog without the label is still closed, so the test then fails on the empty text
        // instead of hanging in the modal loop.
        ModalDriver::onNextModal([&told](QWidget* shown) {
            if (auto* text = shown->findChild<QLabel*>(QStringLiteral("lblMessage")))
                told = text->text();
            shown->close();
        });
        window.Browser()->setUrl(
            QUrl(QStringLiteral("http://127.0.0.1:%1/page?body=x&printfile=http://127.0.0.1:%1/broken.jpg")
                     .arg(port_)));
        QTRY_COMPARE_WITH_TIMEOUT(
            told, QStringLiteral("Klarer ikke å skrive ut dokumentet: bildet er ikke et JPEG-bilde"),
            HangGuardMs);
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("first"), HangGuardMs);
        // No printer may be asked for, as the picture fails to decode before printing starts.
        QCOMPARE(printers, 0);
    }

    // "<" on a page that names a back page loads it from the configured site, not the page before.
    void backGoesToTheSitesBackPage_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // The page before is the start page, "site", so "back" can come only from the named back
        // page; the row below shows the fallback to the page before.
        QTest::newRow("back page") << QStringLiteral("page?body=x&backpage=page?body=back")
                                   << QStringLiteral("back");
        QTest::newRow("none") << QStringLiteral("page?body=x") << QStringLiteral("site");
    }
    void backGoesToTheSitesBackPage()
    {
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        ChromeBrowserOptions options;
        options.startUrl = QStringLiteral("http://127.0.0.1:%1/default.asp").arg(port_);
        TfrmWebBrowser window(options);
        window.Open(QString());
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("site"), HangGuardMs);
        window.Browser()->setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_) + shown));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), QStringLiteral("x"), HangGuardMs);
        window.findChild<QPushButton*>(QStringLiteral("btnBack"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(window.Browser()), expected, HangGuardMs);
    }

    void theCaptionTellsTheShareLoaded_data()
    {
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("expected");
        // 37 of 200 is 18.5 percent and the caption says 18: the half is not rounded up.
        QTest::newRow("under way") << 37 << 200 << QStringLiteral("Intranett (18 prosent lastet ned...)");
        QTest::newRow("nothing yet") << 0 << 200 << QStringLiteral("Intranett (0 prosent lastet ned...)");
        QTest::newRow("all") << 200 << 200 << QStringLiteral("Intranett (100 prosent lastet ned...)");
        // From here on the progress lies outside 0 to the maximum, or there is no maximum to
        // divide by, and the caption stands alone.
        QTest::newRow("past the maximum") << 201 << 200 << QStringLiteral("Intranett");
        QTest::newRow("no progress") << -1 << 200 << QStringLiteral("Intranett");
        QTest::newRow("no maximum") << 0 << 0 << QStringLiteral("Intranett");
    }
    void theCaptionTellsTheShareLoaded()
    {
        QFETCH(int, progress);
        QFETCH(int, maximum);
        QFETCH(QString, expected);
        QCOMPARE(TfrmWebBrowser::ProgressCaption(QStringLiteral("Intranett"), progress, maximum), expected);
    }

private:
    // The body goes into the address unescaped, so pass plain words without characters that mean
    // something in a query.
    QString page(const QString& body) const
    {
        return QStringLiteral("http://127.0.0.1:%1/page?body=%2").arg(port_).arg(body);
    }

    QHttpServer server_;
    quint16 port_ = 0;
};

LUMORA_TEST_MAIN(TestWebBrowser)
#include "tst_webbrowser.moc"
