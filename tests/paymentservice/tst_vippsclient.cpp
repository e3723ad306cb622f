/*
 * Drives TapiVippsClient against a local PaymentServicePeer, first checking the exact requests and
 * then following payments through reservation, capture, refund, decline and a lost reply. Orders
 * are known by an id the caller chooses, so the same text links all the steps of a payment.
 * Amounts are plain integers and go out unchanged. State at the service moves on when details are
 * requested, and the tests share one peer, so those that alter its play restore it.
 */
#include "paymentservice/VippsClient.h"
#include "PaymentServiceTesting.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QTest>

using namespace paymentservice;

// The six Vipps operations on the wire, and a payment played through the stand-in service.
class TestVippsClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to succeed before any other slot runs, because each of them builds its client from the
    // peer's address.
    void initTestCase() { QVERIFY(peer_.start(QStringLiteral("till"), QStringLiteral("secret"))); }

    void operationsOnTheWire_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        // A negative amount is passed on as it stands, and each of the three letters æøå becomes
        // two percent-encoded UTF-8 bytes.
        QTest::newRow("initiate") << 0 << "POST"
                                  << "vipps/v2/initiatepayment?phoneNumber=91234567&orderId=A+B&amount=-5&"
                                     "transactionText=%C3%A6%C3%B8%C3%A5&";
        QTest::newRow("cancel") << 1 << "PUT"
                                << "vipps/v2/cancelpayment?orderId=A+B&transactionText=Avbrutt&";
        // Empty text and zero amount are both sent; only a TNullable without a value is left out,
        // as the refund row below shows.
        QTest::newRow("capture") << 2 << "POST"
                                 << "vipps/v2/capturepayment?orderId=A+B&transactionText=&amount=0&";
        QTest::newRow("refund") << 3 << "POST"
                                << "vipps/v2/refundpayment?orderId=A+B&amount=5000&";
        QTest::newRow("details") << 4 << "GET"
                                 << "vipps/v2/detailspayment?orderId=A+B&";
        // A missing order is no error in a query: the parameter is dropped and the request goes
        // out. The callback needs the order in its path and fails without it.
        QTest::newRow("details without order") << 5 << "GET"
                                               << "vipps/v2/detailspayment?";
        QTest::newRow("callback") << 6 << "POST"
                                  << "vipps/v2/payments/A%20B?";
    }
    void operationsOnTheWire()
    {
        QFETCH(int, operation);
        QFETCH(QString, method);
        QFETCH(QString, target);
        const TapiVippsClient client(PaymentSettingsFor(peer_.baseUrl()));
        const TNullable<QString> order(QStringLiteral("A B"));
        std::unique_ptr<TapiRequestThread> thread;
        // The numbers match the first column of the rows, so a new row needs its own case, or
        // thread is still null at the wait.
        switch (operation) {
        case 0:
            thread =
                client.BeginInitiatePayment(QStringLiteral("91234567"), order, -5, QStringLiteral("æøå"));
            break;
        case 1:
            thread = client.BeginCancelPayment(order, QStringLiteral("Avbrutt"));
            break;
        case 2:
            thread = client.BeginCapturePayment(order, QString(), 0);
            break;
        case 3:
            thread = client.BeginRefundPayment(order, TNullable<QString>(), 5000);
            break;
        case 4:
            thread = client.BeginDetailsPayment(order);
            break;
        case 5:
            thread = client.BeginDetailsPayment(TNullable<QString>());
            break;
        case 6:
            thread = client.BeginCallback(order, nullptr);
            break;
        }
        // Completion is awaited first, since reading the log earlier could pick up the previous
        // row's request.
        QTRY_VERIFY_WITH_TIMEOUT(thread->Completed(), HangGuardMs);
        QVERIFY2(thread->Error().isEmpty(), qPrintable(thread->Error()));
        const PaymentServicePeer::Request sent = peer_.requests().last();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.target, target);
        QCOMPARE(sent.body, QByteArray());
    }

    void callbackWithoutOrderFailsBeforeConnecting()
    {
        const qsizetype before = peer_.requests().size();
        auto thread =
            TapiVippsClient(PaymentSettingsFor(peer_.baseUrl())).BeginCallback(TNullable<QString>(), nullptr);
        // The failure names the missing parameter, and the unchanged log size then shows that no
        // request reached the peer.
        QCOMPARE(PaymentFailureOf(*thread), QStringLiteral("Url parameter 'OrderId' must be set"));
        QCOMPARE(peer_.requests().size(), before);
    }

    // Initiated, reserved at the third poll, captured, partly refunded; the details tell each step.
    void paymentReservedCapturedRefunded()
    {
        peer_.withPlay([](PaymentServicePlay& play) { play.vippsReserveAfterPolls = 3; });
        const TapiVippsClient client(PaymentSettingsFor(peer_.baseUrl()));
        const QString order = QStringLiteral("00012030004567140509");
        QCOMPARE(client
                     .BeginInitiatePayment(QStringLiteral("91234567"), order, 12550,
                                           QStringLiteral("Kjøp ved Butikk"))
                     ->WaitForResultWithProcessMessages(10000)
                     ->StatusCode,
                 200);
        // One call is one poll. The payment counts as reserved only when the log holds a
        // successful Reserve entry and the whole 12550 is still open for capture; either sign
        // alone is not enough.
        const auto reserved = [&] {
            const IapiVippsDetailsResponseDTO details =
                client.BeginDetailsPayment(order)->WaitForResultWithProcessMessages(10000);
            bool reserve = false;
            for (const IapiVippsDetailsResponseTransactionLogHistory& entry :
                 *details->Response->TransactionLogHistory)
                reserve =
                    reserve || (entry->OperationSuccess &&
                                entry->Operation ==
                                    TapiVippsDetailsResponseTransactionLogHistoryOperationEnum::
                                        TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Reserve);
            return reserve && details->Response->TransactionSummary->RemainingAmountToCapture >= 12550;
        };
        // With vippsReserveAfterPolls at 3, the first two polls must say no and the third yes. The
        // three calls look alike, but none can be removed.
        QVERIFY(!reserved());
        QVERIFY(!reserved());
        QVERIFY(reserved());
        // Capture comes only after the reservation has been seen, and takes the full reserved
        // amount.
        const IapiVippsCaptureResponseDTO capture =
            client.BeginCapturePayment(order, QStringLiteral("Kjøp ved Butikk"), 12550)
                ->WaitForResultWithProcessMessages(10000);
        QCOMPARE(capture->StatusCode, 200);
        QVERIFY(!capture->Response->TransactionInfo->TransactionId.GetValue().isEmpty());
        const IapiVippsRefundResponseDTO refund =
            client.BeginRefundPayment(order, QStringLiteral("Refundering ved Butikk"), 5000)
                ->WaitForResultWithProcessMessages(10000);
        QCOMPARE(refund->StatusCode, 200);
        QCOMPARE(refund->Response->OrderId.GetValue(), order);
        // 12550 captured less 5000 refunded leaves 7550 that can still be refunded.
        QCOMPARE(refund->Response->TransactionSummary->RemainingAmountToRefund, 7550);
        // Compares the service's own books with its replies: captured stays at 12550 after the
        // refund, which is counted separately as 5000. The last line restores the shared setting.
        peer_.withPlay([&](PaymentServicePlay& play) {
            QCOMPARE(play.vipps.value(order).captured, 12550);
            QCOMPARE(play.vipps.value(order).refunded, 5000);
            play.vippsReserveAfterPolls = 1;
        });
    }

    void customerDeclines()
    {
        // The decline is set for the second poll, so the first call of the lambda below must find
        // nothing and the second must find the entry.
        peer_.withPlay([](PaymentServicePlay& play) {
            play.vippsReserveAfterPolls = 0;
            play.vippsDeclineAtPoll = 2;
        });
        const TapiVippsClient client(PaymentSettingsFor(peer_.baseUrl()));
        client.BeginInitiatePayment(QString(), QStringLiteral("D1"), 100, QString())
            ->WaitForResultWithProcessMessages(10000);
        const auto cancelledByCustomer = [&] {
            const auto details =
                client.BeginDetailsPayment(QStringLiteral("D1"))->WaitForResultWithProcessMessages(10000);
            for (const auto& entry : *details->Response->TransactionLogHistory) {
                // The entry's kind is not enough; it must also be marked successful.
                if (entry->OperationSuccess && int(entry->Operation) == 5)
                    return true;
            }
            return false;
        };
        QVERIFY(!cancelledByCustomer());
        QVERIFY(cancelledByCustomer());
        // Both settings go back, since later tests rely on a payment being reserved at its first
        // poll.
        peer_.withPlay([](PaymentServicePlay& play) {
            play.vippsReserveAfterPolls = 1;
            play.vippsDeclineAtPoll = 0;
        });
    }

    // The money moved, the reply did not come: the details still tell the capture.
    void captureReplyLostAfterTheMoneyMoved()
    {
        const TapiVippsClient client(PaymentSettingsFor(peer_.baseUrl()));
        client.BeginInitiatePayment(QString(), QStringLiteral("L1"), 300, QString())
            ->WaitForResultWithProcessMessages(10000);
        // This request is needed though its result is ignored: with vippsReserveAfterPolls back at
        // 1, it is the poll that reserves the payment so that it can be captured.
        client.BeginDetailsPayment(QStringLiteral("L1"))->WaitForResultWithProcessMessages(10000);
        PaymentServicePeer::Behaviour lost;
        lost.route = QStringLiteral("vipps/v2/capturepayment");
        lost.action = PaymentServicePeer::Action::Drop;
        peer_.tell(lost);
        // Kept in a variable because two things are read from the same thread: its failure text,
        // and the ApiResult that must be null.
        auto capture = client.BeginCapturePayment(QStringLiteral("L1"), QString(), 300);
        QVERIFY(!PaymentFailureOf(*capture).isEmpty());
        QVERIFY(!capture->ApiResult());
        // The lost reply says nothing about whether the capture took place, so the test asks for
        // the details by order id instead of sending the capture again.
        const auto details =
            client.BeginDetailsPayment(QStringLiteral("L1"))->WaitForResultWithProcessMessages(10000);
        bool captured = false;
        // A matching entry must also carry a transaction id. GetValueOrDefault turns an absent id
        // into an empty text, so such an entry simply does not count.
        for (const auto& entry : *details->Response->TransactionLogHistory)
            captured = captured || (entry->OperationSuccess && int(entry->Operation) == 3 &&
                                    !entry->TransactionId.GetValueOrDefault().isEmpty());
        QVERIFY(captured);
    }

    void errorsOfTheService()
    {
        const TapiVippsClient client(PaymentSettingsFor(peer_.baseUrl()));
        // An unknown order gives a normal result with status 404, not a failed thread. Error is a
        // list here, unlike the single text in the Swish replies, and the message is read from its
        // first element.
        const auto refund = client.BeginRefundPayment(QStringLiteral("nowhere"), QString(), 100)
                                ->WaitForResultWithProcessMessages(10000);
        QCOMPARE(refund->StatusCode, 404);
        QCOMPARE(refund->Error->first()->ErrorMessage.GetValue(),
                 QStringLiteral("Transaksjonen ble ikke funnet"));
    }

private:
    // Lives as long as the test object, so orders made by one test still exist in the next; each
    // payment test therefore uses its own order id.
    PaymentServicePeer peer_;
};

LUMORA_TEST_MAIN(TestVippsClient)
#include "tst_vippsclient.moc"
