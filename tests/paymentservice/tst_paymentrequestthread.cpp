/*
 * Sends Vipps requests to payment service peers on this machine and checks how the exchanges end:
 * with a reply, an error text or a time-out. A Begin call starts the request and returns a thread
 * object, whose outcome a test takes by a blocking wait, a wait that processes events, a wait
 * behind a dialog, or callbacks. The peers are started once and shared, so a test tells the peer
 * how to behave before Begin and uses the number of requests so far as the index of its own. Trust
 * in the test authority is process-wide and withdrawn after each test.
 */
#include "backoffice/client/ApiWaitDialog.h"
#include "paymentservice/VippsClient.h"
#include "peers/backoffice/TestCertificateAuthority.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace paymentservice;
using Behaviour = PaymentServicePeer::Behaviour;
using Action = PaymentServicePeer::Action;
using Ending = PaymentServicePeer::Ending;

namespace {

// Settings for a till that gives up soon: an exchange may last WaitMs + GraceMs, 2000 + 1000 =
// 3000 ms. pastTheDeadline() spells out the same 3 seconds, so the figures change together.
// MaxReplyBytes keeps its default, which the rows for oversized replies take to be 8 * 1024 *
// 1024.
TpaymentClientSettings settingsFor(const QString& baseUrl)
{
    TpaymentClientSettings settings;
    settings.BaseUrl = baseUrl;
    settings.Username = QStringLiteral("till");
    settings.Password = QStringLiteral("secret");
    // Each exchange ends 3 s after it began.
    settings.WaitMs = 2000;
    settings.GraceMs = 1000;
    return settings;
}

QString pastTheDeadline()
{
    return QStringLiteral("Fikk ikke svar fra api service innen %1 sekunder").arg(QLocale().toString(3.0));
}

// Waits with events flowing and gives back the error text, empty on success. timeoutMs limits the
// wait alone and not the exchange: below 3 seconds the wait may give up first with "Timeout", so
// tests that want the deadline's own text pass a far longer time.
template <class Thread> QString failureOf(Thread& thread, int timeoutMs = 10000)
{
    try {
        thread.WaitForResultWithProcessMessages(timeoutMs);
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// Sets the process-wide TLS defaults anew from the configuration found at the first call, so
// authorities do not pile up and an empty path brings the starting state back. The static copy is
// taken before this function changes anything, on which the way back rests.
void trustAuthority(const QString& caFile)
{
    static const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration configuration = original;
    if (!caFile.isEmpty())
        configuration.addCaCertificates(caFile);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

template <class Thread> QString dialogFailureOf(Thread& thread)
{
    try {
        thread.WaitWithDialog();
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

// Presses the wait dialog's "Avbryt" once it is up, when asked to.
class WaitDialogOperator : public QObject
{
public:
    // WaitWithDialog does not return while the dialog is up, so the press has to come from a timer
    // that fires in the event loop running meanwhile. Every 20 ms it goes through the top-level
    // windows and looks for a visible wait dialog.
    explicit WaitDialogOperator(bool pressCancel)
    {
        connect(&timer_, &QTimer::timeout, this, [this, pressCancel] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<TfrmApiWaitDialog*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                seen = true;
                if (pressCancel && !pressed) {
                    // Set before click(), which runs the connected slots at once; a tick that
                    // comes during them must not press again.
                    pressed = true;
                    // The button is found by its object name, which has to stay OKBtn although it
                    // cancels.
                    dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
                }
            }
        });
        timer_.start(20);
    }
    bool seen = false;
    bool pressed = false;

private:
    QTimer timer_;
};

} // namespace

// The transport: address checks, authentication, TLS, the waits, the time-outs and the callbacks.
class TestPaymentRequestThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, and none of them runs if it fails. The certificate is issued for
    // the loopback address, since the clients connect by address and TLS checks the certificate
    // against it.
    void initTestCase()
    {
        QVERIFY(peer_.start(QStringLiteral("till"), QStringLiteral("secret")));
        QVERIFY(certificates_.isValid());
        QVERIFY2(authority_.create(), qPrintable(authority_.error()));
        QVERIFY2(authority_.issue(QStringLiteral("service"), QStringLiteral("IP:127.0.0.1")),
                 qPrintable(authority_.error()));
        const PaymentServicePeer::Tls tls{authority_.certificateFile(QStringLiteral("service")),
                                          authority_.keyFile(QStringLiteral("service"))};
        QVERIFY(tlsPeer_.start(QStringLiteral("till"), QStringLiteral("secret"), tls));
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        PaymentServicePeer::Tls oldTls = tls;
        // This copy differs from the other TLS peer's settings in its protocol alone, so
        // tlsRefusals can put the refusal down to TLS 1.1. Qt marks the value as deprecated, hence
        // the silenced warning.
        oldTls.protocol = QSsl::TlsV1_1;
        QT_WARNING_POP
        QVERIFY(oldTlsPeer_.start(QStringLiteral("till"), QStringLiteral("secret"), oldTls));
    }
    // Qt Test calls this after each test and each data row, also after a failed one, so trust
    // given in one test does not reach the next; tlsRefusals relies on that for its first half.
    void cleanup() { trustAuthority(QString()); }

    void captureSendsItsAddressWithBasicAuthentication()
    {
        const qsizetype before = peer_.requests().size();
        peer_.withPlay([](PaymentServicePlay& play) {
            play.vipps.insert("1001", PaymentServicePlay::reservedOrder(12550));
        });
        auto thread = TapiVippsClient(settingsFor(peer_.baseUrl()))
                          .BeginCapturePayment(QStringLiteral("1001"), QStringLiteral("Kvittering 5"), 12550);
        const IapiVippsCaptureResponseDTO reply = thread->WaitForResultWithProcessMessages(10000);
        QCOMPARE(reply->StatusCode, 200);
        QVERIFY(reply == thread->ApiResult());
        const QList<PaymentServicePeer::Request> requests = peer_.requests();
        QCOMPARE(requests.size(), before + 1);
        const PaymentServicePeer::Request& sent = requests.last();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        // Spaces become + and a & follows the last parameter too. The data travel in the address,
        // which is why the body is empty.
        QCOMPARE(sent.target,
                 QStringLiteral(
                     "vipps/v2/capturepayment?orderId=1001&transactionText=Kvittering+5&amount=12550&"));
        QCOMPARE(sent.body, QByteArray());
        QCOMPARE(sent.headers.value("content-length", "0"), QByteArray("0"));
        QCOMPARE(sent.headers.value("authorization"), "Basic " + QByteArray("till:secret").toBase64());
        QCOMPARE(sent.headers.value("accept"), QByteArray("application/json"));
        QVERIFY(sent.headers.value("content-type").startsWith("application/json"));
    }

    void refusedBeforeAnyConnection_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << "Finner ikke url til api service";
        QTest::newRow("plain off this machine")
            << "http://192.0.2.1/" << QStringLiteral("Url til api service må begynne med https");
        QTest::newRow("other scheme")
            << "ftp://127.0.0.1/" << QStringLiteral("Url til api service må begynne med https");
    }
    void refusedBeforeAnyConnection()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, error);
        // Begin does not throw on a bad address; the error waits in the thread, which counts as
        // completed, and comes out in the wait like other failures.
        auto thread = TapiVippsClient(settingsFor(baseUrl)).BeginDetailsPayment(QStringLiteral("1"));
        QCOMPARE(failureOf(*thread), error);
        QVERIFY(!thread->ApiResult());
        QVERIFY(thread->Completed());
    }

    void plainLoopbackReachesTheService()
    {
        auto thread = TapiVippsClient(settingsFor(QStringLiteral("http://127.0.0.1:%1/").arg(peer_.port())))
                          .BeginDetailsPayment(QStringLiteral("unknown"));
        // The 404 is the StatusCode in the reply's envelope for an order the service does not
        // know. The exchange itself went well, so nothing is thrown.
        QCOMPARE(thread->WaitForResultWithProcessMessages(10000)->StatusCode, 404);
    }

    void tlsWithTheTestAuthority()
    {
        // Has to come before Begin, since the request is under way from then on.
        trustAuthority(authority_.caCertificateFile());
        auto thread =
            TapiVippsClient(settingsFor(tlsPeer_.baseUrl())).BeginDetailsPayment(QStringLiteral("x"));
        QCOMPARE(thread->WaitForResultWithProcessMessages(10000)->StatusCode, 404);
    }

    void tlsRefusals()
    {
        // An untrusted certificate and an old protocol give the same text as a service that is not
        // there. The request counts show that no request, and so no login header, got through;
        // tlsPeer_ may already have served a test, so it is compared with its earlier count.
        const qsizetype before = tlsPeer_.requests().size();
        auto untrusted =
            TapiVippsClient(settingsFor(tlsPeer_.baseUrl())).BeginDetailsPayment(QStringLiteral("x"));
        QCOMPARE(failureOf(*untrusted), QStringLiteral("Fikk ikke kontakt med api service (127.0.0.1)"));
        QCOMPARE(tlsPeer_.requests().size(), before);

        // With the authority trusted, the protocol is the one thing left to refuse.
        trustAuthority(authority_.caCertificateFile());
        auto oldProtocol =
            TapiVippsClient(settingsFor(oldTlsPeer_.baseUrl())).BeginDetailsPayment(QStringLiteral("x"));
        QCOMPARE(failureOf(*oldProtocol), QStringLiteral("Fikk ikke kontakt med api service (127.0.0.1)"));
        QVERIFY(oldTlsPeer_.requests().isEmpty());
    }

    void noServiceListening()
    {
        // Listening briefly yields a port number from the system, and closing the server leaves
        // that port without a listener.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        auto thread = TapiVippsClient(settingsFor(QStringLiteral("http://127.0.0.1:%1/").arg(port)))
                          .BeginDetailsPayment(QStringLiteral("x"));
        QCOMPARE(failureOf(*thread), QStringLiteral("Fikk ikke kontakt med api service (127.0.0.1)"));
    }

    // A server that takes the connection but never opens TLS is not reached; the deadline ends it.
    void tlsNeverOpened()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        auto thread =
            TapiVippsClient(settingsFor(QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort())))
                .BeginDetailsPayment(QStringLiteral("x"));
        // The text is that of no contact, not of the deadline, because TLS was never set up. The
        // 60 s wait leaves room for the exchange's own end at 3 s to come first.
        QCOMPARE(failureOf(*thread, 60000), QStringLiteral("Fikk ikke kontakt med api service (127.0.0.1)"));
    }

    void httpErrorStatusAndUnreadableBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // The body alone would be readable JSON; the HTTP status is enough to fail the exchange.
        QTest::newRow("500") << 500 << QByteArray("{}") << "HTTP 500 Internal Server Error";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "Svaret fra api service kan ikke leses";
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << "Svaret fra api service kan ikke leses";
    }
    void httpErrorStatusAndUnreadableBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        told.httpStatus = status;
        told.body = body;
        peer_.tell(told);
        auto thread = TapiVippsClient(settingsFor(peer_.baseUrl())).BeginDetailsPayment(QStringLiteral("1"));
        QCOMPARE(failureOf(*thread), error);
        QVERIFY(!thread->ApiResult());
    }

    // A capture whose reply is spoiled, after the money moved or without it: the exchange ends, by the
    // till's deadline or limit where the peer would go on, with the till's own text and no reply.
    void spoiledCaptureReplyEnds_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("play");
        QTest::addColumn<QByteArray>("statusLine");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<int>("ending");
        const QString tooLarge = QStringLiteral("Svaret fra api service er for stort (mer enn %1 byte)")
                                     .arg(QLocale().toString(qint64(8 * 1024 * 1024)));
        const QString notHttp = QStringLiteral("Svaret fra api service er ikke gyldig HTTP");
        const QString lost = QStringLiteral("Forbindelsen til api service ble brutt før svaret kom");
        const int sent = int(Ending::Sent);
        const int cut = int(Ending::CutByTill);
        // Every shape is run twice, once with the capture carried out and once without, which
        // makes 24 rows from 12 shapes.
        for (const bool play : {true, false}) {
            const char* const moved = play ? "after capturing" : "without capturing";
            const auto row = [&](const char* shape, Action action, const QByteArray& statusLine,
                                 const QString& error, int httpStatus, int ending) {
                // The tag, for example "late after capturing", later serves as the order number as
                // well, so it has to be unique.
                QTest::addRow("%s %s", shape, moved)
                    << int(action) << play << statusLine << error << httpStatus << ending;
            };
            row("not JSON", Action::NotJson, {}, QStringLiteral("Svaret fra api service kan ikke leses"), 0,
                sent);
            row("no status number", Action::NotHttp, {}, notHttp, 0, sent);
            // A status line is refused for another version, and in the next row for a number below
            // 100, even though both have the general form.
            row("HTTP/2", Action::Answer, "HTTP/2 200", notHttp, 0, sent);
            row("HTTP/1.1 99", Action::Answer, "HTTP/1.1 99 Low", notHttp, 0, sent);
            // A redirect is not followed but reported as a failure, with its number in
            // HttpStatus().
            row("302 Found", Action::Redirect, {}, QStringLiteral("HTTP 302 Found"), 302, sent);
            row("500", Action::Answer, "HTTP/1.1 500 Internal Server Error",
                QStringLiteral("HTTP 500 Internal Server Error"), 500, sent);
            // From here to the flood the peer would go on, so it is the till that closes the
            // connection: at 3 seconds for the first three rows, at the size limit for the other
            // two.
            row("trickle", Action::Trickle, {}, pastTheDeadline(), 0, cut);
            row("late", Action::Late, {}, pastTheDeadline(), 0, cut);
            row("hang", Action::Hang, {}, pastTheDeadline(), 0, cut);
            row("huge", Action::Huge, {}, tooLarge, 0, cut);
            row("past the limit undeclared", Action::Flood, {}, tooLarge, 0, cut);
            row("dropped", Action::Drop, {}, lost, 0, int(Ending::Dropped));
        }
    }
    void spoiledCaptureReplyEnds()
    {
        QFETCH(int, action);
        QFETCH(bool, play);
        QFETCH(QByteArray, statusLine);
        QFETCH(QString, error);
        QFETCH(int, httpStatus);
        QFETCH(int, ending);
        const QString order = QString::fromLatin1(QTest::currentDataTag());
        peer_.withPlay(
            [&](PaymentServicePlay& p) { p.vipps.insert(order, PaymentServicePlay::reservedOrder(12550)); });
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/capturepayment");
        told.action = Action(action);
        told.play = play;
        told.statusLine = statusLine;
        peer_.tell(told);
        const qsizetype index = peer_.requests().size();
        auto thread =
            TapiVippsClient(settingsFor(peer_.baseUrl())).BeginCapturePayment(order, QString(), 12550);
        QCOMPARE(failureOf(*thread, 60000), error);
        QVERIFY(!thread->ApiResult());
        QCOMPARE(thread->HttpStatus(), httpStatus);
        // Waiting for the peer's ending comes before looking at the money, so that the peer is
        // done with this request by then.
        QCOMPARE(int(peer_.waitForEnding(index)), ending);
        int captured = -1;
        peer_.withPlay([&](PaymentServicePlay& p) { captured = p.vipps.value(order).captured; });
        // The till sees the same error whether 12550 or 0 was captured, so the error text does not
        // tell whether money moved.
        QCOMPARE(captured, play ? 12550 : 0);
    }

    // A capture held back moves its money before the service answers anything else.
    void lateCaptureMovesBeforeTheNextAnswer()
    {
        peer_.withPlay(
            [](PaymentServicePlay& p) { p.vipps.insert("L1", PaymentServicePlay::reservedOrder(12550)); });
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/capturepayment");
        told.action = Action::Late;
        peer_.tell(told);
        const qsizetype index = peer_.requests().size();
        const TapiVippsClient client(settingsFor(peer_.baseUrl()));
        auto capture = client.BeginCapturePayment(QStringLiteral("L1"), QString(), 12550);
        // The capture must have arrived before the details are asked for; otherwise they could be
        // answered first and show nothing captured.
        QVERIFY(peer_.waitForRequests(index + 1));
        auto details = client.BeginDetailsPayment(QStringLiteral("L1"));
        const IapiVippsDetailsResponseDTO reply = details->WaitForResultWithProcessMessages(60000);
        // The till learns from the details that the money moved, although its capture call still
        // ends in a time-out below.
        QCOMPARE(reply->Response->TransactionSummary->CapturedAmount, 12550);
        QCOMPARE(failureOf(*capture, 60000), pastTheDeadline());
    }

    // Replies that are whole: an empty body is an empty envelope, and of a reply sent twice the first
    // counts.
    void wholeRepliesAreRead_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("statusCode");
        // An empty body gives StatusCode 0, the value of a missing member, and no error.
        QTest::newRow("empty body") << int(Action::Empty) << 0;
        QTest::newRow("sent twice") << int(Action::Twice) << 200;
    }
    void wholeRepliesAreRead()
    {
        QFETCH(int, action);
        QFETCH(int, statusCode);
        const QString order = QString::fromLatin1(QTest::currentDataTag());
        peer_.withPlay(
            [&](PaymentServicePlay& p) { p.vipps.insert(order, PaymentServicePlay::reservedOrder(100)); });
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/capturepayment");
        told.action = Action(action);
        peer_.tell(told);
        const qsizetype index = peer_.requests().size();
        auto thread =
            TapiVippsClient(settingsFor(peer_.baseUrl())).BeginCapturePayment(order, QString(), 100);
        QCOMPARE(thread->WaitForResultWithProcessMessages(60000)->StatusCode, statusCode);
        // HttpStatus() stays 0 on success; in these tests it carries a number where the HTTP
        // status itself was the failure.
        QCOMPARE(thread->HttpStatus(), 0);
        QCOMPARE(peer_.waitForEnding(index), Ending::Sent);
    }

    // The limit holds at its byte: a body of exactly the limit is read, one byte more is refused.
    void replySizeLimit_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the limit") << 0 << false;
        QTest::newRow("one byte past") << 1 << true;
    }
    void replySizeLimit()
    {
        QFETCH(int, extra);
        QFETCH(bool, refused);
        const QByteArray envelope("{\"statusCode\":200}");
        TpaymentClientSettings settings = settingsFor(peer_.baseUrl());
        settings.MaxReplyBytes = 4096;
        // The same body is sent as a plain answer and as a flood, so the limit is checked on both
        // paths.
        for (const Action action : {Action::Answer, Action::Flood}) {
            Behaviour told;
            told.route = QStringLiteral("vipps/v2/detailspayment");
            told.action = action;
            // The envelope is 18 bytes, so 4078 spaces fill it up to 4096, or 4079 to 4097. JSON
            // allows spaces after the object, so size alone decides.
            told.body = envelope + QByteArray(4096 - envelope.size() + extra, ' ');
            told.limitBytes = 4096 + extra;
            peer_.tell(told);
            auto thread = TapiVippsClient(settings).BeginDetailsPayment(QStringLiteral("1"));
            QCOMPARE(failureOf(*thread, 60000),
                     refused ? QStringLiteral("Svaret fra api service er for stort (mer enn %1 byte)")
                                   .arg(QLocale().toString(qint64(4096)))
                             : QString());
        }
    }

    void emptyBodyIsAnEmptyReply()
    {
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        told.play = false;
        peer_.tell(told);
        auto thread = TapiVippsClient(settingsFor(peer_.baseUrl())).BeginDetailsPayment(QStringLiteral("1"));
        const IapiVippsDetailsResponseDTO reply = thread->WaitForResultWithProcessMessages(10000);
        QCOMPARE(reply->StatusCode, 0);
        QVERIFY(!reply->Response);
        QVERIFY(!reply->Error.has_value());
    }

    // The wait gives up with "Timeout" while the dialog's events keep flowing; freeing the thread then
    // waits for the request, which its deadline ends, and the events flow on meanwhile.
    void waitPastItsTime()
    {
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        told.action = Action::Hang;
        peer_.tell(told);
        // The timer fires only while this thread processes events, so a growing count proves that
        // the waiting code lets them through.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(20);
        const qsizetype index = peer_.requests().size();
        // Long enough that freeing starts well before the exchange ends.
        TpaymentClientSettings settings = settingsFor(peer_.baseUrl());
        // The exchange now ends 2000 + 5000 ms after it began.
        settings.GraceMs = 5000;
        auto thread = TapiVippsClient(settings).BeginDetailsPayment(QStringLiteral("1"));
        QVERIFY(peer_.waitForRequests(index + 1));
        // A wait of 0 ms gives up at once but leaves the request running, as Completed() shows.
        QCOMPARE(failureOf(*thread, 0), QStringLiteral("Timeout"));
        QVERIFY(!thread->Completed());
        const int ticksBeforeFreeing = ticks;
        // Destroying the thread blocks until the request has ended; the ticks counted across this
        // line show that events are handled in the meantime.
        thread.reset();
        QVERIFY(ticks > ticksBeforeFreeing);
        QCOMPARE(peer_.waitForEnding(index), PaymentServicePeer::Ending::CutByTill);
    }

    void blockingWaitPastItsTime()
    {
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        told.action = Action::Hang;
        peer_.tell(told);
        auto thread = TapiVippsClient(settingsFor(peer_.baseUrl())).BeginDetailsPayment(QStringLiteral("1"));
        try {
            // 200 ms is far below the 3 s deadline, so the wait gives up first, with a text of its
            // own. The thread stays usable, and a second wait below collects the real outcome.
            thread->WaitForResult(200);
            QFAIL("no time-out");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Timeout waiting for api call to complete"));
        }
        // The deadline ends the request.
        QCOMPARE(failureOf(*thread, 60000), pastTheDeadline());
    }

    void callbackRunsOnceBeforeOrAfterCompletion_data()
    {
        QTest::addColumn<bool>("afterCompletion");
        QTest::addColumn<bool>("fails");
        QTest::newRow("registered first, success") << false << false;
        QTest::newRow("registered after, success") << true << false;
        QTest::newRow("registered first, error") << false << true;
        QTest::newRow("registered after, error") << true << true;
    }
    void callbackRunsOnceBeforeOrAfterCompletion()
    {
        QFETCH(bool, afterCompletion);
        QFETCH(bool, fails);
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        // The 200 ms hold the reply back while the callbacks are registered; in the other rows
        // completion is awaited first.
        told.delayMs = afterCompletion ? 0 : 200;
        told.httpStatus = fails ? 500 : 200;
        peer_.tell(told);
        auto thread = TapiVippsClient(settingsFor(peer_.baseUrl())).BeginDetailsPayment(QStringLiteral("1"));
        if (afterCompletion) {
            QTRY_VERIFY_WITH_TIMEOUT(thread->Completed(), HangGuardMs);
        }
        int successes = 0;
        QStringList errors;
        const QThread* mainThread = QThread::currentThread();
        bool onMainThread = true;
        // The callbacks capture locals by reference, so they have to be done before this function
        // returns. Both note the thread they run on, which has to be the one that registered them.
        thread->WithCallback(
            [&](const IapiVippsDetailsResponseDTO& reply) {
                onMainThread = onMainThread && QThread::currentThread() == mainThread;
                // A null reply counts 100, so the sum of 1 expected below is missed.
                successes += reply ? 1 : 100;
            },
            [&](const QString& error) {
                onMainThread = onMainThread && QThread::currentThread() == mainThread;
                errors << error;
            });
        QTRY_COMPARE_WITH_TIMEOUT(successes + errors.size(), 1, HangGuardMs);
        // The wait above ends at the first call; this pause gives a second one time to show up.
        QTest::qWait(100);
        QCOMPARE(successes + errors.size(), 1);
        QCOMPARE(errors.size(), fails ? 1 : 0);
        QVERIFY(onMainThread);
    }

    void waitBehindTheDialog_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("pressCancel");
        QTest::addColumn<QString>("failure");
        QTest::newRow("reply") << 200 << false << "";
        QTest::newRow("error") << 500 << false << "HTTP 500 Internal Server Error";
        QTest::newRow("operator gives up") << 200 << true << QStringLiteral("Avbrutt av operatør");
    }
    void waitBehindTheDialog()
    {
        QFETCH(int, httpStatus);
        QFETCH(bool, pressCancel);
        QFETCH(QString, failure);
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        told.httpStatus = httpStatus;
        // A hanging service sends no reply that could overtake the operator's press.
        told.action = pressCancel ? Action::Hang : Action::Answer;
        told.delayMs = 300;
        peer_.tell(told);
        WaitDialogOperator operatorAtTheTill(pressCancel);
        // The request outlasts the operator's patience.
        TpaymentClientSettings settings = settingsFor(peer_.baseUrl());
        settings.WaitMs = 5000;
        auto thread = TapiVippsClient(settings).BeginDetailsPayment(QStringLiteral("1"));
        QCOMPARE(dialogFailureOf(*thread), failure);
        QCOMPARE(bool(thread->ApiResult()), failure.isEmpty());
    }

    void completedBeforeTheDialogShowsNone()
    {
        // An empty address fails without a connection, so the thread completes without any wait
        // being called.
        auto thread = TapiVippsClient(settingsFor(QString())).BeginDetailsPayment(QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(thread->Completed(), HangGuardMs);
        WaitDialogOperator operatorAtTheTill(false);
        // The stored error is still raised even though there is nothing left to wait for.
        QCOMPARE(dialogFailureOf(*thread), QStringLiteral("Finner ikke url til api service"));
        QVERIFY(!operatorAtTheTill.seen);
    }

    void successOnlyCallbackOnFailureRunsNothing()
    {
        auto thread = TapiVippsClient(settingsFor(QString())).BeginDetailsPayment(QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(thread->Completed(), HangGuardMs);
        bool ran = false;
        // The error callback may be null; the failure then passes without a call or an exception.
        thread->WithCallback([&ran](const IapiVippsDetailsResponseDTO&) { ran = true; }, nullptr);
        QVERIFY(!ran);
    }

    void twoRequestsAtOnceEachGetTheirReply()
    {
        peer_.withPlay([](PaymentServicePlay& play) {
            play.vipps.insert("A", PaymentServicePlay::reservedOrder(100));
            play.vipps.insert("B", PaymentServicePlay::reservedOrder(200));
        });
        const TapiVippsClient client(settingsFor(peer_.baseUrl()));
        auto first = client.BeginDetailsPayment(QStringLiteral("A"));
        auto second = client.BeginDetailsPayment(QStringLiteral("B"));
        // Waiting for the second request first shows that each thread keeps its own reply,
        // whichever is collected first.
        QCOMPARE(second->WaitForResultWithProcessMessages(10000)->Response->OrderId.GetValue(),
                 QStringLiteral("B"));
        QCOMPARE(first->WaitForResultWithProcessMessages(10000)->Response->OrderId.GetValue(),
                 QStringLiteral("A"));
    }

private:
    PaymentServicePeer peer_;
    PaymentServicePeer tlsPeer_;
    PaymentServicePeer oldTlsPeer_;
    // Declared before authority_, which takes its path when it is constructed, and so also removed
    // after it.
    QTemporaryDir certificates_;
    TestCertificateAuthority authority_{certificates_.path()};
};

LUMORA_TEST_MAIN(TestPaymentRequestThread)
#include "tst_paymentrequestthread.moc"
