/*
 * Runs the Swish adapter against a local payment service and checks both the requests it sends and
 * the outcome it tells the till. Before a call, withPlay sets how the service's payments develop,
 * and tell lays down a special reply for the next request to one route. Capture creates a payment
 * and polls its details until it is paid, declined or cancelled; Refund sends a single request.
 * Afterwards targets() shows what reached the service, and failureOfCapture() gives the error
 * text, which separates a known failure from an unknown state.
 */
#include "frame/Exception.h"
#include "MobilePaymentRig.h"
#include "payment/Swish.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "support/main/TestMain.h"

#include <QTest>

using Behaviour = PaymentServicePeer::Behaviour;
using Action = PaymentServicePeer::Action;

namespace {

const QString SwishOrderId = QStringLiteral("00012030004567");

// The text for a payment or refund whose outcome the till cannot establish. It names the order, so
// the operator can look it up before taking the money again.
QString swishUnknownState(const QString& order)
{
    return QStringLiteral(
               "Betalingens status er ukjent (ordre %1). Kontroller betalingen hos kunden før den tas "
               "på nytt.")
        .arg(order);
}

} // namespace

// The Swish adapter against the stand-in payment service: sale, refund, cancel, errors and lost replies.
class TestSwish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so payments, told replies and
    // dialog settings do not carry over.
    void init()
    {
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
        dialog_ = std::make_unique<ScriptedMobileDialog>(MobilePaymentDialogModel::Swish());
        // The pause function does nothing, so polling goes on without real waiting.
        swish_ = std::make_unique<TSwish>(MobilePaymentSettingsFor(*peer_), QStringLiteral("SEK"), *dialog_,
                                          [](int) {});
    }

    void salePaidAfterTwoPolls()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 2; });
        // 995 with one decimal is 99.5, and it is sent in that form, in kroner and not in øre.
        QVERIFY(swish_->Capture(QStringLiteral("0701234567"), SwishOrderId, Money::fromDecimal(995, 1),
                                QStringLiteral("Kjøp ved Butikk")));
        // The leading zero gives way to the country code 46. The message is form encoded as UTF-8:
        // ø becomes %C3%B8 and a space becomes a plus sign.
        QCOMPARE(targets("swish/createpayment").value(0),
                 "swish/createpayment?phoneNumber=46701234567&localOrderId=" + SwishOrderId +
                     "&amount=99.5&message=Kj%C3%B8p+ved+Butikk&currency=SEK&");
        // The second poll finds the payment paid, and no further one is sent.
        QCOMPARE(targets("swish/detailspayment").size(), 2);
        QString reference;
        // The expected reference is read from the service's own record, so the comparison does not
        // rest on what the adapter says.
        peer_->withPlay(
            [&reference](PaymentServicePlay& play) { reference = play.swish.first().paymentReference; });
        QCOMPARE(reference.size(), 32);
        QCOMPARE(swish_->Reference(), reference);
        QCOMPARE(swish_->ReceiptText(), reference);
        QCOMPARE(swish_->PhoneNumber(), QStringLiteral("46701234567"));
    }

    void phonePrefix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("leading zero") << "0701234567"
                                      << "46701234567";
        QTest::newRow("no leading zero") << "701234567"
                                         << "46701234567";
    }
    void phonePrefix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // The number comes from the dialog here, as Capture is given none.
        dialog_->typed = typed;
        QVERIFY(swish_->Capture(QString(), SwishOrderId, Money::fromUnits(10), QString()));
        QVERIFY(targets("swish/createpayment")
                    .value(0)
                    .startsWith("swish/createpayment?phoneNumber=" + sent + "&"));
    }

    void operatorCancelsWhilePolling()
    {
        // Zero means that no poll finds the payment paid, so only the operator can end the loop.
        peer_->withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 0; });
        dialog_->cancelAtWait = 3;
        QCOMPARE(failureOfCapture(), QStringLiteral("Kjøp avbrutt"));
        QCOMPARE(targets("swish/cancelpayment").size(), 1);
        QVERIFY(dialog_->modes.contains(TDlgMode::modCancelling));
    }

    void declined()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.swishDeclineAtPoll = 1; });
        QCOMPARE(failureOfCapture(), QStringLiteral("Kjøp ikke godkjent"));
    }

    void detailsErrorCancelsThenAsksOnceMore()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 0; });
        Behaviour failing;
        failing.route = QStringLiteral("swish/detailspayment");
        failing.body = R"({"statusCode":500,"error":"x"})";
        // A told reply is used up by one request, so the details asked for after the cancel are
        // answered normally.
        peer_->tell(failing);
        // The payment is still unpaid after the cancel, so the error from the first poll is what
        // gets told.
        QCOMPARE(failureOfCapture(), QStringLiteral("En feil oppstod i Swish BeginDetailsPayment (x)"));
        QCOMPARE(targets("swish/cancelpayment").size(), 1);
        QCOMPARE(targets("swish/detailspayment").size(), 2);
        const QList<PaymentServicePeer::Request> requests = peer_->requests();
        QVERIFY(requests.last().target.startsWith("swish/detailspayment?"));
        // The order is the point: cancel first, then ask. Asking first would miss an approval
        // given just before the cancel took effect.
        QVERIFY(requests.at(requests.size() - 2).target.startsWith("swish/cancelpayment?"));
    }

    void paidWhileTheErrorCameIsRecorded()
    {
        Behaviour failing;
        failing.route = QStringLiteral("swish/detailspayment");
        failing.body = R"({"statusCode":500,"error":"x"})";
        peer_->tell(failing);
        // The second query finds the payment paid, and that outweighs the failed poll: Capture
        // succeeds and keeps the reference.
        QVERIFY(swish_->Capture(QStringLiteral("0701234567"), SwishOrderId, Money::fromUnits(10), QString()));
        QCOMPARE(swish_->Reference().size(), 32);
    }

    // Without the request's id the till cannot ask: only a refusal is told as the call's error.
    void createPaymentNotConfirmed_data()
    {
        QTest::addColumn<bool>("made");
        QTest::addColumn<QByteArray>("body"); // the reply told; empty: the connection dropped
        QTest::addColumn<bool>("refused");
        QTest::newRow("dropped") << true << QByteArray() << false;
        // The service has made the payment although it answers with an error, so a 500 cannot be
        // taken as a refusal.
        QTest::newRow("500 after making it")
            << true << QByteArray(R"({"statusCode":500,"error":"x"})") << false;
        // A timeout status says nothing certain about the payment, so 408 is treated as unknown,
        // unlike 400, 422 and 499 below.
        QTest::newRow("408") << false << QByteArray(R"({"statusCode":408,"error":"x"})") << false;
        // A reply without an error but also without an id leaves nothing to poll for.
        QTest::newRow("{}") << true << QByteArray("{}") << false;
        QTest::newRow("422 without making it")
            << false << QByteArray(R"({"statusCode":422,"error":"x"})") << true;
        QTest::newRow("400") << false << QByteArray(R"({"statusCode":400,"error":"x"})") << true;
        QTest::newRow("499") << false << QByteArray(R"({"statusCode":499,"error":"x"})") << true;
    }
    void createPaymentNotConfirmed()
    {
        QFETCH(bool, made);
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        Behaviour told;
        told.route = QStringLiteral("swish/createpayment");
        // play decides whether the service carries out the request and body decides what it
        // answers, so the two can contradict each other.
        told.play = made;
        told.body = body;
        if (body.isEmpty())
            told.action = Action::Drop;
        peer_->tell(told);
        QCOMPARE(failureOfCapture(), refused
                                         ? QStringLiteral("En feil oppstod i Swish BeginCreatePayment (x)")
                                         : swishUnknownState(SwishOrderId));
        QVERIFY(swish_->Reference().isEmpty());
        QVERIFY(targets("swish/detailspayment").isEmpty());
        // The request is not repeated, as a second one could make the customer pay twice.
        QCOMPARE(targets("swish/createpayment").size(), 1);
    }

    // A polling error whose cancel the service refuses leaves a request that may still be approved.
    void pollingErrorWithTheCancelRefused()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 0; });
        Behaviour failing;
        failing.route = QStringLiteral("swish/detailspayment");
        failing.body = R"({"statusCode":500,"error":"x"})";
        peer_->tell(failing);
        Behaviour refused;
        refused.route = QStringLiteral("swish/cancelpayment");
        // The service leaves the payment as it is and says so, which means the customer can still
        // approve it.
        refused.play = false;
        refused.body = R"({"statusCode":400,"error":"y"})";
        peer_->tell(refused);
        // Neither error is told. The last query still shows an open payment, so the only true
        // answer is that its status is unknown.
        QCOMPARE(failureOfCapture(), swishUnknownState(SwishOrderId));
        QCOMPARE(targets("swish/detailspayment").size(), 2);
    }

    void refundByTheReversedPaymentsReference()
    {
        QVERIFY(
            swish_->Capture(QStringLiteral("0701234567"), SwishOrderId, Money::fromUnits(100), QString()));
        const QString paid = swish_->Reference();
        // With nothing typed, the reference offered by the dialog is used.
        dialog_->typed = QString();
        // The till passes a refund as a negative amount, while the service is sent 100 without the
        // sign.
        QVERIFY(swish_->Refund(paid, QStringLiteral("00012030004568"), Money::fromUnits(-100),
                               QStringLiteral("Tilbakebetaling fra Butikk")));
        QCOMPARE(dialog_->offered, paid);
        QCOMPARE(targets("swish/createrefund"),
                 QStringList{"swish/createrefund?originalPaymentReference=" + paid +
                             "&message=Tilbakebetaling+fra+Butikk&amount=100&currency=SEK&"});
        // The receipt names the payment that was reversed, while Reference() now holds the
        // refund's own reference.
        QCOMPARE(swish_->ReceiptText(), paid);
        QCOMPARE(swish_->Reference().size(), 32);
        QVERIFY(swish_->Reference() != paid);
        // A refund asks for no phone number, so the one from the sale is still there.
        QCOMPARE(swish_->PhoneNumber(), QStringLiteral("46701234567"));
    }

    void refundErrorsAndLostReply()
    {
        // As long as a real reference, but no payment has it, so the service answers that it was
        // not found.
        dialog_->typed = QString(32, QLatin1Char('A'));
        try {
            swish_->Refund(QString(), SwishOrderId, Money::fromUnits(-5), QString());
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(
                e.message(),
                QStringLiteral("En feil oppstod i Swish BeginRefundPayment (Betalingen ble ikke funnet)"));
        }
        // The same refund again, now with the reply lost: the till no longer knows whether money
        // went back.
        Behaviour lost;
        lost.route = QStringLiteral("swish/createrefund");
        lost.action = Action::Drop;
        peer_->tell(lost);
        try {
            swish_->Refund(QString(), SwishOrderId, Money::fromUnits(-5), QString());
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), swishUnknownState(SwishOrderId));
        }
    }

    void refundFailedAfterRefunding()
    {
        QVERIFY(
            swish_->Capture(QStringLiteral("0701234567"), SwishOrderId, Money::fromUnits(100), QString()));
        const QString paid = swish_->Reference();
        // play is left alone here, so the refund is carried out before the error is sent.
        Behaviour failed;
        failed.route = QStringLiteral("swish/createrefund");
        failed.body = R"({"statusCode":500,"error":"x"})";
        peer_->tell(failed);
        dialog_->typed = QString();
        try {
            swish_->Refund(paid, QStringLiteral("00012030004568"), Money::fromUnits(-100), QString());
            QFAIL("no error");
        } catch (const Exception& e) {
            // The order named is the refund's, ending in 4568, and not that of the sale.
            QCOMPARE(e.message(), swishUnknownState(QStringLiteral("00012030004568")));
        }
        // Sending the refund again could pay the money back twice.
        QCOMPARE(targets("swish/createrefund").size(), 1);
    }

private:
    // Empty whenever Capture does not throw, whether it returned true or false.
    QString failureOfCapture()
    {
        try {
            swish_->Capture(QStringLiteral("0701234567"), SwishOrderId, Money::fromUnits(100), QString());
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    }
    QStringList targets(const QString& route) const { return MobilePaymentTargets(*peer_, route); }

    // Declared in this order so that the adapter is destroyed before the dialog it was given.
    std::unique_ptr<PaymentServicePeer> peer_;
    std::unique_ptr<ScriptedMobileDialog> dialog_;
    std::unique_ptr<TSwish> swish_;
};

LUMORA_TEST_MAIN(TestSwish)
#include "tst_swish.moc"
