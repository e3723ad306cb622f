/*
 * Stores the tables of a receipt in PARKERTORDRE, loads them into empty tables and compares the
 * two as text. The database is shared by the tests, so they use different receipt numbers. The
 * second test damages a stored row and expects the whole fetch to fail.
 */
#include "sales/ParkedReceipts.h"
#include "SaveFixture.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

// Puts the table name before its dump, so a difference shows which table it belongs to and two
// tables cannot swap contents unnoticed.
QStringList dumps(ReceiptTables& t)
{
    QStringList all;
    for (db::MemTable* table : t.all())
        all.append(table->name() + "\n" + table->textDump());
    return all;
}

} // namespace

// Parking a receipt and fetching it again.
class TestParking : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }

    void roundTripKeepsEveryTableAndItsRecIds()
    {
        ParkedReceipts parked(database_->connection());
        ReceiptTables t;
        fillReceipt(t, 77, QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)), Money::fromUnits(30),
                    Money::fromUnits(24), 3, 2);
        t.memOrdrelinje.first();
        t.memOrdrelinje.deleteRecord(); // the RecIds now start at 2
        t.memSesjon.append();
        t.memSesjon.setValue("SubTotalIndex", 2);
        t.memSesjon.post();
        // The second argument is the limit: 0 refuses outright, 1 allows while nothing is parked
        // and refuses once this receipt is stored.
        QVERIFY(!parked.CanParkOrder(t, 0));
        QVERIFY(parked.CanParkOrder(t, 1));
        parked.SaveToParkedTable(t, "Bord 4");
        QCOMPARE(parked.GetParkedOrderCount(), 1);
        QVERIFY(!parked.CanParkOrder(t, 1));
        // The description is built from the remaining lines, so the deleted "Vare 0" is missing.
        QCOMPARE(database_->connection()
                     .query("SELECT POR_BESKRIVELSE FROM PARKERTORDRE WHERE POR_TABELLNAVN = 'memOrdre'")
                     .value(0, 0)
                     .toString(),
                 QStringLiteral("Vare 1, Vare 2"));
        const QStringList before = dumps(t);
        const int firstRecId = t.memOrdrelinje.recIdAt(0);

        ReceiptTables fetched;
        parked.LoadFromParkedTable(fetched, 77);
        QCOMPARE(dumps(fetched), before);
        // Compared apart from the dumps, because rows renumbered from 1 would break references by
        // RecId.
        QCOMPARE(fetched.memOrdrelinje.recIdAt(0), firstRecId);
        QCOMPARE(fetched.memBetalingTransaksjon.recordCount(), 2);
    }

    void aRowOfAnotherTableFailsTheFetch()
    {
        ParkedReceipts parked(database_->connection());
        ReceiptTables t;
        fillReceipt(t, 78, QDateTime(QDate(2024, 3, 5), QTime(9, 0)), Money::fromUnits(1),
                    Money::fromUnits(1));
        parked.SaveToParkedTable(t, {});
        // Renames one stored row to a table that a receipt does not have.
        database_->connection().exec(
            "UPDATE PARKERTORDRE SET POR_TABELLNAVN = 'frmMain' WHERE POR_OR_ID = 78 AND "
            "POR_TABELLNAVN = 'memSesjon'");
        ReceiptTables fetched;
        try {
            parked.LoadFromParkedTable(fetched, 78);
            // QFAIL returns from the test instead of throwing, so the handler below does not catch
            // it.
            QFAIL("fetched");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Klarte ikke å hente parkert bong fra databasen"));
        }
        // The header must stay empty after a failed load.
        QVERIFY(fetched.memOrdre.isEmpty());
    }
};

LUMORA_TEST_MAIN(TestParking)
#include "tst_db_parking.moc"
