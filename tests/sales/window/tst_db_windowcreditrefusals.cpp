/*
 * Tries to sell on credit to customers who may not have it, and checks that the receipt survives
 * the refusal. A scripted payment view presses the credit button, and a scripted requisition
 * dialog counts how often it is asked, which tells whether the sale got past the refusals.
 * Database, peer and API wrapper are shared. A row may take the back office away, but only after
 * init has seen it available, so that settings have been received to decide by.
 */
#include "backoffice/client/ApiWrapper.h"
#include "fiscal/SigningKey.h"
#include "payment/CreditSale.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "SaleWindowRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "TenderRows.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QTest>

namespace {

// The payment screen as the clerk uses it for a credit sale: the credit button, then back to the receipt.
struct CreditButtonView final : IBetalingView
{
    // Belongs to the caller and must outlive the view, which only presses buttons on it.
    TfrmBetaling& rules;
    explicit CreditButtonView(TfrmBetaling& r)
        : rules(r)
    {}
    // Shows nothing and returns at once. It presses the item whose Bf_Id is 6, the tender
    // initTestCase activates as KREDITT, and returns false so that the payment is not taken as
    // completed.
    bool ShowModal() override
    {
        for (const TPaymentItem& item : rules.items())
            if (item.row.Bf_Id == 6)
                rules.runShown([&] { rules.TenderButtonClick(item.id); });
        return false;
    }
    void Close(bool) override {}
    void Refresh() override {}
};

// "Oppgi rekvisisjonsnummer", given up: a credit sale that gets this far stops silently.
struct GivenUpRequisition final : IRequisitionDialog
{
    // Read by the tests after payment: 1 means that nothing refused the sale before this question,
    // 0 that it was stopped earlier or the question is switched off.
    int asked = 0;
    std::optional<RequisitionAnswer> Execute(const RequisitionRequest&) override
    {
        ++asked;
        return std::nullopt;
    }
};

} // namespace

// The back office's click-and-collect and anonymous customers take no credit sale, also while the back
// office does not answer: its settings as last received decide.
class TestDbWindowCreditRefusals : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(peer_.start("12_3", "hemmelig"));
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7201', 'Sekk', 300, 300, 25)");
        // The same 6 is looked for in CreditButtonView and in the query on BETALING, so the three
        // must agree.
        activateTender(connection(), 6, QStringLiteral("KREDITT"));
        api_ = std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
    }
    void init()
    {
        // Also undoes what the row before did to the peer, such as refusing connections or
        // reporting itself unavailable; otherwise the wait below would run out.
        QVERIFY(peer_.reset());
        api_->StartCheckAvailable();
        QTRY_VERIFY_WITH_TIMEOUT(api_->Available() && api_->RunningChecks() == 0, HangGuardMs);
    }
    void cleanupTestCase()
    {
        api_.reset();
        peer_.stop();
        database_.reset();
    }

    void theBackOfficesCustomersAreRefused_data()
    {
        QTest::addColumn<qint64>("customer");
        QTest::addColumn<QString>("backOffice"); // "answers", "unreachable" or "unavailable"
        QTest::addColumn<QString>("refusal");
        // The doubled ampersand belongs to the expected text. In Qt labels "&&" shows as a single
        // "&", since one alone marks a shortcut.
        const QString clickAndCollect = "Du kan ikke registrere kredittsalg på klikk&&hent-kundenummeret";
        const QString anonymous = "Du kan ikke registrere kredittsalg på anonym-kundenummeret";
        // The test sets neither 90001 nor 90002 as special, so they have to match the customer
        // numbers in the settings the peer gives out.
        QTest::newRow("click and collect") << qint64(90001) << "answers" << clickAndCollect;
        QTest::newRow("anonymous") << qint64(90002) << "answers" << anonymous;
        QTest::newRow("click and collect, unreachable") << qint64(90001) << "unreachable" << clickAndCollect;
        QTest::newRow("anonymous, unreachable") << qint64(90002) << "unreachable" << anonymous;
        QTest::newRow("anonymous, not available") << qint64(90002) << "unavailable" << anonymous;
        // The counterpart to the rows above: a missing back office must not by itself stop credit
        // for an ordinary customer.
        QTest::newRow("another customer, unreachable") << qint64(60) << "unreachable"
                                                       << "";
    }
    void theBackOfficesCustomersAreRefused()
    {
        QFETCH(qint64, customer);
        QFETCH(QString, backOffice);
        QFETCH(QString, refusal);
        if (backOffice == "unreachable")
            QVERIFY(peer_.refuse());
        if (backOffice == "unavailable")
            QVERIFY(peer_.setReply(
                QJsonObject{{"route", "Status/GetStatus"},
                            {"status", 200},
                            {"body", R"({"isAvailable": false, "isPosAuthenticated": false})"}}));
        // Makes the wrapper notice the change before the sale starts. Waiting for the running
        // checks to end keeps a late answer from turning it available again.
        if (backOffice != "answers") {
            api_->StartCheckAvailable();
            QTRY_VERIFY_WITH_TIMEOUT(!api_->Available() && api_->RunningChecks() == 0, HangGuardMs);
        }
        SalesScreenLinks links;
        TapiWrapper* api = api_.get();
        // Read through a function, so the till gets the settings as they are when it asks. The
        // pointer stays valid because api_ outlives the till.
        links.lumoraSettings = [api] { return api->LastKnownLumoraSettings(); };
        // Declared before the till, which keeps a pointer to it, and so destroyed after it.
        GivenUpRequisition requisition;
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\n", links, {}, nullptr,
                           TenderWindows{nullptr, nullptr, &requisition, nullptr});
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<CreditButtonView>(rules); };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7201"));
        till.head().edit();
        till.head().setValue(QStringLiteral("Or_Ku_Id"), customer);
        till.head().setValue(QStringLiteral("Or_Ku_Navn"), QStringLiteral("Kunde"));
        till.head().post();
        if (!refusal.isEmpty())
            till.prompter.expectMessage(refusal);
        till.action("actiPayment")->trigger();

        QCOMPARE(requisition.asked, refusal.isEmpty() ? 1 : 0);
        // Holds for customer 60 as well: that sale reaches the requisition number, which is given
        // up, so no credit payment is stored in any row.
        QCOMPARE(connection().query("SELECT BT_ID FROM BETALING WHERE BT_BF_ID = 6").size(), 0);
        QCOMPARE(till.lines().recordCount(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    // The customer who may not take the sale on credit pays another way, without the invoice fee.
    void aSaleRefusedOnTheBalanceLeavesNoInvoiceFee()
    {
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('GEBYR', 'Fakturagebyr', 49, 49, 25)");
        connection().exec("UPDATE INNSTILLINGER SET IN_FAKTURAGEBYR_VA_ID = 'GEBYR', IN_FAKTURAGEBYR = 49");
        // The database is shared, so the fee must not stay for other tests. The guard also runs
        // when a failed check leaves the test early, and it clears the setting before deleting the
        // product it points to.
        const auto noFeeAfter = qScopeGuard([this] {
            connection().exec("UPDATE INNSTILLINGER SET IN_FAKTURAGEBYR_VA_ID = NULL");
            connection().exec("DELETE FROM VARE WHERE VA_ID = 'GEBYR'");
        });
        GivenUpRequisition requisition;
        // The requisition question is switched off in the ini, so the balance is what stops this
        // sale and the dialog must not be asked.
        SaleWindowRig till(connection(), database_->folder(), "[General]\r\nAskForRequisitionOnCredit=0\r\n",
                           {}, {}, nullptr, TenderWindows{nullptr, nullptr, &requisition, nullptr});
        till.paymentView = [](TfrmBetaling& rules) { return std::make_unique<CreditButtonView>(rules); };
        QVERIFY(till.window->open());
        till.type(QStringLiteral("7201"));
        till.head().edit();
        till.head().setValue(QStringLiteral("Or_Ku_Id"), 60);
        till.head().setValue(QStringLiteral("Or_Ku_Navn"), QStringLiteral("Kunde"));
        // The bag at 300 and the fee of 49 make 349, which is 249 more than this balance of 100.
        till.head().setValue(QStringLiteral("Or_Ku_Saldo"), QVariant::fromValue(Money::fromUnits(100)));
        till.head().post();
        // The fee is announced first and is already counted in the 249,00, so it has to be taken
        // off again after the refusal.
        till.prompter.expectMessage(QStringLiteral("Fakturagebyr tilkommer med kr. 49,00"))
            .expectMessage(QStringLiteral("Kan ikke fullføre. Saldo overskrides med 249,00"));

        till.action("actiPayment")->trigger();

        QCOMPARE(till.lines().recordCount(), 1);
        for (int row = 0; row < till.lines().recordCount(); ++row)
            QVERIFY(till.lineValue(row, "Ol_Navn").toString() != QStringLiteral("Fakturagebyr"));
        // The bag alone; a fee left on the receipt would make it 349.
        QCOMPARE(till.total(), Money::fromUnits(300));
        QCOMPARE(requisition.asked, 0);
        // No half-made payment may wait in memory either, or the customer's next way of paying
        // would start with it.
        QVERIFY(till.screen().ordre().tables.memBetalingTransaksjon.isEmpty());
        QCOMPARE(till.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbWindowCreditRefusals)
#include "tst_db_windowcreditrefusals.moc"
