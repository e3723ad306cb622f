#include "fiscal/SigningKey.h"
#include "payment/BetalingWindow.h"
#include "payment/MobilePaymentDlg.h"
#include "peers/paymentservice/PaymentServicePeer.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The Vipps and Swish dialogs as the program makes them, over no window.
TenderWindows mobileWindows()
{
    TenderWindows windows;
    windows.mobilePayment = [](const MobilePaymentDialogModel::Provider& provider) {
        return std::unique_ptr<IMobilePaymentDialog>(std::make_unique<TfrmMobilePaymentDlg>(
            provider, QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr));
    };
    return windows;
}

// The payment screen: the tender pressed on the amount it offers, the customer's phone typed in its dialog
// with OK, then "Fullfør salg" once the tender is through.
void payByPhoneThenComplete(int Bf_Id, const QString& phone)
{
    whenModal<TfrmBetalingWindow>([Bf_Id, phone](TfrmBetalingWindow* window) {
        whenModal<TfrmMobilePaymentDlg>([phone](TfrmMobilePaymentDlg* dialog) {
            dialog->mePhoneNumber->setText(phone);
            QVERIFY(dialog->OKBtn->isEnabled());
            QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        });
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnTender%1").arg(Bf_Id)),
                          Qt::LeftButton);
        auto* complete = window->findChild<QPushButton*>(QStringLiteral("btnComplete"));
        QVERIFY(complete->isEnabled());
        QTest::mouseClick(complete, Qt::LeftButton);
    });
}

// Department 12, till 3 and the receipt, padded.
QString orderNumberOf(qint64 Or_Id)
{
    return QStringLiteral("0001203") + QString::number(Or_Id).rightJustified(7, QLatin1Char('0'));
}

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
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<PaymentServicePeer> peer_;

    db::Connection& connection() { return database_->connection(); }
    qint64 lastReceipt()
    {
        return connection().query("SELECT MAX(OR_ID) FROM ORDRE").value(0, 0).toLongLong();
    }
    // The product sold and paid with the tender, the phone typed; false when the sale did not get through.
    bool sell(SaleWindowRig& till, const QString& product, Money total, int Bf_Id, const QString& phone)
    {
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        if (!till.window->open())
            return false;
        till.type(product);
        if (!QTest::qWaitFor([&till, total] { return till.total() == total; }))
            return false;
        payByPhoneThenComplete(Bf_Id, phone);
        till.action("actiPayment")->trigger();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7401', 'Genser', 125.50, 125.50, 25), ('7402', 'Lue', 120, 120, 25)");
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 19, QStringLiteral("Vipps"));
        activateTender(c, 22, QStringLiteral("Swish"));
        c.exec("UPDATE BETALINGFORM SET BF_VU_ID = 'SEK' WHERE BF_ID = 22");
    }
    void init()
    {
        peer_ = std::make_unique<PaymentServicePeer>();
        QVERIFY(peer_->start(QStringLiteral("till"), QStringLiteral("secret")));
    }
    void cleanupTestCase() { database_.reset(); }

    void aVippsSaleIsCapturedAndSavedWithItsReference()
    {
        peer_->withPlay([](PaymentServicePlay& play) { play.vippsReserveAfterPolls = 3; });
        SaleWindowRig till(connection(), database_->folder(), iniFor(*peer_), {}, {}, nullptr,
                           mobileWindows());
        QVERIFY(
            sell(till, QStringLiteral("7401"), Money::fromDecimal(12550, 2), 19, QStringLiteral("91234567")));
        QCOMPARE(till.prompter.problems(), QString());

        const qint64 orId = lastReceipt();
        const QString orderId =
            orderNumberOf(orId) + till.clock.now().time().toString(QStringLiteral("HHmmss"));
        PaymentServicePlay::VippsOrder order;
        peer_->withPlay([&](PaymentServicePlay& play) { order = play.vipps.value(orderId); });
        QCOMPARE(order.captured, 12550);
        QCOMPARE(order.polls, 3);
        QVERIFY(!order.transactionId.isEmpty());
        const db::Rows rows = connection().query(
            "SELECT BT_BELOP, VIB_REFERANSE, VIB_ORDRENUMMER FROM BETALING JOIN VIPPSBETALING ON VIB_BT_ID = "
            "BT_ID WHERE BT_OR_ID = ? AND BT_BF_ID = 19",
            {orId});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(Money::fromSqlValue(rows.value(0, "BT_BELOP")), Money::fromDecimal(12550, 2));
        QCOMPARE(rows.value(0, "VIB_REFERANSE").toString().trimmed(), order.transactionId);
        QCOMPARE(rows.value(0, "VIB_ORDRENUMMER").toString().trimmed(), orderId);
        QVERIFY(!till.printed.isEmpty());
        QVERIFY2(till.printed.first().contains(order.transactionId), qPrintable(till.printed.first()));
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
        const QString orderId = orderNumberOf(orId);
        PaymentServicePlay::SwishPayment payment;
        peer_->withPlay([&](PaymentServicePlay& play) {
            for (const PaymentServicePlay::SwishPayment& candidate : play.swish)
                if (candidate.localOrderId == orderId)
                    payment = candidate;
        });
        QVERIFY(payment.paid);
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

LUMORA_TEST_MAIN(TestDbWindowMobileTenders)
#include "tst_db_windowmobiletenders.moc"
