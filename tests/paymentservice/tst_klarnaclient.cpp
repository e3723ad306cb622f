/*
 * Runs the Klarna clients against a local PaymentServicePeer and checks what reaches the wire and
 * how an exchange fails. A Begin call returns a request thread; the test lets it complete, or
 * waits on it, and then compares the peer's recorded request or the thread's error. The one peer
 * serves the whole class, so its list of requests grows from row to row. The slots run in the
 * order declared, so the routes told to hang come after the wire test has used them.
 */
#include "paymentservice/KlarnaClient.h"
#include "paymentservice/KlarnaHostedPaymentPageClient.h"
#include "PaymentServiceTesting.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTest>

using namespace paymentservice;

// The thirteen Klarna operations on the wire: verb, path, query in order and body.
class TestKlarnaClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. The peer is given the same user and password that
    // PaymentSettingsFor puts into the client settings.
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("till"), QStringLiteral("secret"))); }

    // The question mark is there even without parameters, and each parameter ends in an ampersand,
    // also the last. The rows pin this exact form, so a tidier query would fail them.
    void operationsOnTheWire_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        // A freshly created order sends its two amounts as 0 and leaves out the fields that were
        // not set.
        QTest::newRow("create order")
            << 0 << "POST"
            << "klarna/v3/createorder?" << QByteArray(R"({"order_amount":0,"order_tax_amount":0})");
        // A null order still goes out as a POST, with an empty body.
        QTest::newRow("create order without one") << 1 << "POST"
                                                  << "klarna/v3/createorder?" << QByteArray();
        // An internal reference that is set but empty is sent as a bare name, whereas the next row
        // passes none at all and the parameter disappears.
        QTest::newRow("capture") << 2 << "POST"
                                 << "klarna/v3/capture?orderId=ab-12&amount=49900&transactionText=Ordre+7&"
                                    "internalReference=&"
                                 << QByteArray();
        QTest::newRow("capture without internal reference")
            << 3 << "POST"
            << "klarna/v3/capture?orderId=ab-12&amount=49900&transactionText=Ordre+7&" << QByteArray();
        QTest::newRow("capture with order lines") << 4 << "POST"
                                                  << "klarna/v3/capturewithorderlines?" << QByteArray();
        QTest::newRow("refund") << 5 << "POST"
                                << "klarna/v3/refund?orderId=ab-12&amount=49900&transactionText=Ordre+7&"
                                   "internalReference=&"
                                << QByteArray();
        QTest::newRow("refund with order lines") << 6 << "POST"
                                                 << "klarna/v3/refundwithorderlines?" << QByteArray();
        QTest::newRow("cancel order") << 7 << "PUT"
                                      << "klarna/v3/cancelorder?orderId=ab-12&" << QByteArray();
        QTest::newRow("release remaining authorization")
            << 8 << "PUT"
            << "klarna/v3/releaseremainingauthorization?orderId=ab-12&" << QByteArray();
        QTest::newRow("order details") << 9 << "GET"
                                       << "klarna/v3/getorder?orderId=ab-12&" << QByteArray();
        // A space is written as %20 in the path but as a plus sign in the query, as the session
        // rows below show.
        QTest::newRow("create session") << 10 << "POST"
                                        << "klarnahostedpaymentpage/v1/createsession/X%201?" << QByteArray();
        QTest::newRow("get session") << 11 << "GET"
                                     << "klarnahostedpaymentpage/v1/getsession?sessionId=S+1&"
                                     << QByteArray();
        // A query parameter without a value is simply left out and the request is still sent,
        // unlike a path parameter, which is required.
        QTest::newRow("get session without id") << 12 << "GET"
                                                << "klarnahostedpaymentpage/v1/getsession?" << QByteArray();
        QTest::newRow("disable session")
            << 13 << "POST"
            << "klarnahostedpaymentpage/v1/disablesession?sessionId=S+1&" << QByteArray();
        QTest::newRow("distribute session")
            << 14 << "POST"
            << "klarnahostedpaymentpage/v1/distributesession?sessionId=S+1&" << QByteArray();
        QTest::newRow("callback") << 15 << "POST"
                                  << "klarnahostedpaymentpage/v1/klarna-hpp-v1-callback/U%201?"
                                  << QByteArray();
    }
    void operationsOnTheWire()
    {
        QFETCH(int, operation);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        const TpaymentClientSettings settings = PaymentSettingsFor(peer_.baseUrl());
        const TapiKlarnaClient orders(settings);
        const TapiKlarnaHostedPaymentPageClient page(settings);
        const TNullable<QString> order(QStringLiteral("ab-12"));
        const TNullable<QString> text(QStringLiteral("Ordre 7"));
        const TNullable<QString> session(QStringLiteral("S 1"));
        // Holds an empty string and so counts as set, in contrast to none below, which holds
        // nothing.
        const TNullable<QString> empty(QString{});
        const TNullable<QString> none;
        std::unique_ptr<TapiRequestThread> thread;
        // The numbers are those of the table's first column; a new row needs a case here, or
        // thread stays null and is dereferenced below.
        switch (operation) {
        case 0:
            thread = orders.BeginCreateOrder(TapiKlarnaCreateOrderDTO::Create());
            break;
        case 1:
            thread = orders.BeginCreateOrder(nullptr);
            break;
        case 2:
            thread = orders.BeginCapturePayment(order, 49900, text, empty);
            break;
        case 3:
            thread = orders.BeginCapturePayment(order, 49900, text, none);
            break;
        case 4:
            thread = orders.BeginCapturePaymentWithOrderLines(nullptr);
            break;
        case 5:
            thread = orders.BeginRefundPayment(order, 49900, text, empty);
            break;
        case 6:
            thread = orders.BeginRefundPaymentWithOrderLines(nullptr);
            break;
        case 7:
            thread = orders.BeginCancelOrder(order);
            break;
        case 8:
            thread = orders.BeginReleaseRemainingAuthorization(order);
            break;
        case 9:
            thread = orders.BeginDetailsPayment(order);
            break;
        case 10:
            thread = page.BeginCreateSession(TNullable<QString>(QStringLiteral("X 1")));
            break;
        case 11:
            thread = page.BeginGetSession(session);
            break;
        case 12:
            thread = page.BeginGetSession(none);
            break;
        case 13:
            thread = page.BeginDisableSession(session);
            break;
        case 14:
            thread = page.BeginDistributeSession(nullptr, session);
            break;
        case 15:
            thread = page.BeginCallback(TNullable<QString>(QStringLiteral("U 1")), nullptr);
            break;
        }
        // Keeps the event loop running while it waits, since the peer lives in this thread and has
        // to answer from here.
        QTRY_VERIFY_WITH_TIMEOUT(thread->Completed(), HangGuardMs);
        // The error is checked before the request, so a failed exchange shows its own message and
        // not a puzzling mismatch.
        QVERIFY2(thread->Error().isEmpty(), qPrintable(thread->Error()));
        // The newest request is the one from this row, because the exchange has completed and rows
        // run one after another.
        const PaymentServicePeer::Request sent = peer_.requests().last();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.target, target);
        QCOMPARE(sent.body, body);
    }

    // A path parameter has no form for being left out, so a null one fails the exchange with an
    // error naming the parameter.
    void pathParameterMissingFailsBeforeConnecting_data()
    {
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("error");
        QTest::newRow("create session") << true << "Url parameter 'CheckoutOrderId' must be set";
        QTest::newRow("callback") << false << "Url parameter 'UserId' must be set";
    }
    void pathParameterMissingFailsBeforeConnecting()
    {
        QFETCH(bool, session);
        QFETCH(QString, error);
        // The peer has already served the earlier rows, so the count is compared with its value
        // before the call and not with zero.
        const qsizetype before = peer_.requests().size();
        const TapiKlarnaHostedPaymentPageClient page(PaymentSettingsFor(peer_.baseUrl()));
        if (session) {
            auto thread = page.BeginCreateSession(TNullable<QString>());
            // The Begin call itself does not throw; the error comes out of the wait, where
            // PaymentFailureOf catches it and returns its message.
            QCOMPARE(PaymentFailureOf(*thread), error);
        } else {
            auto thread = page.BeginCallback(TNullable<QString>(), nullptr);
            QCOMPARE(PaymentFailureOf(*thread), error);
        }
        // An unchanged count shows that the request was stopped before it reached the peer.
        QCOMPARE(peer_.requests().size(), before);
    }

    // An exchange whose caller waits longer, the capture and the refund, may run longer before it is cut.
    void exchangeEndsByItsOwnWait_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("route");
        QTest::addColumn<double>("deadlineSeconds");
        // The deadline is the caller's wait plus the grace time set in the test: 2000 + 1000 ms
        // gives 3 seconds for the captures and refunds, and 1000 + 1000 ms gives 2 seconds for the
        // others.
        QTest::newRow("capture") << 2 << "klarna/v3/capture" << 3.0;
        QTest::newRow("capture with order lines") << 4 << "klarna/v3/capturewithorderlines" << 3.0;
        QTest::newRow("refund") << 5 << "klarna/v3/refund" << 3.0;
        QTest::newRow("refund with order lines") << 6 << "klarna/v3/refundwithorderlines" << 3.0;
        QTest::newRow("cancel order") << 7 << "klarna/v3/cancelorder" << 2.0;
        QTest::newRow("order details") << 9 << "klarna/v3/getorder" << 2.0;
    }
    void exchangeEndsByItsOwnWait()
    {
        QFETCH(int, operation);
        QFETCH(QString, route);
        QFETCH(double, deadlineSeconds);
        PaymentServicePeer::Behaviour told;
        // The peer is told to hang on this row's route, so the client's own deadline is what ends
        // the exchange.
        told.route = route;
        told.action = PaymentServicePeer::Action::Hang;
        peer_.tell(told);
        TpaymentClientSettings settings = PaymentSettingsFor(peer_.baseUrl());
        // Three short times keep the test quick. The two waits differ, so an operation that used
        // the wrong one would report 2 seconds in place of 3, or the reverse.
        settings.WaitMs = 1000;
        settings.MoneyWaitMs = 2000;
        settings.GraceMs = 1000;
        const TapiKlarnaClient orders(settings);
        const TNullable<QString> order(QStringLiteral("ab-12"));
        std::unique_ptr<TapiRequestThread> thread;
        // The same operation numbers as in the wire test, limited to those listed in the table
        // above.
        switch (operation) {
        case 2:
            thread = orders.BeginCapturePayment(order, 49900, QString(), QString());
            break;
        case 4:
            thread = orders.BeginCapturePaymentWithOrderLines(nullptr);
            break;
        case 5:
            thread = orders.BeginRefundPayment(order, 49900, QString(), QString());
            break;
        case 6:
            thread = orders.BeginRefundPaymentWithOrderLines(nullptr);
            break;
        case 7:
            thread = orders.BeginCancelOrder(order);
            break;
        case 9:
            thread = orders.BeginDetailsPayment(order);
            break;
        }
        // The limit of 60 seconds is far above the longest deadline of 3, so a slow machine does
        // not fail the test. Nobody calls the thread's own wait here, so the exchange must cut
        // itself off.
        QTRY_VERIFY_WITH_TIMEOUT(thread->Completed(), 60000);
        // The seconds go through the default locale, which writes 3.0 as a plain 3, so the
        // expected text is built the same way and not typed out.
        QCOMPARE(thread->Error(), QStringLiteral("Fikk ikke svar fra api service innen %1 sekunder")
                                      .arg(QLocale().toString(deadlineSeconds)));
    }

private:
    // Shared by the slots and their rows; it must outlive the request threads, which are local to
    // each test.
    PaymentServicePeer peer_;
};

LUMORA_TEST_MAIN(TestKlarnaClient)
#include "tst_klarnaclient.moc"
