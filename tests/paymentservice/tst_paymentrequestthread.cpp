#include "backoffice/client/ApiWaitDialog.h"
#include "paymentservice/VippsClient.h"
#include "peers/backoffice/TestCertificateAuthority.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace paymentservice;
using Behaviour = PaymentServicePeer::Behaviour;
using Action = PaymentServicePeer::Action;

namespace {

TpaymentClientSettings settingsFor(const QString& baseUrl)
{
    TpaymentClientSettings settings;
    settings.BaseUrl = baseUrl;
    settings.Username = QStringLiteral("till");
    settings.Password = QStringLiteral("secret");
    settings.ConnectTimeoutMs = 3000;
    settings.ReadTimeoutMs = 1500;
    return settings;
}

template <class Thread> QString failureOf(Thread& thread, int timeoutMs = 10000)
{
    try {
        thread.WaitForResultWithProcessMessages(timeoutMs);
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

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
    explicit WaitDialogOperator(bool pressCancel)
    {
        connect(&timer_, &QTimer::timeout, this, [this, pressCancel] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<TfrmApiWaitDialog*>(window);
                if (!dialog || !dialog->isVisible())
                    continue;
                seen = true;
                if (pressCancel && !pressed) {
                    pressed = true;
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
        oldTls.protocol = QSsl::TlsV1_1;
        QT_WARNING_POP
        QVERIFY(oldTlsPeer_.start(QStringLiteral("till"), QStringLiteral("secret"), oldTls));
    }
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
        auto thread = TapiVippsClient(settingsFor(baseUrl)).BeginDetailsPayment(QStringLiteral("1"));
        QCOMPARE(failureOf(*thread), error);
        QVERIFY(!thread->ApiResult());
        QVERIFY(thread->Completed());
    }

    void plainLoopbackReachesTheService()
    {
        auto thread = TapiVippsClient(settingsFor(QStringLiteral("http://127.0.0.1:%1/").arg(peer_.port())))
                          .BeginDetailsPayment(QStringLiteral("unknown"));
        QCOMPARE(thread->WaitForResultWithProcessMessages(10000)->StatusCode, 404);
    }

    void tlsWithTheTestAuthority()
    {
        trustAuthority(authority_.caCertificateFile());
        auto thread =
            TapiVippsClient(settingsFor(tlsPeer_.baseUrl())).BeginDetailsPayment(QStringLiteral("x"));
        QCOMPARE(thread->WaitForResultWithProcessMessages(10000)->StatusCode, 404);
    }

    void tlsRefusals()
    {
        const qsizetype before = tlsPeer_.requests().size();
        auto untrusted =
            TapiVippsClient(settingsFor(tlsPeer_.baseUrl())).BeginDetailsPayment(QStringLiteral("x"));
        QVERIFY(!failureOf(*untrusted).isEmpty());
        QCOMPARE(tlsPeer_.requests().size(), before);

        trustAuthority(authority_.caCertificateFile());
        auto oldProtocol =
            TapiVippsClient(settingsFor(oldTlsPeer_.baseUrl())).BeginDetailsPayment(QStringLiteral("x"));
        QVERIFY(!failureOf(*oldProtocol).isEmpty());
        QVERIFY(oldTlsPeer_.requests().isEmpty());
    }

    void httpErrorStatusAndUnreadableBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("500") << 500 << QByteArray("{}") << "HTTP 500 Internal Server Error";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "";
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << "A message must be a JSON object";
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
        const QString failure = failureOf(*thread);
        QVERIFY(!failure.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(failure, error);
        QVERIFY(!thread->ApiResult());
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
    // waits for the request, which its read time-out ends.
    void waitPastItsTime()
    {
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        told.action = Action::Hang;
        peer_.tell(told);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(20);
        auto thread = TapiVippsClient(settingsFor(peer_.baseUrl())).BeginDetailsPayment(QStringLiteral("1"));
        QCOMPARE(failureOf(*thread, 300), QStringLiteral("Timeout"));
        QVERIFY(ticks > 3);
        QVERIFY(!thread->Completed());
        thread.reset();
    }

    void blockingWaitPastItsTime()
    {
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        told.action = Action::Hang;
        peer_.tell(told);
        auto thread = TapiVippsClient(settingsFor(peer_.baseUrl())).BeginDetailsPayment(QStringLiteral("1"));
        try {
            thread->WaitForResult(200);
            QFAIL("no time-out");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Timeout waiting for api call to complete"));
        }
        // The read time-out ends the request.
        QCOMPARE(failureOf(*thread, 10000).left(8), QStringLiteral("Fikk ikk"));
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
        told.delayMs = afterCompletion ? 0 : 200;
        told.httpStatus = fails ? 500 : 200;
        peer_.tell(told);
        auto thread = TapiVippsClient(settingsFor(peer_.baseUrl())).BeginDetailsPayment(QStringLiteral("1"));
        if (afterCompletion) {
            QTRY_VERIFY(thread->Completed());
        }
        int successes = 0;
        QStringList errors;
        const QThread* mainThread = QThread::currentThread();
        bool onMainThread = true;
        thread->WithCallback(
            [&](const IapiVippsDetailsResponseDTO& reply) {
                onMainThread = onMainThread && QThread::currentThread() == mainThread;
                successes += reply ? 1 : 100;
            },
            [&](const QString& error) {
                onMainThread = onMainThread && QThread::currentThread() == mainThread;
                errors << error;
            });
        QTRY_COMPARE(successes + errors.size(), 1);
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
        told.action = pressCancel ? Action::Hang : Action::Answer;
        told.delayMs = 300;
        peer_.tell(told);
        WaitDialogOperator operatorAtTheTill(pressCancel);
        // The request outlasts the operator's patience.
        TpaymentClientSettings settings = settingsFor(peer_.baseUrl());
        settings.ReadTimeoutMs = 5000;
        auto thread = TapiVippsClient(settings).BeginDetailsPayment(QStringLiteral("1"));
        QCOMPARE(dialogFailureOf(*thread), failure);
        QCOMPARE(bool(thread->ApiResult()), failure.isEmpty());
    }

    void completedBeforeTheDialogShowsNone()
    {
        auto thread = TapiVippsClient(settingsFor(QString())).BeginDetailsPayment(QStringLiteral("1"));
        QTRY_VERIFY(thread->Completed());
        WaitDialogOperator operatorAtTheTill(false);
        QCOMPARE(dialogFailureOf(*thread), QStringLiteral("Finner ikke url til api service"));
        QVERIFY(!operatorAtTheTill.seen);
    }

    void successOnlyCallbackOnFailureRunsNothing()
    {
        auto thread = TapiVippsClient(settingsFor(QString())).BeginDetailsPayment(QStringLiteral("1"));
        QTRY_VERIFY(thread->Completed());
        bool ran = false;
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
        QCOMPARE(second->WaitForResultWithProcessMessages(10000)->Response->OrderId.GetValue(),
                 QStringLiteral("B"));
        QCOMPARE(first->WaitForResultWithProcessMessages(10000)->Response->OrderId.GetValue(),
                 QStringLiteral("A"));
    }

private:
    PaymentServicePeer peer_;
    PaymentServicePeer tlsPeer_;
    PaymentServicePeer oldTlsPeer_;
    QTemporaryDir certificates_;
    TestCertificateAuthority authority_{certificates_.path()};
};

LUMORA_TEST_MAIN(TestPaymentRequestThread)
#include "tst_paymentrequestthread.moc"
