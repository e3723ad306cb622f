/*
 * Checks when SettlementActions lets a cash settlement or a stock count start, and what it does
 * afterwards. The fixture's fields script parked receipts, open windows and ini settings; the
 * fakes record the calls, and three callbacks record the follow-up work. After a settlement the
 * result decides whether the cash-less callback runs. After a stock count the settings row is
 * reloaded first and the mode is then taken from it, so the fake count keeps its stored mode apart
 * from the row until Reload().
 */
#include "frame/actionhandlers/GoodsReceiptWindows.h"
#include "frame/actionhandlers/SettlementActions.h"
#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/actionhandlers/StockWindows.h"
#include "frame/actions/FakeMainWindow.h"
#include "frame/config/IniDocument.h"
#include "frame/mainwindow/Hardware.h"
#include "RecordingNeighbours.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <QVariant>

namespace {

class RecordingSettlement final : public ISettlementWindows
{
public:
    explicit RecordingSettlement(Journal& journal)
        : journal_(journal)
    {}

    bool ExecuteKasseoppgjor(IHardware&, const QString& Default_An_Id, bool AAutoMode) override
    {
        journal_ << QStringLiteral("Kasseoppgjor(%1, %2)").arg(Default_An_Id, AAutoMode ? "auto" : "dialog");
        return approved;
    }
    void ExecutePrintCopy(TPrintType) override {}
    void ExecuteStatistikk() override {}
    std::unique_ptr<IReportChooser> CreateRapportutvalg() override { return nullptr; }
    IFormPrintingWindow* CreateFormularUtskrift() override { return nullptr; }

    // The result of the settlement: true for one that was committed, false for one rolled back.
    bool approved = true;

private:
    Journal& journal_;
};

// The stock count writes the mode into the settings row as the database would have it, and may fail.
class RecordingStockCount final : public IStockWindows
{
public:
    RecordingStockCount(Journal& journal, MapSettingsRow& settings)
        : journal_(journal)
        , settings_(settings)
    {}

    void ExecuteVaretelling(IHardware&) override
    {
        journal_ << "Varetelling";
        // Stored before the throw, so a count that fails has already changed the mode. The
        // settings row still holds the old value until Reload() copies this one over.
        storedMode_ = modeAfterCount;
        if (!failWith.isEmpty())
            throw Exception(failWith);
    }
    void ExecuteHaandTerminal() override {}
    IEmployeeWindow* CreateInternflytting() override { return nullptr; }
    IEmployeeWindow* CreateInternforbruk() override { return nullptr; }
    IEmployeeWindow* CreateBeholdningsavvik() override { return nullptr; }

    // What reloading the settings row reads.
    void Reload() { settings_.values[QStringLiteral("IN_VARETELLING_MODUS")] = storedMode_; }

    QVariant modeAfterCount;
    QString failWith;

private:
    Journal& journal_;
    MapSettingsRow& settings_;
    // Plays the database side; kept apart from settings_ so that reading the row without reloading
    // it gives a stale value.
    QVariant storedMode_;
};

// The callbacks capture this, so a fixture must stay where it was built and not be copied or
// moved. actions comes last because it is constructed from the members above it.
struct SettlementFixture
{
    Journal journal;
    FakeMainWindow window;
    RecordingSettlement settlement{journal};
    MapSettingsRow settings;
    RecordingStockCount stock{journal, settings};
    NoHardware hardware;
    FixedParkedOrders parked;
    ReusedWindows windows;
    QObject owner;
    IniDocument ini;
    int cashLessWorkedOut = 0;
    QList<bool> modesSet;
    SettlementActions actions{window,
                              settlement,
                              stock,
                              hardware,
                              parked,
                              windows,
                              ini,
                              settings,
                              [] { return QStringLiteral("17"); },
                              {[this] { ++cashLessWorkedOut; },
                               [this] {
                                   // Journalled so that a test can see the reload come after the
                                   // count.
                                   journal << "settings reloaded";
                                   stock.Reload();
                               },
                               [this](bool on) { modesSet << on; }}};

    // Registers an open window without running any action, so the journal stays empty and the
    // window's presence is all that the settlement can react to.
    void openWindow(const QString& kind)
    {
        windows.Add(kind, *new FakeEmployeeWindow(kind, journal, &owner));
    }
};

const QString parkedRefusal = QStringLiteral("Du må først avslutte alle salg (også parkerte)");

} // namespace

class TestSettlementActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty refusal means the settlement goes ahead. Two conditions can block it, parked
    // receipts and an open goods receipt of either kind, and the ini setting lifts the first, as
    // with 2 parked receipts and the setting on.
    void settlementRefusals_data()
    {
        QTest::addColumn<int>("parked");
        QTest::addColumn<bool>("allowWithParked");
        QTest::addColumn<QString>("openWindow");
        QTest::addColumn<QString>("refusal");
        const QString goodsReceipt = QStringLiteral("Du må først avslutte påbegynte varemottak");
        QTest::newRow("nothing open") << 0 << false << QString() << QString();
        QTest::newRow("parked receipt") << 1 << false << QString() << parkedRefusal;
        QTest::newRow("parked receipt allowed") << 2 << true << QString() << QString();
        QTest::newRow("goods receipt open") << 0 << false << "TfrmVaremottak" << goodsReceipt;
        QTest::newRow("back-office goods receipt open") << 0 << false << "TfrmVaremottakAPI" << goodsReceipt;
        // Both conditions hold in this row, and the parked message wins, which fixes the order of
        // the two checks.
        QTest::newRow("parked comes first") << 1 << false << "TfrmVaremottak" << parkedRefusal;
        // Only the two goods receipt windows block a settlement; another open document does not.
        QTest::newRow("other document open") << 0 << false << "TfrmInternflytting" << QString();
    }
    void settlementRefusals()
    {
        QFETCH(int, parked);
        QFETCH(bool, allowWithParked);
        QFETCH(QString, openWindow);
        QFETCH(QString, refusal);
        SettlementFixture f;
        f.parked.count = parked;
        f.ini.WriteInteger("General", "AllowCashCountWhenParkedOrdersExists", allowWithParked ? 1 : 0);
        if (!openWindow.isEmpty())
            f.openWindow(openWindow);

        if (refusal.isEmpty()) {
            f.actions.actiKasseoppgjorExecute();
            // The 17 comes from the fixture's id callback, and "dialog" means that the automatic
            // mode argument was false.
            QCOMPARE(f.journal, QStringList{"Kasseoppgjor(17, dialog)"});
        } else {
            try {
                f.actions.actiKasseoppgjorExecute();
                QFAIL("the settlement was not refused");
            } catch (const Exception& e) {
                QCOMPARE(e.message(), refusal);
            }
            // A refusal must come before the settlement window is opened, so nothing has been
            // written.
            QVERIFY(f.journal.isEmpty());
        }
    }

    // A window that has been destroyed must stop counting as open, even though it was once
    // registered under TfrmVaremottak.
    void closedGoodsReceiptNoLongerBlocks()
    {
        SettlementFixture f;
        f.openWindow("TfrmVaremottak");
        delete f.owner.children().first();
        f.actions.actiKasseoppgjorExecute();
        QCOMPARE(f.journal, QStringList{"Kasseoppgjor(17, dialog)"});
    }

    // The cash-less callback runs once for a committed settlement and not at all for one rolled
    // back.
    void cashLessWorkedOutAfterCompletedSettlementOnly_data()
    {
        QTest::addColumn<bool>("approved");
        QTest::newRow("committed") << true;
        QTest::newRow("rolled back") << false;
    }
    void cashLessWorkedOutAfterCompletedSettlementOnly()
    {
        QFETCH(bool, approved);
        SettlementFixture f;
        f.settlement.approved = approved;
        f.actions.actiKasseoppgjorExecute();
        QCOMPARE(f.cashLessWorkedOut, approved ? 1 : 0);
    }

    void standInSettlementTellsAndSettlesNothing()
    {
        SettlementFixture f;
        ScriptedPrompter prompter;
        prompter.expectMessage("Denne funksjonen er ikke tilgjengelig");
        UnavailableSettlementWindows standIn(prompter);
        int cashLess = 0;
        // A second SettlementActions is needed because the fixture's own is bound to the recording
        // settlement. It shares the other members but has its own callbacks, so the local cashLess
        // is the counter to check.
        SettlementActions actions(f.window, standIn, f.stock, f.hardware, f.parked, f.windows, f.ini,
                                  f.settings, [] { return QString(); },
                                  {[&] { ++cashLess; }, [] {}, [](bool) {}});
        actions.actiKasseoppgjorExecute();
        QCOMPARE(prompter.problems(), QString());
        // Showing the message must not count as a completed settlement, or the cash-less callback
        // would have run.
        QCOMPARE(cashLess, 0);
    }

    void stockCountSetsTheModeTheDatabaseHolds_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("mode");
        QTest::newRow("count started") << QVariant(1) << true;
        QTest::newRow("count ended") << QVariant(0) << false;
        // A missing value is an invalid QVariant and must turn the mode off, just as 0 does.
        QTest::newRow("no value") << QVariant() << false;
    }
    void stockCountSetsTheModeTheDatabaseHolds()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, mode);
        SettlementFixture f;
        f.stock.modeAfterCount = stored;
        f.actions.actiVaretellingExecute();
        QCOMPARE(f.window.groupsHidden, 1);
        // The order matters: reloading before the count has finished would read the mode from
        // before it.
        QCOMPARE(f.journal, (QStringList{"Varetelling", "settings reloaded"}));
        // Comparing the whole list also shows that the mode was set exactly once.
        QCOMPARE(f.modesSet, QList<bool>{mode});
    }

    // The exception must reach the caller, but only after the reload and the mode update have run.
    // The count stored 1 before it failed, so the mode ends up on; skipping the update would leave
    // the till out of step with the database.
    void failedStockCountStillReadsTheMode()
    {
        SettlementFixture f;
        f.stock.modeAfterCount = 1;
        f.stock.failWith = "Varetellingen feilet";
        QVERIFY_THROWS_EXCEPTION(Exception, f.actions.actiVaretellingExecute());
        QCOMPARE(f.modesSet, QList<bool>{true});
    }

    // One parked receipt blocks the stock count under the same ini setting and with the same
    // message as the settlement.
    void stockCountRefusedWithParkedReceipts_data()
    {
        QTest::addColumn<bool>("allowWithParked");
        QTest::newRow("refused") << false;
        QTest::newRow("allowed") << true;
    }
    void stockCountRefusedWithParkedReceipts()
    {
        QFETCH(bool, allowWithParked);
        SettlementFixture f;
        f.parked.count = 1;
        f.ini.WriteInteger("General", "AllowCashCountWhenParkedOrdersExists", allowWithParked ? 1 : 0);
        if (allowWithParked) {
            f.actions.actiVaretellingExecute();
            QCOMPARE(f.journal.first(), QString("Varetelling"));
            return;
        }
        try {
            f.actions.actiVaretellingExecute();
            QFAIL("the stock count was not refused");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), parkedRefusal);
        }
        // The groups are hidden before the check refuses, while the count, the reload and the mode
        // update are all skipped.
        QCOMPARE(f.window.groupsHidden, 1);
        QVERIFY(f.journal.isEmpty());
        QVERIFY(f.modesSet.isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSettlementActions)
#include "tst_settlementactions.moc"
