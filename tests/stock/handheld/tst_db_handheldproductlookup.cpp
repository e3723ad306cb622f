/*
 * Looks up scanned numbers in a test database filled once for all rows of data. The lookup only
 * reads, so the rows can share the same products and aliases. Each row gives a number and the
 * product expected for it, with an empty string where nothing should be found.
 */
#include "frame/db/Connection.h"
#include "stock/handheld/HandheldProductLookup.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QTest>

// The product a scanned number stands for: its own number before an alias, nothing for an unknown or empty
// number, and a number that would change the query is only a number.
class TestDbHandheldProductLookup : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that the database lives from initTestCase to cleanupTestCase and not as
    // long as the test object.
    std::unique_ptr<TestDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        // Brings the tables into place, so it has to run before the inserts.
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('1001', 'Kaffe', 59.90, 59.90, 15), ('2002', 'Te', 5, 5, 15), ('3003', 'Uten alias', 1, 1, "
               "15)");
        // 1001 is both the number of Kaffe and an alias of Te, so a lookup that tried aliases
        // first would answer 2002.
        c.exec("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID, VR_NAVN) VALUES ('1001', '7038010000010', 'EAN13'), "
               "('2002', '1001', 'LEVNR')");
    }
    void cleanupTestCase() { database_.reset(); }

    void numberFindsItsProduct_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("Va_Id");
        QTest::newRow("alias") << "7038010000010"
                               << "1001";
        QTest::newRow("own number before another's alias") << "1001"
                                                           << "1001";
        QTest::newRow("product without aliases") << "3003"
                                                 << "3003";
        QTest::newRow("unknown") << "9999" << QString();
        QTest::newRow("empty") << "" << QString();
        // Pasted into the query's text, this number would make the condition true for every row
        // and find some product; taken as a value it matches none.
        QTest::newRow("quote in the number") << "1001' OR '1'='1" << QString();
    }
    void numberFindsItsProduct()
    {
        QFETCH(QString, number);
        QFETCH(QString, Va_Id);
        const std::optional<HandheldProductLookup::Product> found =
            HandheldProductLookup(database_->connection()).Find(number);
        // No product found becomes an empty string, the same value the data rows use for it.
        QCOMPARE(found ? found->Va_Id : QString(), Va_Id);
        // A failed QCOMPARE leaves the function, so found is known to hold a product here.
        if (Va_Id == QLatin1String("1001"))
            QCOMPARE(found->Va_Navn, QStringLiteral("Kaffe"));
    }
};

LUMORA_TEST_MAIN(TestDbHandheldProductLookup)
#include "tst_db_handheldproductlookup.moc"
