/*
 * Saves a customer through LocalOrderCustomer into a test database brought to the program's
 * schema, then reads the KUNDE row back. Each data row gets a database of its own and differs only
 * in whether customer 52001 is there before the save. The apostrophe in the name would break SQL
 * text it was pasted into unescaped.
 */
#include "orders/LocalOrderCustomer.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

// The customer of collected orders in the shop database: added when missing, renamed when there.
class TestDbLocalOrderCustomer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theCustomerStandsOnceByTheOrdersName_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new customer") << false;
        QTest::newRow("known customer renamed") << true;
    }
    void theCustomerStandsOnceByTheOrdersName()
    {
        QFETCH(bool, existing);
        TestDatabase database;
        upgradeToProgramSchema(database);
        db::Connection& c = database.connection();
        if (existing)
            c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_ADRESSE1) VALUES (52001, 'Gammelt navn', 'Storgata "
                   "1')");
        LocalOrderCustomer(c).Save(52001, QStringLiteral("Kari O'Neill"));
        const db::Rows rows = c.query("SELECT KU_NAVN, KU_ADRESSE1 FROM KUNDE WHERE KU_ID = 52001");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "KU_NAVN").toString(), QStringLiteral("Kari O'Neill"));
        // The save must leave the address alone: "Storgata 1" survives the renaming, and a new
        // customer's address reads as empty.
        QCOMPARE(rows.value(0, "KU_ADRESSE1").toString(),
                 existing ? QStringLiteral("Storgata 1") : QString());
    }
};

LUMORA_TEST_MAIN(TestDbLocalOrderCustomer)
#include "tst_db_localordercustomer.moc"
