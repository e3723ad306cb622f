/*
 * Replaces the lines of a receipt by a single payment line and checks that the sum survives. The
 * payment product is named by a setting in the database, while the receipt itself lives in memory
 * tables. The test therefore prepares both sides: the product row and setting in the schema, and
 * the same product id in the fake catalogue.
 */
#include "frame/db/Connection.h"
#include "sales/OrderPaymentLine.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

class TestDbOrderPaymentLine : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        database_->connection().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
            "('BET', 'Betaling nettordre', 0, 0, 0)");
        // The replacement line takes its product from this setting, so it must point at the row
        // inserted above.
        database_->connection().exec("UPDATE INNSTILLINGER SET IN_BETALING_VA_ID = 'BET'");
    }
    void cleanupTestCase() { database_.reset(); }

    void linesBecomeOnePaymentLine()
    {
        SalesFixture f;
        f.catalogue.add("A", 100);
        f.catalogue.add("BET", 0);
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        ordre->memOrdre.edit();
        ordre->memOrdre.setValue("Or_Lumora_Or_Id", 812);
        ordre->memOrdre.post();
        // 2 × 100.00 plus 1 × 49.50 gives the 249.50 expected below as sales price, cost price and
        // receipt total.
        SalesFixture::addLine(*ordre, "A", 2000, 10000);
        SalesFixture::addLine(*ordre, "A", 1000, 4950);
        OrderPaymentLine(*ordre, database_->connection()).ReplaceLinesByOrderPaymentLine();
        db::MemTable& l = ordre->memOrdrelinje;
        QCOMPARE(l.recordCount(), 1);
        l.first();
        QCOMPARE(l.asString("Ol_Va_Id"), QString("BET"));
        QCOMPARE(l.asString("Ol_Navn"), QString("Betaling nettordre"));
        QCOMPARE(l.asMoney("Ol_Salgspris"), Money::fromDecimal(24950, 2));
        QCOMPARE(l.asMoney("Ol_Kostpris"), Money::fromDecimal(24950, 2));
        QCOMPARE(l.asPercent("Ol_Mvasats"), Percent());
        // The order number set on the header has to follow onto the new line.
        QCOMPARE(l.asInteger("Ol_Lumora_Or_Id"), 812);
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"), Money::fromDecimal(24950, 2));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbOrderPaymentLine)
#include "tst_db_orderpaymentline.moc"
