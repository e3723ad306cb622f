/*
 * Runs the till settlement against a real test database, once through its timer interface and once
 * through the window action, and checks which rows reach OPPGJOR. The rig supplies the scripted
 * prompter, login, clock and report, and parts() wires them together with the database into what
 * TillSettlement is built from. The database is made once for the whole class, and init() puts the
 * tables back to one unsettled payment before a test runs. The rig must outlive the settlement,
 * because the wiring refers to it.
 */
#include "frame/db/Connection.h"
#include "frame/mainwindow/Hardware.h"
#include "settlement/TillSettlement.h"
#include "SettlementRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// The settlement windows that are not the settlement dialog, counting their calls.
struct OtherSettlementWindows final : ISettlementWindows
{
    // One counter is shared by the methods below, so it tells that a call arrived but not which
    // one.
    int calls = 0;
    bool ExecuteKasseoppgjor(IHardware&, const QString&, bool) override
    {
        ++calls;
        return false;
    }
    void ExecutePrintCopy(TPrintType) override { ++calls; }
    void ExecuteStatistikk() override { ++calls; }
    std::unique_ptr<IReportChooser> CreateRapportutvalg() override
    {
        ++calls;
        return nullptr;
    }
    IFormPrintingWindow* CreateFormularUtskrift() override
    {
        ++calls;
        return nullptr;
    }
};

// Hands the rig's report to the settlement, which owns what it is given.
struct ForwardedReport final : IXZReport
{
    // Keeps only a reference, so destroying the wrapper leaves the rig's report intact and the
    // test can go on using it.
    explicit ForwardedReport(IXZReport& to)
        : to_(to)
    {}
    std::unique_ptr<TXZReportResult> BuildXZReport(bool ZReport, bool& printed) override
    {
        return to_.BuildXZReport(ZReport, printed);
    }
    std::unique_ptr<TXZReportResult> BuildZReport() override { return to_.BuildZReport(); }
    bool IssueXZReport(const TXZReportResult& result, bool again) override
    {
        return to_.IssueXZReport(result, again);
    }
    void SaveXZReport(const TXZReportResult& result, const QString& An_Id) override
    {
        to_.SaveXZReport(result, An_Id);
    }

private:
    IXZReport& to_;
};

} // namespace

// The settlement as the main window runs it, from its action and from its timer.
class TestDbTillSettlement : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests and released in cleanupTestCase(); what a test writes stays until init()
    // deletes it.
    std::unique_ptr<TestDatabase> database_;
    db::Connection& c() { return database_->connection(); }
    qint64 count(const QString& sql) { return c().query(sql).value(0, 0).toLongLong(); }

    // Without a connection the first part is an empty std::function, not one that returns null.
    // The lambdas capture the rig by reference, so it has to be declared before the settlement in
    // a test.
    TillSettlementParts parts(SettlementRig& rig, bool withConnection = true)
    {
        TillSettlementParts p{
            withConnection ? std::function<db::Connection*()>([this] { return &c(); })
                           : std::function<db::Connection*()>(),
            rig.ini,
            rig.prompter,
            rig.logger,
            rig.clock,
            [&rig](TfrmKasseoppgjor&) { return std::make_unique<ForwardedReport>(rig.report); },
            {},
            {},
            {},
            [&rig] {
                // A fresh login is made at the time of the call with the id and name the rig has
                // then, so a test sets rig.login before it runs the settlement.
                auto login = std::make_unique<ScriptedSettlementLogin>();
                login->id = rig.login.id;
                login->name = rig.login.name;
                return login;
            },
            {},
            {},
            database_->folder(),
            {},
            {},
            {},
            {},
            {}};
        return p;
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }
    void init()
    {
        // BETALING is emptied before ORDRE, whose rows it names through BT_OR_ID, and the OPPGJOR
        // detail tables before OPPGJOR.
        for (const char* table : {"OPPGJORBETALING", "OPPGJORLINJE", "VEDLEGG", "LOGG", "BETALING", "ORDRE",
                                  "MELDING", "OPPGJOR_KONTANTRAPPORT", "OPPGJOR", "INNSTILLINGER"})
            c().exec(QStringLiteral("DELETE FROM %1").arg(table));
        c().exec("INSERT INTO INNSTILLINGER (IN_AVDNR, IN_KASSENR, IN_VU_ID) VALUES ('12', '1', 'NOK')");
        // Only payment form 1 is cash here, so the payment of 100 on form 2 below is not cash.
        c().exec("UPDATE BETALINGFORM SET BF_ER_KONTANT = CASE WHEN BF_ID = 1 THEN 1 ELSE 0 END");
        // ANSATT is not emptied as a whole, so these two go first to let the insert below succeed
        // again in the next test.
        c().exec("DELETE FROM ANSATT WHERE AN_ID IN ('<POS>', 'K1')");
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('<POS>', 'Kassen'), ('K1', 'Kari')");
        c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (1, 0)");
        c().exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) VALUES "
                 "(1, 1, 2, "
                 "100, 'NOK', 1)");
    }

    void timerRunSettlesAsPos()
    {
        SettlementRig rig;
        TillSettlement settlement(parts(rig));
        NoHardware hardware;
        // Called through the interface, with no dialog supplied and no question expected.
        ISettlement& timer = settlement;
        QVERIFY(timer.ExecuteAutomatic(hardware));
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_AN_ID = '<POS>' AND OP_TYPE = 'NORMAL'"), 1);
    }

    void actionOpensTheDialogForTheLoggedInEmployee()
    {
        SettlementRig rig;
        rig.login.id = "K1";
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        rig.prompter.expectQuestion("Bankterminalen er ikke avstemt. Vil du likevel fortsette ?", true);
        TillSettlementParts p = parts(rig);
        int shown = 0;
        // Stands in for the dialog: it goes to the result page, approves, and hands the approval
        // back as the dialog's answer.
        p.showDialog = [&](TfrmKasseoppgjor& rules) {
            ++shown;
            rules.ShowResultPage();
            return rules.ApproveSettlement();
        };
        TillSettlement settlement(std::move(p));
        auto others = std::make_unique<OtherSettlementWindows>();
        // Taken before the pointer is moved away. The object itself stays where it is, so the
        // reference holds for as long as its new owner keeps it.
        OtherSettlementWindows& otherCalls = *others;
        TillSettlementWindows windows(settlement, std::move(others));
        NoHardware hardware;
        QVERIFY(windows.ExecuteKasseoppgjor(hardware, "K1", false));
        QCOMPARE(shown, 1);
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR WHERE OP_AN_ID = 'K1'"), 1);
        windows.ExecuteStatistikk();
        // The count is 1 from the statistics call alone; had the settlement call above also been
        // passed on, it would be 2.
        QCOMPARE(otherCalls.calls, 1);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void withoutTheShopDatabaseNothingIsSettled()
    {
        SettlementRig rig;
        TillSettlement settlement(parts(rig, false));
        NoHardware hardware;
        QVERIFY(!settlement.ExecuteAutomatic(hardware));
        // The payment from init() is still waiting, so the empty table shows that the refused run
        // wrote nothing.
        QCOMPARE(count("SELECT COUNT(*) FROM OPPGJOR"), 0);
    }
};

// The class has Q_OBJECT in a source file, so the generated moc file has to be included after it.
LUMORA_TEST_MAIN(TestDbTillSettlement)
#include "tst_db_tillsettlement.moc"
