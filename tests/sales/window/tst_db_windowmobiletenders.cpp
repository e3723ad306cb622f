/*
 * Takes sales through the payment window with tender 19 (Vipps) or 22 (Swish) while a local peer
 * plays the payment service. A test first scripts the peer, then builds a rig whose ini points at
 * it and calls sell, which registers the operator's steps in the modal windows before it triggers
 * the payment. Afterwards the test holds the saved rows against what the peer recorded, and for a
 * paid sale also the printed receipt. The database lasts for the whole run but the peer is new for
 * each test row, so a sale is found by the highest receipt id and the order number built from it.
 */
#include "fiscal/SigningKey.h"
#include "payment/BetalingWindow.h"
#include "payment/MobilePaymentDlg.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "sales/window/WidgetTenderWindows.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The Vipps and Swish dialogs as the program makes them.
TenderWindows mobileWindows()
{
    TenderWindows windows;
    // The locale is fixed here instead of being taken from the machine that runs the test.
    windows.mobilePayment = WidgetTenderWindows::MobilePaymentDialogs(
        QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr);
    return windows;
}

// Looks the button up by object name at any depth below the window. The name must exist, since a
// null result is not handled here.
void press(TfrmBetalingWindow* window, const QString& button)
{
    QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
}

// "Avbryt" pressed once the dialog waits for the service.
void cancelWhenWaiting()
{
    // On the heap without a parent, because this function returns long before the dialog opens.
    // The timer ends itself in its own handler once the cancel has registered.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TfrmMobilePaymentDlg*>(widget);
            // A visible status label is the sign that the dialog has moved on from asking for the
            // phone number to waiting.
            if (dialog && dialog->isVisible() && dialog->lblStatus->isVisible()) {
                QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
                // Pressed while another window was modal, it did not reach the dialog: again.
                if (dialog->CancelRequested()) {
                    poll->stop();
                    // Deleted later and not at once, as this code runs inside the timer's own
                    // timeout signal.
                    poll->deleteLater();
                }
                return;
            }
        }
    });
    // Ticks are delivered by whichever event loop is running, so the polling goes on inside the
    // modal dialogs too.
    poll->start(20);
}

// The payment screen: the tender pressed on the amount it offers, the customer's phone typed in its dialog
// with OK; once the tender is through, or after it failed then cash, "Fullfør salg". Whether each dialog
// stood over the payment screen goes to overPaymentScreen.
void payByPhoneThenComplete(int Bf_Id, const QString& phone, bool cashAfter, bool& overPaymentScreen)
{
    // Starts as false, so a phone dialog that never opens makes the sale count as failed. The flag
    // is written through a reference, so the caller's variable has to live until the payment is
    // over.
    overPaymentScreen = false;
    whenModal<TfrmBetalingWindow>([Bf_Id, phone, cashAfter, &overPaymentScreen](TfrmBetalingWindow* window) {
        // Registered before the tender is pressed, because the press opens the dialog and the
        // lines after it count on the dialog being finished. A QVERIFY in here records a failure
        // but leaves just this lambda, not the test.
        whenModal<TfrmMobilePaymentDlg>([phone, window, &overPaymentScreen](TfrmMobilePaymentDlg* dialog) {
            overPaymentScreen = dialog->parentWidget() == window;
            dialog->mePhoneNumber->setText(phone);
            QVERIFY(dialog->OKBtn->isEnabled());
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        // The tender id is part of the button's object name: 19 gives btnTender19.
        press(window, QStringLiteral("btnTender%1").arg(Bf_Id));
        // Tender 1 is cash, activated as "Kontant" in initTestCase. It takes over the amount the
        // failed tender left open.
        if (cashAfter)
            press(window, QStringLiteral("btnTender1"));
        auto* complete = window->findChild<QPushButton*>(QStringLiteral("btnComplete"));
        // A click on a disabled button does nothing, so the state is asserted first to make the
        // failure show here.
        QVERIFY(complete->isEnabled());
        QTest::mouseClick(complete, Qt::LeftButton);
    });
}

// Department 12, till 3 and the receipt, padded.
QString orderNumberOf(qint64 Or_Id)
{
    // Receipt 42 gives 00012030000042: seven fixed digits and seven for the id. Padding does not
    // shorten, so an id above 9999999 would make the number longer.
    return QStringLiteral("0001203") + QString::number(Or_Id).rightJustified(7, QLatin1Char('0'));
}

// Both sections point at the same peer, which answers for the two services. The user name and
// password must equal those init starts the peer with.
QByteArray iniFor(const PaymentServicePeer& peer)
{
    QByteArray ini = "[General]\r\n";
    for (const char* section : {"Vipps", "Swish"})
        ini += "[" + QByteArray(section) + "]\r\nURL=" + peer.baseUrl().toUtf8() +
               "\r\nUsername=till\r\nPassword=secret\r\n";
    return ini;
}

} // namespace

// A sale paid with Vipps or Swish at the payment screen's window, against the stand-in payment service: the
// payment row, its Vipps or Swish row and the receipt carry what the service answered.
class TestDbWindowMobileTenders : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class, so receipts from earlier rows are still there when a later
    // row runs.
    std::unique_ptr<TestDatabase> database_;
    // Replaced in init, so scripted behaviour and recorded requests do not carry over from one row
    // to the next.
    std::unique_ptr<PaymentServicePeer> peer_;

    db::Connection& connection() { return database_->connection(); }
    qint64 lastReceipt()
    {
        // Gives the sale just made only if it is read before another receipt is saved, which is
        // why the tests ask right after sell.
        return connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toLongLong();
    }
    // The product sold and paid with the tender, the phone typed, or with cash after the tender failed;
    // false when the sale did not get through or a dialog stood elsewhere than over the payment screen.
    bool sell(SaleWindowRig& till, const QString& product, Money total, int Bf_Id, const QString& phone,
              bool cashAfter = false)
    {
        // Makes the rig show the real payment window over the sale's payment rules. It has to be
        // in place before the payment action is triggered.
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        if (!till.window->open())
            return false;
        till.type(product);
        // The payment must not start before the product is on the receipt, so the expected total
        // is waited for, up to the hang limit.
        if (!QTest::qWaitFor([&till, total] { return till.total() == total; }, HangGuardMs))
            return false;
        bool overPaymentScreen = false;
        // Comes before the trigger: the steps must already be waiting when the payment window
        // opens, as the trigger returns once the payment is done.
        payByPhoneThenComplete(Bf_Id, phone, cashAfter, overPaymentScreen);
        till.action("actiPayment")->trigger();
        // Tells where the dialog stood, not whether the money was booked. The tests check the
        // booking from the database.
        return overPaymentScreen;
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The key file goes to the path that saveSettings hands back for this database's folder,
        // before the first sale is made.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7401', 'Genser', 125.50, 125.50, 25), ('7402', 'Lue', 120, 120, 25)");
        // The ids tie the tests together: they name the buttons in the payment window and select
        // the BETALING rows afterwards.
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 19, QStringLiteral("Vipps"));
        activateTender(c, 22, QStringLiteral("Swish"));
        // The Swish test later expects currency=SEK in the create request.
        c.exec("UPDATE BETALINGFORM SET BF_VU_ID = 'SEK' WHERE BF_ID = 22");
    }
    void init()
    {
        // Qt calls init before each data row as well as each plain test, so every row gets its own
        // peer and address.
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
    }
    void cleanupTestCase() { database_.reset(); }

    // A capture whose reply is lost after the money moved is settled by asking for the order's details.
    void aVippsSaleIsCapturedAndSavedWithItsReference_data()
    {
        QTest::addColumn<bool>("captureReplyLost");
        QTest::addColumn<int>("polls");
        // The reservation comes at the third poll, hence 3. With the capture reply lost, one more
        // details request settles the outcome, hence 4.
        QTest::newRow("answered") << false << 3;
        QTest::newRow("capture reply lost") << true << 4;
    }
    void aVippsSaleIsCapturedAndSavedWithItsReference()
    {
        QFETCH(bool, captureReplyLost);
        QFETCH(int, polls);
        peer_->withPlay([](PaymentServicePlay& play) { play.vippsReserveAfterPolls = 3; });
        if (captureReplyLost) {
            PaymentServicePeer::Behaviour lost;
            lost.route = QStringLiteral("vipps/v2/capturepayment");
            // The peer still carries out the capture and then drops the connection, so the money
            // has moved although the till got no answer.
            lost.action = PaymentServicePeer::Action::Drop;
            peer_->tell(lost);
        }
        // Built after init has started the peer, because the ini text contains the peer's address.
        SaleWindowRig till(connection(), database_->folder(), iniFor(*peer_), {}, {}, nullptr,
                           mobileWindows());
        QVERIFY(
            sell(till, QStringLiteral("7401"), Money::fromDecimal(12550, 2), 19, QStringLiteral("91234567")));
        QCOMPARE(till.prompter.problems(), QString());

        const qint64 orId = lastReceipt();
        // Vipps order ids carry the time after the order number: receipt 42 at 14:05:09 becomes
        // 00012030000042140509. This works because the rig's clock still shows the time the sale
        // was made.
        const QString orderId =
            orderNumberOf(orId) + till.clock.now().time().toString(QStringLiteral("HHmmss"));
        PaymentServicePlay::VippsOrder order;
        // Copied out so the checks below work on a snapshot. An unknown id yields a default order,
        // whose empty transaction id fails the test.
        peer_->withPlay([&](PaymentServicePlay& play) { order = play.vipps.value(orderId); });
        // The service counts in hundredths: 125.50 kroner is 12550.
        QCOMPARE(order.captured, 12550);
        QCOMPARE(order.polls, polls);
        QVERIFY(!order.transactionId.isEmpty());
        // The inner join needs both the payment row and its Vipps row, so a payment saved without
        // its reference gives no result.
        const db::Rows rows = connection().query(
            "SELECT BT_BELOP, VIB_REFERANSE, VIB_ORDRENUMMER FROM BETALING JOIN VIPPSBETALING ON VIB_BT_ID = "
            "BT_ID WHERE BT_OR_ID = ? AND BT_BF_ID = 19",
            {orId});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), Money::fromDecimal(12550, 2));
        // Trimmed so that blanks padding the column do not count as a difference.
        QCOMPARE(rows.value(0, "VIB_REFERANSE").toString().trimmed(), order.transactionId);
        QCOMPARE(rows.value(0, "VIB_ORDRENUMMER").toString().trimmed(), orderId);
        QVERIFY(!till.printed.isEmpty());
        QVERIFY2(till.printed.first().contains(order.transactionId), qPrintable(till.printed.first()));
        // Cuts the request after its first parameter, the phone number. With no request at all
        // value(0) is an empty string, so the comparison fails without reading past the list.
        QCOMPARE(targetsOf("vipps/v2/initiatepayment").value(0).section('&', 0, 0),
                 QStringLiteral("vipps/v2/initiatepayment?phoneNumber=91234567"));
    }

    void aSwishSaleIsPaidAndSavedWithItsPaymentReference()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.swishPaidAfterPolls = 2; });
        SaleWindowRig till(connection(), database_->folder(), iniFor(*peer_), {}, {}, nullptr,
                           mobileWindows());
        QVERIFY(sell(till, QStringLiteral("7402"), Money::fromUnits(120), 22, QStringLiteral("0701234567")));
        QCOMPARE(till.prompter.problems(), QString());

        const qint64 orId = lastReceipt();
        // Unlike Vipps, the Swish order id is the bare order number without the time.
        const QString orderId = orderNumberOf(orId);
        PaymentServicePlay::SwishPayment payment;
        peer_->withPlay([&](PaymentServicePlay& play) {
            // Payments are searched by the till's own order number. If none matches, payment stays
            // default and the empty reference fails below.
            for (const PaymentServicePlay::SwishPayment& candidate : play.swish)
                if (candidate.localOrderId == orderId)
                    payment = candidate;
        });
        QVERIFY(payment.paid);
        // The number typed as 0701234567 goes out in international form: the leading 0 gives way
        // to 46.
        QCOMPARE(payment.phoneNumber, QStringLiteral("46701234567"));
        QVERIFY(!payment.paymentReference.isEmpty());
        const db::Rows rows = connection().query(
            "SELECT BT_BELOP, SWB_BETALINGSREFERANSE, SWB_ORDRENUMMER FROM BETALING JOIN SWISHBETALING ON "
            "SWB_BT_ID = BT_ID WHERE BT_OR_ID = ? AND BT_BF_ID = 22",
            {orId});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), Money::fromUnits(120));
        QCOMPARE(rows.value(0, "SWB_BETALINGSREFERANSE").toString().trimmed(), payment.paymentReference);
        QCOMPARE(rows.value(0, "SWB_ORDRENUMMER").toString().trimmed(), orderId);
        QVERIFY(!till.printed.isEmpty());
        QVERIFY2(till.printed.first().contains(payment.paymentReference), qPrintable(till.printed.first()));
        QVERIFY2(targetsOf("swish/createpayment").value(0).contains(QStringLiteral("currency=SEK")),
                 qPrintable(targetsOf("swish/createpayment").value(0)));
    }

    // A step that ends without the money moved leaves no payment of the tender, no reservation live, and the
    // sale payable with cash.
    void aFailedStepLeavesTheSalePayable_data()
    {
        QTest::addColumn<int>("Bf_Id");
        QTest::addColumn<int>("declineAtPoll");
        QTest::addColumn<bool>("operatorCancels");
        QTest::addColumn<QString>("route");   // answered otherwise than the play would
        QTest::addColumn<QByteArray>("body"); // that route's reply; empty: dropped after the play
        QTest::addColumn<QString>("problem"); // %1: the order number
        QTest::addColumn<QString>("cancel");  // the cancel the service was sent, if one
        // The two services word an error differently, Vipps as a list of objects and Swish as
        // plain text. Both carry x, which must turn up in the parentheses of the message.
        const QByteArray vippsFailed = R"({"statusCode":500,"error":[{"errorMessage":"x"}]})";
        const QByteArray swishFailed = R"({"statusCode":500,"error":"x"})";
        // The customer declines at the second poll. The service has then ended the payment itself,
        // so no cancel request is expected, unlike in the rows where the till gives up.
        QTest::newRow("Vipps, the customer declines")
            << 19 << 2 << false << QString() << QByteArray() << "Kjøp avbrutt av kunde" << QString();
        QTest::newRow("Vipps, Avbryt while waiting")
            << 19 << 0 << true << QString() << QByteArray() << "Avbrutt av operatør"
            << "vipps/v2/cancelpayment";
        QTest::newRow("Vipps, error in the reservation loop")
            << 19 << 0 << false << "vipps/v2/detailspayment" << vippsFailed
            << "En feil oppstod i Vipps BeginDetailsPayment (x)"
            << "vipps/v2/cancelpayment";
        QTest::newRow("Swish, the customer declines")
            << 22 << 2 << false << QString() << QByteArray() << "Kjøp ikke godkjent" << QString();
        QTest::newRow("Swish, Avbryt while polling")
            << 22 << 0 << true << QString() << QByteArray() << "Kjøp avbrutt"
            << "swish/cancelpayment";
        QTest::newRow("Swish, error in the polling loop")
            << 22 << 0 << false << "swish/detailspayment" << swishFailed
            << "En feil oppstod i Swish BeginDetailsPayment (x)"
            << "swish/cancelpayment";
        // The peer may have created the payment, but the till never learns of it. The clerk is
        // told the status is unknown, with the order number to look for, and no cancel is sent.
        QTest::newRow("Swish, create-payment reply lost")
            << 22 << 0 << false << "swish/createpayment" << QByteArray()
            << "Betalingens status er ukjent (ordre %1). Kontroller betalingen hos kunden før den tas på "
               "nytt."
            << QString();
    }
    void aFailedStepLeavesTheSalePayable()
    {
        QFETCH(int, Bf_Id);
        QFETCH(int, declineAtPoll);
        QFETCH(bool, operatorCancels);
        QFETCH(QString, route);
        QFETCH(QByteArray, body);
        QFETCH(QString, problem);
        QFETCH(QString, cancel);
        peer_->withPlay([declineAtPoll](PaymentServicePlay& play) {
            // With approval and decline both at 0 the payment stays undecided, which the cancel
            // and error rows need in order to be caught waiting.
            play.vippsReserveAfterPolls = 0;
            play.swishPaidAfterPolls = 0;
            play.vippsDeclineAtPoll = declineAtPoll;
            play.swishDeclineAtPoll = declineAtPoll;
        });
        if (!route.isEmpty()) {
            PaymentServicePeer::Behaviour told;
            told.route = route;
            told.body = body;
            // An empty body selects the drop, so a row cannot ask for an empty reply.
            if (body.isEmpty())
                told.action = PaymentServicePeer::Action::Drop;
            peer_->tell(told);
        }
        // Started before the sale, because sell does not return until the payment is over.
        if (operatorCancels)
            cancelWhenWaiting();
        SaleWindowRig till(connection(), database_->folder(), iniFor(*peer_), {}, {}, nullptr,
                           mobileWindows());
        const bool swish = Bf_Id == 22;
        QVERIFY(sell(till, QStringLiteral("7402"), Money::fromUnits(120), Bf_Id,
                     swish ? QStringLiteral("0701234567") : QStringLiteral("91234567"), true));

        const qint64 orId = lastReceipt();
        // The number is filled in only where the text has a place for it, as QString::arg warns
        // when there is no marker.
        const QString told =
            problem.contains(QLatin1String("%1")) ? problem.arg(orderNumberOf(orId)) : problem;
        // Exact equality: the expected message must come once, with nothing before or after it.
        QCOMPARE(till.prompter.seen(), QStringList{told});
        // Rows with amount 0 are passed over, so what remains is the money that counts: one cash
        // row covering the full 120.
        const db::Rows rows = connection().query(
            "SELECT BT_BF_ID, BT_BELOP FROM BETALING WHERE BT_OR_ID = ? AND BT_BELOP <> 0", {orId});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "BT_BF_ID").toInt(), 1);
        QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), Money::fromUnits(120));
        // For rows without a cancel the route is empty, and no request target starts with a bare
        // question mark, so the count is 0.
        QCOMPARE(targetsOf(cancel).size(), cancel.isEmpty() ? 0 : 1);
        peer_->withPlay([](PaymentServicePlay& play) {
            for (const PaymentServicePlay::VippsOrder& order : std::as_const(play.vipps))
                QVERIFY(order.captured == 0 && (!order.reserved || order.cancelled));
            for (const PaymentServicePlay::SwishPayment& payment : std::as_const(play.swish))
                QVERIFY(!payment.paid);
        });
    }

private:
    QStringList targetsOf(const QString& route) const
    {
        QStringList found;
        for (const PaymentServicePeer::Request& request : peer_->requests())
            if (request.target.startsWith(route + QLatin1Char('?')))
                found << request.target;
        return found;
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
LUMORA_TEST_MAIN(TestDbWindowMobileTenders)
#include "tst_db_windowmobiletenders.moc"
