/*
 * Drives TapiSwishClient against a local PaymentServicePeer and checks both what is sent and what
 * comes back. Each Begin call returns a request thread; a test either waits for its result or
 * reads its failure. One peer serves the whole class, so its request log grows from test to test,
 * and a test that changes the peer's play puts the setting back at its end. Payment progress is
 * driven by polling: the play decides at which details request a payment changes status.
 */
#include "paymentservice/SwishClient.h"
#include "PaymentServiceTesting.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTest>

using namespace paymentservice;

// The six Swish operations on the wire, and payments and refunds played through the stand-in service.
class TestSwishClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots, so baseUrl() is ready for every client they
    // create.
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("till"), QStringLiteral("secret"))); }

    void operationsOnTheWire_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        // The operation number picks the case in the switch below. An empty message is still sent
        // as "message=", because an empty QString counts as a value.
        QTest::newRow("create payment")
            << 0 << "POST"
            << "swish/createpayment?phoneNumber=46701234567&localOrderId=00012030004567&"
               "amount=99.5&message=&currency=SEK&";
        // Phone number, message and currency hold no value here, so they vanish from the query
        // instead of being sent empty.
        QTest::newRow("create payment without message") << 1 << "POST"
                                                        << "swish/createpayment?localOrderId=1&amount=150&";
        QTest::newRow("cancel") << 2 << "PUT"
                                << "swish/cancelpayment?paymentInstructionUUID=A+B&";
        QTest::newRow("create refund") << 3 << "POST"
                                       << "swish/createrefund?originalPaymentReference=A+B&"
                                          "message=Tilbakebetaling+fra+Butikk&amount=0.1&currency=SEK&";
        QTest::newRow("get refund") << 4 << "GET"
                                    << "swish/getrefund?refundInstructionUUID=A+B&";
        QTest::newRow("details") << 5 << "GET"
                                 << "swish/detailspayment?paymentInstructionUUID=A+B&";
        // The instruction id travels in the path, hence %20 where the query rows have a plus, and
        // nothing follows the question mark.
        QTest::newRow("callback") << 6 << "POST"
                                  << "swish/callback/A%20B?";
    }
    void operationsOnTheWire()
    {
        QFETCH(int, operation);
        QFETCH(QString, method);
        QFETCH(QString, target);
        const TapiSwishClient client(PaymentSettingsFor(peer_.baseUrl()));
        const TNullable<QString> id(QStringLiteral("A B"));
        const TNullable<QString> none;
        std::unique_ptr<TapiRequestThread> thread;
        // Each row needs a case here: without one the thread pointer stays null and the wait below
        // would dereference it.
        switch (operation) {
        case 0:
            // fromDecimal(995, 1) is 995 with one decimal, so 99.5 on the wire; the refund's
            // fromDecimal(1, 1) gives 0.1 in the same way.
            thread =
                client.BeginCreatePayment(QStringLiteral("46701234567"), QStringLiteral("00012030004567"),
                                          Money::fromDecimal(995, 1), QString(), QStringLiteral("SEK"));
            break;
        case 1:
            thread = client.BeginCreatePayment(none, QStringLiteral("1"), Money::fromUnits(150), none, none);
            break;
        case 2:
            thread = client.BeginCancelPayment(id);
            break;
        case 3:
            thread = client.BeginCreateRefund(id, QStringLiteral("Tilbakebetaling fra Butikk"),
                                              Money::fromDecimal(1, 1), QStringLiteral("SEK"));
            break;
        case 4:
            thread = client.BeginGetRefund(id);
            break;
        case 5:
            thread = client.BeginDetailsPayment(id);
            break;
        case 6:
            thread = client.BeginCallback(id, nullptr);
            break;
        }
        // The wait must come before the log is read. Once the thread has completed without error,
        // the last logged request is the one this row sent.
        QTRY_VERIFY_WITH_TIMEOUT(thread->Completed(), HangGuardMs);
        QVERIFY2(thread->Error().isEmpty(), qPrintable(thread->Error()));
        const PaymentServicePeer::Request sent = peer_.requests().last();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.target, target);
        // Every parameter is in the address, so the body stays empty even for POST and PUT.
        QCOMPARE(sent.body, QByteArray());
    }

    void callbackWithoutInstructionFailsBeforeConnecting()
    {
        // The log already holds requests from earlier tests, so the check compares its size before
        // and after instead of expecting it to be empty.
        const qsizetype before = peer_.requests().size();
        // The client is a temporary that is gone after this statement, so the returned thread has
        // to manage without it. The missing path value surfaces as the thread's failure, not as an
        // exception from BeginCallback.
        auto thread =
            TapiSwishClient(PaymentSettingsFor(peer_.baseUrl())).BeginCallback(TNullable<QString>(), nullptr);
        QCOMPARE(PaymentFailureOf(*thread), QStringLiteral("Url parameter 'InstructionUUID' must be set"));
        QCOMPARE(peer_.requests().size(), before);
    }

    // Paid at the second poll, then refunded by the payment's reference.
    void paymentPaidThenRefunded()
    {
        peer_.withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 2; });
        const TapiSwishClient client(PaymentSettingsFor(peer_.baseUrl()));
        const IapiSwishPaymentResponseDTO created =
            client
                .BeginCreatePayment(QStringLiteral("46701234567"), QStringLiteral("00012030004567"),
                                    Money::fromUnits(100), QString(), QStringLiteral("SEK"))
                ->WaitForResultWithProcessMessages(10000);
        QCOMPARE(created->StatusCode, 200);
        const TNullable<QString> id = created->Result->Id;
        // Every later step depends on this id, so the test stops here if the service gave none.
        QVERIFY(id.HasValue());
        // Each call sends one details request and so counts as one poll. With swishPaidAfterPolls
        // at 2 the first call gives CREATED and the second PAID; an extra call in between would
        // shift the sequence.
        const auto status = [&] {
            return client.BeginDetailsPayment(id)->WaitForResultWithProcessMessages(10000)->Result;
        };
        QCOMPARE(status()->Status.GetValue(), QStringLiteral("CREATED"));
        const IapiPaymentResponseDTO paid = status();
        QCOMPARE(paid->Status.GetValue(), QStringLiteral("PAID"));
        QCOMPARE(paid->PaymentReference.GetValue().size(), 32);
        // The expected QDateTime names no zone and is therefore local time, so the reply's moment
        // is converted to local time as well.
        QCOMPARE(paid->DateCreated.GetValue().toLocalTime(), QDateTime(QDate(2024, 5, 1), QTime(12, 0)));

        const IapiSwishRefundResponseDTO refund =
            client
                .BeginCreateRefund(paid->PaymentReference, QStringLiteral("Tilbakebetaling fra Butikk"),
                                   Money::fromUnits(100), QStringLiteral("SEK"))
                ->WaitForResultWithProcessMessages(10000);
        QCOMPARE(refund->StatusCode, 200);
        // The refund request carried only the payment's reference, so getting back the phone
        // number from the creation shows that the service tied the refund to the right payment.
        QCOMPARE(refund->Result->PayerAlias.GetValue(), QStringLiteral("46701234567"));
        // Looks the refund up anew by its own id, not the payment's, to see that the service kept
        // the amount.
        QCOMPARE(client.BeginGetRefund(refund->Result->Id)
                     ->WaitForResultWithProcessMessages(10000)
                     ->Result->Amount,
                 Money::fromUnits(100));
        // The peer is shared, so the setting goes back to 1 for the tests that follow.
        peer_.withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 1; });
    }

    void cancelThenCancelledAtTheNextPoll()
    {
        peer_.withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 0; });
        const TapiSwishClient client(PaymentSettingsFor(peer_.baseUrl()));
        const auto id = client
                            .BeginCreatePayment(QString(), QStringLiteral("C1"), Money::fromUnits(10),
                                                QString(), QString())
                            ->WaitForResultWithProcessMessages(10000)
                            ->Result->Id;
        QCOMPARE(client.BeginCancelPayment(id)->WaitForResultWithProcessMessages(10000)->StatusCode, 200);
        // The cancel reply only has to report 200; the new status is read with a separate details
        // request.
        QCOMPARE(client.BeginDetailsPayment(id)
                     ->WaitForResultWithProcessMessages(10000)
                     ->Result->Status.GetValue(),
                 QStringLiteral("CANCELLED"));
        peer_.withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 1; });
    }

    void declinedAndErrors()
    {
        // In a full run swishPaidAfterPolls is 1 at this point, so paying and declining both fall
        // on the first poll, and the expected DECLINED means that declining wins.
        peer_.withPlay([](PaymentServicePlay& play) { play.swishDeclineAtPoll = 1; });
        const TapiSwishClient client(PaymentSettingsFor(peer_.baseUrl()));
        const auto id = client
                            .BeginCreatePayment(QString(), QStringLiteral("X1"), Money::fromUnits(10),
                                                QString(), QString())
                            ->WaitForResultWithProcessMessages(10000)
                            ->Result->Id;
        QCOMPARE(client.BeginDetailsPayment(id)
                     ->WaitForResultWithProcessMessages(10000)
                     ->Result->Status.GetValue(),
                 QStringLiteral("DECLINED"));
        peer_.withPlay([](PaymentServicePlay& play) { play.swishDeclineAtPoll = 0; });
        // An error reply from the service is still a result: the wait returns normally, with the
        // status code and error text set and Result null. Compare the lost reply below, where
        // there is no result at all.
        const auto refund =
            client.BeginCreateRefund(QStringLiteral("unknown"), QString(), Money::fromUnits(1), QString())
                ->WaitForResultWithProcessMessages(10000);
        QCOMPARE(refund->StatusCode, 404);
        QCOMPARE(refund->Error.GetValue(), QStringLiteral("Betalingen ble ikke funnet"));
        QVERIFY(!refund->Result);
    }

    // A create-payment reply lost after the request was made: the payment exists at the service though
    // the till never learnt its id.
    void createPaymentReplyLost()
    {
        PaymentServicePeer::Behaviour lost;
        lost.route = QStringLiteral("swish/createpayment");
        lost.action = PaymentServicePeer::Action::Drop;
        // The behaviour is tied to its route and has to be told to the peer before the request
        // starts.
        peer_.tell(lost);
        const TapiSwishClient client(PaymentSettingsFor(peer_.baseUrl()));
        auto create = client.BeginCreatePayment(QString(), QStringLiteral("LOST1"), Money::fromUnits(10),
                                                QString(), QString());
        // With no reply to read, the thread reports a failure text and its ApiResult stays null,
        // so the caller has no status code to go by.
        QVERIFY(!PaymentFailureOf(*create).isEmpty());
        QVERIFY(!create->ApiResult());
        bool exists = false;
        // Looks into the service's own state, since the client has no id to ask with; the local
        // order id is the only link left. The flag is captured by reference and read right after
        // the call.
        peer_.withPlay([&exists](PaymentServicePlay& play) {
            for (const auto& payment : std::as_const(play.swish))
                exists = exists || payment.localOrderId == QLatin1String("LOST1");
        });
        QVERIFY(exists);
    }

    void slowReplyStillArrivesWithinTheWait()
    {
        PaymentServicePeer::Behaviour slow;
        slow.route = QStringLiteral("swish/createpayment");
        // The reply is held back 500 ms, and the request must still end as an ordinary 200 rather
        // than a failure.
        slow.delayMs = 500;
        peer_.tell(slow);
        const TapiSwishClient client(PaymentSettingsFor(peer_.baseUrl()));
        QCOMPARE(client
                     .BeginCreatePayment(QString(), QStringLiteral("S1"), Money::fromUnits(10), QString(),
                                         QString())
                     ->WaitForResultWithProcessMessages(10000)
                     ->StatusCode,
                 200);
    }

private:
    PaymentServicePeer peer_;
};

LUMORA_TEST_MAIN(TestSwishClient)
#include "tst_swishclient.moc"
