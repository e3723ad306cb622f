#include "fiscal/SigningKey.h"
#include "frame/ui/TastaturFull.h"
#include "payment/BetalingWindow.h"
#include "payment/OppgiBetalingInfo.h"
#include "payment/UtbetalingDlg.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"
#include "TenderRows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The payment screen: the tender pressed on the amount it offers, then "Fullfør salg".
void pressTenderThenComplete(int Bf_Id)
{
    whenModal<TfrmBetalingWindow>([Bf_Id](TfrmBetalingWindow* window) {
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnTender%1").arg(Bf_Id)),
                          Qt::LeftButton);
        auto* complete = window->findChild<QPushButton*>(QStringLiteral("btnComplete"));
        QVERIFY(complete->isEnabled());
        QTest::mouseClick(complete, Qt::LeftButton);
    });
}

// The real dialogs of the payout and payment-information tenders, with the prompter the test checks.
struct TenderDialogs
{
    ScriptedPrompter prompter;
    SeededKeyboardLayouts layouts;
    PaymentInfoDialogWindow info;
    PayoutDialogWindow payout;

    explicit TenderDialogs(db::Connection& connection)
        : info(prompter, QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr)
        , payout(connection, prompter, QLocale(QLocale::NorwegianBokmal, QLocale::Norway), nullptr)
    {
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
    }
    ~TenderDialogs() { TfraTastaturFull::setDefaultServices(nullptr, nullptr); }
    TenderWindows windows()
    {
        TenderWindows windows;
        windows.paymentInfo = &info;
        windows.payout = &payout;
        return windows;
    }
};

} // namespace

// The payout to an account and the payment information are asked in their own dialogs from their tenders,
// and what the clerk enters is saved with the receipt.
class TestDbWindowPaymentDialogs : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    db::Rows lastPayments(const char* columns)
    {
        return connection().query(QStringLiteral("SELECT %1 FROM BETALING WHERE BT_OR_ID = "
                                                 "(SELECT MAX(OR_ID) FROM ORDRE) ORDER BY BT_ID")
                                      .arg(QString::fromLatin1(columns)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        db::Connection& c = connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7301', 'Jakke', 120, 120, 25)");
        activateTender(c, 1, QStringLiteral("Kontant"));
        activateTender(c, 13, QStringLiteral("Utbetaling til konto"));
        activateTender(c, 40, QStringLiteral("Sentergavekort"));
        c.exec("UPDATE BETALINGFORM SET BF_OPPGI_INFO1 = 1 WHERE BF_ID = 40");
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 0 WHERE BF_ID = 100");
    }
    void cleanupTestCase() { database_.reset(); }

    void aReturnIsPaidOutToTheAccountGiven()
    {
        TenderDialogs dialogs(connection());
        SaleWindowRig till(connection(), database_->folder(),
                           "[General]\r\nEnableAutomaticReimbursement=1\r\n", {}, {}, nullptr,
                           dialogs.windows());
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        QVERIFY(till.window->open());
        till.screen().returnDown = true;
        till.type(QStringLiteral("7301"));
        QTRY_COMPARE(till.total(), Money::fromUnits(-120));
        bool asked = false;
        whenModal<TfrmUtbetalingDlg>([&asked](TfrmUtbetalingDlg* dialog) {
            asked = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Utbetaling (beløp -120,00)"));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("edNavn")), QStringLiteral("Kari"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edKonto1"))->setText(QStringLiteral("8601"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edKonto2"))->setText(QStringLiteral("11"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edKonto3"))->setText(QStringLiteral("17947"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edTelefon"))->setText(QStringLiteral("99887766"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        pressTenderThenComplete(13);
        till.action("actiPayment")->trigger();
        QVERIFY(asked);
        const db::Rows payouts = connection().query("SELECT UB_NAVN, UB_KONTO, UB_TELEFON, BT_BELOP FROM "
                                                    "UTBETALING JOIN BETALING ON BT_ID = UB_BT_ID "
                                                    "WHERE BT_OR_ID = (SELECT MAX(OR_ID) FROM ORDRE)");
        QCOMPARE(payouts.size(), 1);
        QCOMPARE(payouts.value(0, "UB_NAVN").toString().trimmed(), QStringLiteral("Kari"));
        QCOMPARE(payouts.value(0, "UB_KONTO").toString().trimmed(), QStringLiteral("86011117947"));
        QCOMPARE(payouts.value(0, "UB_TELEFON").toString().trimmed(), QStringLiteral("99887766"));
        QCOMPARE(Money::fromSqlValue(payouts.value(0, "BT_BELOP")), Money::fromUnits(-120));
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(dialogs.prompter.problems(), QString());
    }

    void thePaymentInformationIsStoredWithItsPayment()
    {
        TenderDialogs dialogs(connection());
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\n", {}, {}, nullptr,
                           dialogs.windows());
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<TfrmBetalingWindow>(rules); };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7301"));
        QTRY_COMPARE(till.total(), Money::fromUnits(120));
        bool asked = false;
        whenModal<TfrmOppgiBetalingInfo>([&asked](TfrmOppgiBetalingInfo* dialog) {
            asked = true;
            dialog->findChild<QLineEdit*>(QStringLiteral("meGavekortNr"))->setText(QStringLiteral("GK-77"));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("meBelop")),
                             QStringLiteral("120,00"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        pressTenderThenComplete(40);
        till.action("actiPayment")->trigger();
        QVERIFY(asked);
        const db::Rows payments = lastPayments("BT_BF_ID, BT_BELOP, BT_EKSTERNT_GAVEKORT_NR");
        QCOMPARE(payments.size(), 1);
        QCOMPARE(payments.value(0, "BT_BF_ID").toInt(), 40);
        QCOMPARE(Money::fromSqlValue(payments.value(0, "BT_BELOP")), Money::fromUnits(120));
        QCOMPARE(payments.value(0, "BT_EKSTERNT_GAVEKORT_NR").toString().trimmed(), QStringLiteral("GK-77"));
        QCOMPARE(till.prompter.problems(), QString());
        QCOMPARE(dialogs.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowPaymentDialogs)
#include "tst_db_windowpaymentdialogs.moc"
