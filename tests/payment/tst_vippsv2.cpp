/*
 * Runs the Vipps adapter against a local payment service through the two steps of a sale: the
 * amount is first reserved by the customer, then captured by the till. Capture initiates the
 * payment, polls its details until it is reserved and then captures it; a failure on the way has
 * to end with the reservation cancelled or the outcome established from the details. withPlay sets
 * or reads the service's orders, and tell lays down a special reply for the next request to a
 * route. The tests compare the error text, the requests sent and the money the service says was
 * moved.
 */
#include "frame/Exception.h"
#include "MobilePaymentRig.h"
#include "payment/VippsV2.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "support/main/TestMain.h"

#include <QTest>

using Behaviour = PaymentServicePeer::Behaviour;
using Action = PaymentServicePeer::Action;

namespace {

const QString VippsOrderId = QStringLiteral("00012030004567140509");

} // namespace

// The Vipps adapter against the stand-in payment service: sale, refund, the customer's and the operator's
// cancel, errors, and replies lost after the money moved.
class TestVippsV2 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
        dialog_ = std::make_unique<ScriptedMobileDialog>(MobilePaymentDialogModel::Vipps());
        // The number the customer gives in the dialog. The refund tests replace it with an order
        // number, since the same field is used for both.
        dialog_->typed = QStringLiteral("91234567");
        // Pauses are noted instead of slept, which keeps the tests fast and lets them check the
        // rhythm of the polling.
        vipps_ = std::make_unique<TVippsV2>(MobilePaymentSettingsFor(*peer_), *dialog_,
                                            [this](int ms) { pauses_ << ms; });
        // Qt Test keeps one object for all the tests, so the list would otherwise carry over from
        // the one before.
        pauses_.clear();
    }

    void saleReservedAfterThreePollsIsCaptured()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.vippsReserveAfterPolls = 3; });
        QVERIFY(vipps_->Capture(QStringLiteral("+4791234567"), VippsOrderId, Money::fromDecimal(12550, 2),
                                QStringLiteral("Kjøp ved Butikk")));
        // The country code +47 is taken off before the number is offered.
        QCOMPARE(dialog_->offered, QStringLiteral("91234567"));
        QCOMPARE(vipps_->PhoneNumber(), QStringLiteral("91234567"));
        // Amounts are sent in øre: 125.50 becomes 12550.
        QCOMPARE(targets("vipps/v2/initiatepayment").value(0),
                 "vipps/v2/initiatepayment?phoneNumber=91234567&orderId=" + VippsOrderId +
                     "&amount=12550&transactionText=Kj%C3%B8p+ved+Butikk&");
        QCOMPARE(targets("vipps/v2/detailspayment").size(), 3);
        // Three polls have two pauses of a second between them, with none before the first poll or
        // after the last.
        QCOMPARE(pauses_, QList<int>({1000, 1000}));
        PaymentServicePlay::VippsOrder order;
        peer_->withPlay([&order](PaymentServicePlay& play) { order = play.vipps.value(VippsOrderId); });
        QCOMPARE(order.captured, 12550);
        QVERIFY(!vipps_->Reference().isEmpty());
        // The reference is the service's transaction id, not the order id the till sent.
        QCOMPARE(vipps_->Reference(), order.transactionId);
        QCOMPARE(vipps_->ReceiptText(), order.transactionId);
    }

    void amountsInHundredths_data()
    {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("sent");
        QTest::newRow("123,45") << qint64(123450000) << "12345";
        // 10.005 is 1000.5 øre, halfway between two whole øre, and goes to the even 1000. Ordinary
        // rounding up would give 1001.
        QTest::newRow("half of an øre to even, down") << qint64(10005000) << "1000";
        // 10.015 is 1001.5 øre, where the even neighbour lies above, so 1002 is sent.
        QTest::newRow("half of an øre to even, up") << qint64(10015000) << "1002";
    }
    void amountsInHundredths()
    {
        QFETCH(qint64, micros);
        QFETCH(QString, sent);
        QVERIFY(vipps_->Capture(QString(), VippsOrderId, Money::fromMicros(micros), QString()));
        QVERIFY(targets("vipps/v2/capturepayment").value(0).endsWith("&amount=" + sent + "&"));
    }

    void phoneDialogCancelledSendsNothing()
    {
        dialog_->pressOk = false;
        // Cancelling in the phone dialog gives false and not an exception, since no payment has
        // been started that could fail.
        QVERIFY(!vipps_->Capture(QStringLiteral("91234567"), VippsOrderId, Money::fromUnits(100), QString()));
        QVERIFY(peer_->requests().isEmpty());
    }

    void customerDeclines()
    {
        peer_->withPlay([](PaymentServicePlay& play) {
            // Zero means that no poll finds the amount reserved, so the decline at the second poll
            // is what ends the loop.
            play.vippsReserveAfterPolls = 0;
            play.vippsDeclineAtPoll = 2;
        });
        QCOMPARE(failureOfCapture(), QStringLiteral("Kjøp avbrutt av kunde"));
        // The customer has already ended the payment, so there is nothing left to cancel.
        QVERIFY(targets("vipps/v2/cancelpayment").isEmpty());
    }

    void operatorCancelsWhileWaiting()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.vippsReserveAfterPolls = 0; });
        // The amount is never reserved, so the loop runs until the operator cancels at the third
        // wait.
        dialog_->cancelAtWait = 3;
        QCOMPARE(failureOfCapture(), QStringLiteral("Avbrutt av operatør"));
        QCOMPARE(targets("vipps/v2/cancelpayment"),
                 QStringList{"vipps/v2/cancelpayment?orderId=" + VippsOrderId + "&transactionText=Avbrutt&"});
        QVERIFY(dialog_->modes.contains(TDlgMode::modCancelling));
        QVERIFY(targets("vipps/v2/capturepayment").isEmpty());
    }

    void errorInTheReservationLoopCancelsFirst_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // The HTTP status is 200, yet the statusCode inside the body makes it an error. Its
        // messages are joined with a comma.
        QTest::newRow("status in the envelope")
            << 200 << QByteArray(R"({"statusCode":500,"error":[{"errorMessage":"x"},{"errorMessage":"y"}]})")
            << QStringLiteral("En feil oppstod i Vipps BeginDetailsPayment (x, y)");
        QTest::newRow("no error list")
            << 200 << QByteArray(R"({"statusCode":500})")
            << QStringLiteral("En feil oppstod i Vipps BeginDetailsPayment (Ukjent feil)");
        // With nothing to read in the body, the HTTP status itself becomes the error text.
        QTest::newRow("HTTP error")
            << 500 << QByteArray("{}")
            << QStringLiteral("En feil oppstod i Vipps BeginDetailsPayment (HTTP 500 Internal Server Error)");
    }
    void errorInTheReservationLoopCancelsFirst()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        peer_->withPlay([](PaymentServicePlay& play) { play.vippsReserveAfterPolls = 0; });
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/detailspayment");
        told.httpStatus = httpStatus;
        told.body = body;
        peer_->tell(told);
        QCOMPARE(failureOfCapture(), error);
        // Without the cancel the customer could still approve a payment that the till has given
        // up.
        QCOMPARE(targets("vipps/v2/cancelpayment").size(), 1);
        // Looks at the order in the service as well, to show that the cancel took effect and was
        // not merely sent.
        peer_->withPlay([](PaymentServicePlay& play) { QVERIFY(play.vipps.value(VippsOrderId).cancelled); });
    }

    // A capture not confirmed by its reply is judged by the order's details: captured once and recorded, or
    // not captured, the reservation cancelled and the call's error told.
    void captureNotConfirmed_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QByteArray>("body"); // the reply told; empty: the connection dropped
        QTest::addColumn<QString>("failure");
        const QByteArray failed = R"({"statusCode":504,"error":[{"errorMessage":"gateway timeout"}]})";
        // The money was taken although the reply never came, so this is a successful sale with no
        // error to tell.
        QTest::newRow("dropped after capturing") << true << QByteArray() << QString();
        QTest::newRow("error envelope after capturing") << true << failed << QString();
        QTest::newRow("{} after capturing") << true << QByteArray("{}") << QString();
        QTest::newRow("dropped before capturing") << false << QByteArray()
                                                  << "En feil oppstod i Vipps BeginCapturePayment "
                                                     "(Forbindelsen til api service ble brutt før svaret "
                                                     "kom)";
        QTest::newRow("error envelope, nothing captured")
            << false << failed << "En feil oppstod i Vipps BeginCapturePayment (gateway timeout)";
        // An empty object confirms nothing and gives no reason, so the error is told as unknown.
        QTest::newRow("{}, nothing captured")
            << false << QByteArray("{}") << "En feil oppstod i Vipps BeginCapturePayment (Ukjent feil)";
    }
    void captureNotConfirmed()
    {
        QFETCH(bool, moved);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        Behaviour told;
        told.route = QStringLiteral("vipps/v2/capturepayment");
        // moved decides whether the service really captures, independently of the reply it gives.
        told.play = moved;
        told.body = body;
        if (body.isEmpty())
            told.action = Action::Drop;
        peer_->tell(told);
        QCOMPARE(failureOfCapture(), failure);
        PaymentServicePlay::VippsOrder order;
        peer_->withPlay([&order](PaymentServicePlay& play) { order = play.vipps.value(VippsOrderId); });
        // The sale is 100.00, so the service has captured either 10000 øre or nothing.
        QCOMPARE(order.captured, moved ? 10000 : 0);
        // The capture is sent once, whatever the reply. What happened is found by asking for the
        // details, not by trying again.
        QCOMPARE(targets("vipps/v2/capturepayment").size(), 1);
        // A sale ends in one of two ways: captured with a reference and no cancel, or not captured
        // with no reference and the reservation cancelled.
        QCOMPARE(vipps_->Reference(), moved ? order.transactionId : QString());
        QCOMPARE(vipps_->ReceiptText(), vipps_->Reference());
        QCOMPARE(targets("vipps/v2/cancelpayment").size(), moved ? 0 : 1);
        QCOMPARE(order.cancelled, !moved);
    }

    // The details after a lost initiate reply already show the capture: it is recorded and not made again.
    void initiateLostWithTheCaptureShown()
    {
        peer_->withPlay([](PaymentServicePlay& play) {
            // An order of 100.00 already reserved and captured is placed in the service before the
            // sale starts, so the first query finds it.
            PaymentServicePlay::VippsOrder order = PaymentServicePlay::reservedOrder(10000);
            order.captured = 10000;
            order.transactionId = QStringLiteral("5004567140");
            play.vipps.insert(VippsOrderId, order);
        });
        Behaviour lost;
        lost.route = QStringLiteral("vipps/v2/initiatepayment");
        lost.action = Action::Drop;
        // The service must not carry out the initiate, so the order placed above is what the
        // details show.
        lost.play = false;
        peer_->tell(lost);
        QCOMPARE(failureOfCapture(), QString());
        QCOMPARE(vipps_->Reference(), QStringLiteral("5004567140"));
        // Capturing again could take the money twice, and a cancel would go against a payment
        // already made.
        QVERIFY(targets("vipps/v2/capturepayment").isEmpty());
        QVERIFY(targets("vipps/v2/cancelpayment").isEmpty());
    }

    void lostReplyAndNoAnswerToTheQuery()
    {
        Behaviour lost;
        lost.route = QStringLiteral("vipps/v2/capturepayment");
        lost.action = Action::Drop;
        peer_->tell(lost);
        peer_->withPlay([](PaymentServicePlay& play) { play.vippsReserveAfterPolls = 1; });
        // The one poll of the reservation answers; the query after the lost capture does not.
        Behaviour first;
        first.route = QStringLiteral("vipps/v2/detailspayment");
        // A behaviour that changes nothing: it only takes the first turn on this route. Without
        // it, the drop told below would hit the poll of the reservation and not the later query.
        first.delayMs = 0;
        peer_->tell(first);
        Behaviour silent;
        silent.route = QStringLiteral("vipps/v2/detailspayment");
        silent.action = Action::Drop;
        peer_->tell(silent);
        // The capture may or may not have gone through and the query gave no answer, so the status
        // is told as unknown and not as a failed capture.
        QCOMPARE(failureOfCapture(),
                 QStringLiteral("Betalingens status er ukjent (ordre %1). Kontroller betalingen "
                                "hos kunden før den tas på nytt.")
                     .arg(VippsOrderId));
        QVERIFY(vipps_->Reference().isEmpty());
    }

    void refund()
    {
        QVERIFY(vipps_->Capture(QString(), VippsOrderId, Money::fromUnits(100), QString()));
        // What is typed is the order number of the sale to refund, while the order passed to
        // Refund is the refund's own.
        dialog_->typed = VippsOrderId;
        QVERIFY(vipps_->Refund(QString(), QStringLiteral("00012030004568150000"), Money::fromUnits(-50),
                               QStringLiteral("Refundering ved Butikk")));
        // The refund of -50 is sent as 5000 øre without the sign, under the sale's order.
        QCOMPARE(targets("vipps/v2/refundpayment"),
                 QStringList{"vipps/v2/refundpayment?orderId=" + VippsOrderId +
                             "&transactionText=Refundering+ved+Butikk&amount=5000&"});
        // For a refund the two texts differ: the reference points back to the sale and the receipt
        // shows the refund's order.
        QCOMPARE(vipps_->Reference(), VippsOrderId);
        QCOMPARE(vipps_->ReceiptText(), QStringLiteral("00012030004568150000"));
    }

    void refundOfAnUnknownPayment()
    {
        // The service has no such order, so the refund fails with a message saying that the
        // transaction was not found.
        dialog_->typed = QStringLiteral("99999999999999999999");
        try {
            vipps_->Refund(QString(), VippsOrderId, Money::fromUnits(-50), QString());
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(
                e.message(),
                QStringLiteral("En feil oppstod i Vipps BeginRefundPayment. Transaksjonen ble ikke funnet"));
        }
    }

    // The second of two refunds of 50 on a sale of 100, its reply dropped: judged by the order's refunded
    // amount before and after it, not by the first refund.
    void secondRefundReplyLost_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::newRow("refunded") << true;
        QTest::newRow("not refunded") << false;
    }
    void secondRefundReplyLost()
    {
        QFETCH(bool, moved);
        QVERIFY(vipps_->Capture(QString(), VippsOrderId, Money::fromUnits(100), QString()));
        dialog_->typed = VippsOrderId;
        QVERIFY(vipps_->Refund(QString(), QStringLiteral("R1"), Money::fromUnits(-50), QString()));
        // Told only after the first refund has gone through, so that the drop hits the second.
        Behaviour lost;
        lost.route = QStringLiteral("vipps/v2/refundpayment");
        lost.action = Action::Drop;
        lost.play = moved;
        peer_->tell(lost);
        QString failure;
        try {
            QVERIFY(vipps_->Refund(QString(), QStringLiteral("R2"), Money::fromUnits(-50), QString()));
        } catch (const Exception& e) {
            failure = e.message();
        }
        // The refunded amount stands at 5000 before the second refund. If it reads 10000
        // afterwards, the refund was made; if it is still 5000, it was not, and the lost
        // connection is told as the error. Looking only for some refunded amount would mistake the
        // first refund for the second.
        QCOMPARE(failure, moved
                              ? QString()
                              : QStringLiteral("En feil oppstod i Vipps BeginRefundPayment (Forbindelsen til "
                                               "api service ble brutt før svaret kom)"));
        // One request for each call to Refund; the lost one is not sent again.
        QCOMPARE(targets("vipps/v2/refundpayment").size(), 2);
        peer_->withPlay([moved](PaymentServicePlay& play) {
            QCOMPARE(play.vipps.value(VippsOrderId).refunded, moved ? 10000 : 5000);
        });
        if (moved)
            QCOMPARE(vipps_->ReceiptText(), QStringLiteral("R2"));
    }

private:
    // Empty whenever Capture does not throw, so tests that expect success also check the reference
    // or the captured amount.
    QString failureOfCapture()
    {
        try {
            vipps_->Capture(QString(), VippsOrderId, Money::fromUnits(100), QString());
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    }
    QStringList targets(const QString& route) const { return MobilePaymentTargets(*peer_, route); }

    std::unique_ptr<PaymentServicePeer> peer_;
    std::unique_ptr<ScriptedMobileDialog> dialog_;
    std::unique_ptr<TVippsV2> vipps_;
    // The pauses the adapter asked for, in milliseconds and in order.
    QList<int> pauses_;
};

LUMORA_TEST_MAIN(TestVippsV2)
#include "tst_vippsv2.moc"
