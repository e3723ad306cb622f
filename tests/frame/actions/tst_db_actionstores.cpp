/*
 * Runs the database-backed stores for cash withdrawals, extra cards and parked orders against a
 * real shop database. One shop is set up before the first test and shared by the rest, so rows
 * written by one test are still there for the next. A recording reporter on the connection catches
 * database errors, which lets a test check that a refused insert was reported as well as returned
 * as a failure.
 */
#include "frame/actions/CashWithdrawal.h"
#include "frame/actions/ExtraCardRegistration.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniDocument.h"
#include "frame/db/ErrorReporter.h"
#include "support/main/TestMain.h"
#include "support/UpgradedShop.h"

#include <QStringList>
#include <QTest>

namespace {

class RecordingReporter final : public db::ErrorReporter
{
public:
    void report(const QStringList& descriptions) override { reported += descriptions; }
    QStringList reported;
};

} // namespace

class TestActionStores : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpgradedShop> shop_;
    // The connection is given this object's address, so it must stay in place while tests use the
    // connection.
    RecordingReporter reporter_;

    // Usable only after initTestCase has created the shop, since it dereferences the pointer.
    db::Connection& connection() { return shop_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        shop_ = std::make_unique<UpgradedShop>();
        connection().setReporter(&reporter_);
        // The inserts below rely on employees 10 and 20. Number 99 is not added here and serves as
        // the unknown employee that makes an insert fail.
        shop_->addEmployee(QStringLiteral("10"), QStringLiteral("Per Hansen"));
        shop_->addEmployee(QStringLiteral("20"), QStringLiteral("Ekstra 1"));
    }
    // The reporter is shared, so errors from an earlier test would otherwise spoil the count of
    // one expected for the refused withdrawal.
    void init() { reporter_.reported.clear(); }

    void writtenWithdrawalGivesItsNumber()
    {
        ShopCashWithdrawalStore store(connection());
        const std::optional<qint64> id = store.Insert(QStringLiteral("10"), Money::fromUnits(-500));
        QVERIFY(id);
        // The returned number has to be the key of the stored row, so exactly one row carries it.
        QCOMPARE(shop_->count(QStringLiteral("KASSEUTTAK"), QStringLiteral("KAU_ID = ?"), {*id}), 1);
    }

    void refusedWithdrawalGivesNone()
    {
        ShopCashWithdrawalStore store(connection());
        QVERIFY(!store.Insert(QStringLiteral("99"), Money::fromUnits(-500)));
        QCOMPARE(reporter_.reported.size(), 1);
    }

    void extraCardRegistrationTellsWhetherItWasWritten()
    {
        const IniDocument ini;
        ShopExtraCardStore store(connection(), ini);
        QVERIFY(store.Insert(QStringLiteral("20"), QStringLiteral("Lise"), QStringLiteral("10"), QString()));
        // Same call with the unknown employee 99: the store answers false instead of throwing.
        QVERIFY(!store.Insert(QStringLiteral("99"), QStringLiteral("Lise"), QString(), QString()));
    }

    void parkedReceiptsAreCountedByTheirHeads()
    {
        ShopParkedOrders parked(connection());
        QCOMPARE(parked.ParkedOrderCount(), 0);
        // Both rows belong to receipt 1, one for memOrdre and one for memOrdrelinje. The count has
        // to be 1, so rows for the lines must not be counted as receipts of their own.
        for (const QString& table : {QStringLiteral("memOrdre"), QStringLiteral("memOrdrelinje")})
            shop_->exec(QStringLiteral("INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_BINOBJEKT, "
                                       "POR_AN_ID) VALUES (1, ?, ?, '10')"),
                        {table, QByteArray("x")});
        QCOMPARE(parked.ParkedOrderCount(), 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestActionStores)
#include "tst_db_actionstores.moc"
