#include "frame/Exception.h"
#include "frame/fiscalsetup/LumoraSMS.h"
#include "MobilePaymentRig.h"
#include "payment/KlarnaDialog.h"
#include "payment/KlarnaDialogModel.h"
#include "payment/KlarnaV3.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "support/main/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using Behaviour = PaymentServicePeer::Behaviour;
using Action = PaymentServicePeer::Action;

namespace {

const QString KlarnaOrderId = QStringLiteral("kl-00012030004567");

// The operator at the Klarna dialog, by script; the rules are the dialog's own model.
class ScriptedKlarnaDialog final : public IKlarnaDialog
{
public:
    void SetPhoneNumber(const QString& number) override { model.SetPhoneNumber(number); }
    // A typed text replaces the number that SetPhoneNumber put in the model; with typed null that
    // number stands. Pressing OK is not enough, as the model's own rule must allow it too.
    bool AskForPhoneNumber(Money amount) override
    {
        shownAmount = amount;
        model.SetMode(TDlgMode::modGetPhoneNumber);
        if (!typed.isNull())
            model.SetPhoneText(typed);
        return pressOk && model.OkEnabled();
    }
    bool AskForOrderNumber(const QString& orderNumber, Money amount) override
    {
        shownAmount = amount;
        model.SetMode(TDlgMode::modGetRefundDetails);
        model.SetOrderText(typed.isNull() ? orderNumber : typed);
        return pressOk && model.OkEnabled();
    }
    void SetMode(TDlgMode mode) override { model.SetMode(mode); }
    void SetStatus(const QString& text) override
    {
        statuses << text;
        // The cancel is requested from inside the status call, and the adapter can see it the next
        // time it asks CancelRequested. The list holds at least one text here, so the default of
        // -1 never matches.
        if (statuses.size() == cancelAtStatus)
            model.RequestCancel();
    }
    void ShowOutcome(bool paid) override { outcome = paid ? 1 : 0; }
    QString PhoneNumberWithPrefix() const override { return model.PhoneNumberWithPrefix(); }
    QString OrderNumber() const override { return model.OrderText().trimmed(); }
    bool CancelRequested() const override { return model.CancelRequested(); }

    KlarnaDialogModel model;
    QString typed; // null: the offered text stands
    bool pressOk = true;
    int cancelAtStatus = -1; // "Avbryt" once that many states are shown
    QStringList statuses;
    Money shownAmount;
    // Stays -1 until ShowOutcome is called, then 1 for paid and 0 for not paid, so a missing call
    // can be told from a failed payment.
    int outcome = -1;
};

} // namespace

// The Klarna adapter against the stand-in payment service and back office: the sale through the hosted
// payment page, the operator's cancel, the session's states, refunds, and replies lost after the money moved.
class TestKlarnaV3 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(backOffice_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    // Runs before each test function and each data row. The back office is started once and only
    // reset here, while the peer, the dialog and the adapter are made anew, so scripted replies
    // and statuses do not carry over.
    void init()
    {
        QVERIFY(backOffice_.reset());
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
        dialog_ = std::make_unique<ScriptedKlarnaDialog>();
        dialog_->model.SetCountryCode(QStringLiteral("NO"));
        TapiClientSettings api;
        api.BaseUrl = backOffice_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        sms_ = std::make_unique<TLumoraSMS>(api, QStringLiteral("12"), QStringLiteral("3"));
        klarna_ = std::make_unique<TKlarnaV3>(MobilePaymentSettingsFor(*peer_), *dialog_, *sms_, [](int) {});
    }

    void saleThroughTheHostedPaymentPage()
    {
        QCOMPARE(purchase(), KlarnaOrderId);
        QCOMPARE(dialog_->statuses, QStringList({QStringLiteral("Venter på kunde"),
                                                 QStringLiteral("Kunde har gått inn på betalingssiden"),
                                                 QStringLiteral("Kunden har fullført betaling")}));
        QCOMPARE(dialog_->outcome, 1);
        QCOMPARE(dialog_->shownAmount, Money::fromUnits(499));
        QCOMPARE(klarna_->PhoneNumber(), QStringLiteral("+4791234567"));
        // The amount goes out in øre. The text is form-encoded, with ø as %C3%B8 and a blank as a
        // plus sign, and internalReference is sent even though it has no value.
        QCOMPARE(targets("klarna/v3/capture"),
                 QStringList{"klarna/v3/capture?orderId=" + KlarnaOrderId +
                             "&amount=49900&transactionText=Kj%C3%B8p+ved+Butikk&internalReference=&"});
        // A failing QCOMPARE returns only from this lambda; the test is marked as failed but goes
        // on.
        peer_->withPlay([](PaymentServicePlay& play) {
            QCOMPARE(play.klarna.orders.value(KlarnaOrderId).captured, 49900);
        });
        const QJsonObject sent = backOfficeBody("/Sms/SendSms");
        QCOMPARE(sent.value("phoneNumber").toString(), QStringLiteral("+4791234567"));
        QVERIFY2(sent.value("message").toString().startsWith(QStringLiteral("https://pay.klarna.invalid/")),
                 qPrintable(sent.value("message").toString()));
        QCOMPARE(sent.value("departmentId").toString(), QStringLiteral("12"));
        QCOMPARE(sent.value("cashPointId").toString(), QStringLiteral("3"));
        QVERIFY(!sent.contains("orderId"));
        QCOMPARE(backOfficeBody("/Sms/ValidatePhoneNumber").value("phoneNumber").toString(),
                 QStringLiteral("+4791234567"));
    }

    // The session's states as the customer moves on: a state past the known ones keeps the wait asking, one
    // beyond a byte fails the reply, and the page is closed before the error is told.
    void sessionStates_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("lastStatus");
        QTest::newRow("the customer goes back, then pays")
            << QList<int>{1, 4} << true << "Kunden har fullført betaling";
        QTest::newRow("9 keeps asking") << QList<int>{9, 9, 4} << true << "Kunden har fullført betaling";
        QTest::newRow("cancelled") << QList<int>{5} << false << "Kansellert";
        QTest::newRow("error") << QList<int>{0, 8} << false << "Kunden opplevde en feil ved betaling";
        // 260 is 256 + 4, so cut down to a byte it would read as 4, the state that counts as paid.
        // The reply must fail instead, and the last status shown remains the one for state 0.
        QTest::newRow("260 fails the reply") << QList<int>{0, 260} << false << "Venter på kunde";
    }
    void sessionStates()
    {
        QFETCH(QList<int>, states);
        QFETCH(bool, paid);
        QFETCH(QString, lastStatus);
        peer_->withPlay([&](PaymentServicePlay& play) { play.klarna.sessionStates = states; });
        const QString failure = failureOfPurchase();
        QCOMPARE(failure.isEmpty(), paid);
        QCOMPARE(dialog_->statuses.last(), lastStatus);
        if (states.contains(9))
            QVERIFY(dialog_->statuses.contains(QStringLiteral("Venter på oppdatert betalingsstatus")));
        QCOMPARE(targets("klarna/v3/capture").size(), paid ? 1 : 0);
        // This case is asked for first because it is unpaid as well but has an error text of its
        // own.
        if (states.contains(260)) {
            QCOMPARE(failure,
                     QStringLiteral("En feil oppstod i Klarna GetSession (Svaret fra api service kan ikke leses)"));
            QCOMPARE(targets("klarnahostedpaymentpage/v1/disablesession").size(), 1);
        } else if (!paid) {
            QCOMPARE(failure, QStringLiteral("Klarna-betaling ble ikke utført"));
        }
    }

    void operatorCancelsWhileWaiting()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.klarna.sessionStates = {0}; });
        // The cancel falls while the second status is shown, when the wait for the customer has
        // already begun. The session must then be closed and nothing captured.
        dialog_->cancelAtStatus = 2;
        QCOMPARE(failureOfPurchase(), QStringLiteral("Klarna-betaling ble ikke utført"));
        QVERIFY(dialog_->statuses.contains(QStringLiteral("Disabled by user")));
        QCOMPARE(dialog_->statuses.last(), QStringLiteral("Deaktivert av butikkselgeren"));
        QCOMPARE(dialog_->outcome, 0);
        QVERIFY(!targets("klarnahostedpaymentpage/v1/disablesession").isEmpty());
        QVERIFY(targets("klarna/v3/capture").isEmpty());
    }

    // A capture not confirmed by its reply is judged by the order's captured amount: recorded once when
    // captured; not captured, the order cancelled and the call's error told with the status (0 without one).
    void captureNotConfirmed_data()
    {
        // Whether the service carries out the capture, independent of what its reply says.
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QByteArray>("body"); // the reply told; empty: the connection dropped
        QTest::addColumn<QString>("failure");
        const QByteArray gatewayTimeout = R"({"statusCode":504,"error":"Gateway Timeout"})";
        QTest::newRow("dropped after capturing") << true << QByteArray() << QString();
        QTest::newRow("504 after capturing") << true << gatewayTimeout << QString();
        QTest::newRow("dropped before capturing")
            << false << QByteArray() << QStringLiteral("En feil oppstod i Klarna CapturePayment (0)");
        QTest::newRow("504 without capturing")
            << false << gatewayTimeout << QStringLiteral("En feil oppstod i Klarna CapturePayment (504)");
        QTest::newRow("400 without capturing")
            << false << QByteArray(R"({"statusCode":400,"error":"Avvist"})")
            << QStringLiteral("En feil oppstod i Klarna CapturePayment (400)");
    }
    // In "504 after capturing" the service captures 49900 but answers with an error; the order is
    // then read once, shows the money as captured, and the sale ends without an exception. Where
    // nothing was captured the order must end up cancelled. The single capture request in each row
    // shows that the call is not repeated, which could take the money twice.
    void captureNotConfirmed()
    {
        QFETCH(bool, moved);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        Behaviour told;
        told.route = QStringLiteral("klarna/v3/capture");
        told.play = moved;
        told.body = body;
        if (body.isEmpty())
            told.action = Action::Drop;
        peer_->tell(told);
        QCOMPARE(failureOfPurchase(), failure);
        QCOMPARE(targets("klarna/v3/capture").size(), 1);
        QCOMPARE(targets("klarna/v3/getorder").size(), 1);
        peer_->withPlay([moved](PaymentServicePlay& play) {
            QCOMPARE(play.klarna.orders.value(KlarnaOrderId).captured, moved ? 49900 : 0);
            QCOMPARE(play.klarna.orders.value(KlarnaOrderId).cancelled, !moved);
        });
    }

    // With both replies lost nothing tells whether the money moved. The order must not be
    // cancelled then, since a captured payment may stand behind it, and the error names the order
    // so that it can be looked up.
    void captureStateUnknownWithoutTheOrdersDetails()
    {
        Behaviour lost;
        lost.route = QStringLiteral("klarna/v3/capture");
        lost.action = Action::Drop;
        peer_->tell(lost);
        Behaviour silent;
        silent.route = QStringLiteral("klarna/v3/getorder");
        silent.action = Action::Drop;
        peer_->tell(silent);
        QCOMPARE(failureOfPurchase(), QStringLiteral("Betalingens status er ukjent (ordre %1). Kontroller "
                                                     "betalingen hos kunden før den tas på nytt.")
                                          .arg(KlarnaOrderId));
        QVERIFY(targets("klarna/v3/cancelorder").isEmpty());
    }

    // Without an order there is nothing to pay for, so no payment page session may be opened.
    void createOrderRefused()
    {
        Behaviour refused;
        refused.route = QStringLiteral("klarna/v3/createorder");
        refused.play = false;
        refused.body = R"({"statusCode":400,"error":"Ugyldig ordre"})";
        peer_->tell(refused);
        QCOMPARE(failureOfPurchase(), QStringLiteral("En feil oppstod i Klarna CreateOrder (400)"));
        QVERIFY(targets("klarnahostedpaymentpage/v1/createsession").isEmpty());
    }

    // Backing out of the phone dialog gives an empty order id and no exception, whereas backing
    // out of a refund throws, as refundDialogCancelled shows.
    void phoneDialogCancelledSendsNothing()
    {
        dialog_->pressOk = false;
        QCOMPARE(purchase(), QString());
        QVERIFY(peer_->requests().isEmpty());
    }

    // A refund comes in as a negative amount, -499.00, and goes out as the positive 49900. No
    // order id is offered, so the typed one is used in the request and returned as the result.
    void refundByTheTypedOrderId()
    {
        peer_->withPlay(
            [](PaymentServicePlay& play) { play.klarna.addCapturedOrder(QStringLiteral("ab-12"), 49900); });
        dialog_->typed = QStringLiteral("ab-12");
        QCOMPARE(klarna_->Refund(QString(), Money::fromDecimal(-49900, 2),
                                 QStringLiteral("Refundering ved Butikk")),
                 QStringLiteral("ab-12"));
        QCOMPARE(
            targets("klarna/v3/refund"),
            QStringList{"klarna/v3/refund?orderId=ab-12&amount=49900&transactionText=Refundering+ved+Butikk&"
                        "internalReference=&"});
        peer_->withPlay(
            [](PaymentServicePlay& play) { QCOMPARE(play.klarna.orders.value("ab-12").refunded, 49900); });
    }

    void refundNotConfirmed_data()
    {
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QByteArray>("body"); // the reply told; empty: the connection dropped
        QTest::addColumn<QString>("failure");
        const QByteArray failed = R"({"statusCode":500,"error":"x"})";
        QTest::newRow("dropped after refunding") << true << QByteArray() << QString();
        QTest::newRow("500 after refunding") << true << failed << QString();
        QTest::newRow("dropped before refunding")
            << false << QByteArray() << QStringLiteral("En feil oppstod i Klarna RefundPayment (0)");
        QTest::newRow("500 without refunding")
            << false << failed << QStringLiteral("En feil oppstod i Klarna RefundPayment (500)");
    }
    // Refunds 100.00 of an order captured for 499.00, so a refund that was carried out shows as
    // 10000 at the service. Nothing is typed, so the offered ab-12 stands. A refund that went
    // through despite a lost or failed reply must return the order id as usual, and the request is
    // sent only once.
    void refundNotConfirmed()
    {
        QFETCH(bool, moved);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        peer_->withPlay(
            [](PaymentServicePlay& play) { play.klarna.addCapturedOrder(QStringLiteral("ab-12"), 49900); });
        Behaviour told;
        told.route = QStringLiteral("klarna/v3/refund");
        told.play = moved;
        told.body = body;
        if (body.isEmpty())
            told.action = Action::Drop;
        peer_->tell(told);
        QString seen;
        try {
            QCOMPARE(klarna_->Refund(QStringLiteral("ab-12"), Money::fromUnits(-100), QString()),
                     QStringLiteral("ab-12"));
        } catch (const Exception& e) {
            seen = e.message();
        }
        QCOMPARE(seen, failure);
        QCOMPARE(targets("klarna/v3/refund").size(), 1);
        peer_->withPlay([moved](PaymentServicePlay& play) {
            QCOMPARE(play.klarna.orders.value(QStringLiteral("ab-12")).refunded, moved ? 10000 : 0);
        });
    }

    void refundDialogCancelled()
    {
        dialog_->pressOk = false;
        try {
            klarna_->Refund(QStringLiteral("ab-12"), Money::fromUnits(-100), QString());
            QFAIL("refunded");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Avbrutt av operatør"));
        }
        QVERIFY(peer_->requests().isEmpty());
    }

private:
    QString purchase()
    {
        auto order = paymentservice::TapiKlarnaCreateOrderDTO::Create();
        order->Order_id = QStringLiteral("00012030004567");
        order->Order_amount = 49900;
        return klarna_->Purchase(QStringLiteral("91234567"), QStringLiteral("00012030004567"), order,
                                 QStringLiteral("Kjøp ved Butikk"));
    }
    // An empty text means only that no exception came. purchase() also returns normally when the
    // phone dialog is cancelled, so an empty text alone does not prove a payment.
    QString failureOfPurchase()
    {
        try {
            purchase();
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    }
    QStringList targets(const QString& route) const { return MobilePaymentTargets(*peer_, route); }
    // Gives the body of the first request with exactly this path, or an empty object when there is
    // none. A check that a key is absent would pass on that empty object, so it needs another
    // check that finds a value in the same body.
    QJsonObject backOfficeBody(const QString& path)
    {
        for (const QJsonValue& request : backOffice_.requests())
            if (request.toObject().value("path").toString() == path)
                return QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return {};
    }

    // Members are destroyed in reverse order, so klarna_ stays last: it then goes before the SMS
    // sender, the dialog and the peer it was made with.
    BackOfficePeer backOffice_;
    std::unique_ptr<PaymentServicePeer> peer_;
    std::unique_ptr<ScriptedKlarnaDialog> dialog_;
    std::unique_ptr<TLumoraSMS> sms_;
    std::unique_ptr<TKlarnaV3> klarna_;
};

LUMORA_TEST_MAIN(TestKlarnaV3)
#include "tst_klarnav3.moc"
