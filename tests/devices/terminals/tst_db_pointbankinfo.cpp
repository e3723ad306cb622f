/*
 * Pays twice through the Point driver and checks that each save writes one TEMPBANKINFO row built
 * from that payment's receipt text alone. The schema is upgraded once for the whole run and the
 * table emptied before each test. The driver writes through the same connection that the test then
 * reads, and each save has to follow its own payment.
 */
#include "frame/db/Connection.h"
#include "PointRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {
// The RESP line is split when saved: 00 goes to TBI_RESP and the rest, GODKJENT KJOP, to TBI_MSG.
const char16_t* firstReceipt = u"KJØP 100,00\nAID:A0000000031010\nREF: 111111111111\n"
                               u"AUT KODE: 123456\nRESP: 00 GODKJENT KJOP\n";
// Has no RESP line, so a value left over from the first receipt would show up in the second row.
const char16_t* secondReceipt = u"KJØP 50,00\nAID:A0000000041010\nREF: 222222222222\n"
                                u"AUT KODE: 654321\n";
} // namespace

// The Point terminal's receipt texts as rows of TEMPBANKINFO on the shop database.
class TestDbPointBankInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { upgradeToProgramSchema(database_.connection()); }
    void init() { database_.connection().exec(QStringLiteral("DELETE FROM TEMPBANKINFO")); }

    void eachSaveHoldsOnlyTheReceiptSinceTheLast()
    {
        db::Connection& c = database_.connection();
        PointRig rig(&c);
        rig.on("card", 0, firstReceipt);
        // 10000 is in øre and is stored as 100 kroner; 41 comes back as TBI_OR_ID.
        QVERIFY(rig.driver->SendPoint(0, 10000, 0, 41));
        rig.driver->SaveBankInfoToDatabase();
        rig.on("card", 0, secondReceipt);
        QVERIFY(rig.driver->SendPoint(0, 5000, 0, 41));
        rig.driver->SaveBankInfoToDatabase();

        // Sorting by reference fixes the row order: 1111... is row 0 and 2222... is row 1.
        const db::Rows rows =
            c.query("SELECT TBI_OR_ID, TBI_AMOUNT, TBI_REF, TBI_AID, TBI_AUTH, TBI_RESP, TBI_MSG, TBI_EXPIRE "
                    "FROM TEMPBANKINFO ORDER BY TBI_REF");
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, "TBI_OR_ID").toInt(), 41);
        QCOMPARE(Money::fromSqlValue(rows.value(0, "TBI_AMOUNT")), Money::fromUnits(100));
        QCOMPARE(rows.value(0, "TBI_AUTH").toString().trimmed(), QStringLiteral("123456"));
        QCOMPARE(rows.value(0, "TBI_RESP").toString().trimmed(), QStringLiteral("00"));
        QCOMPARE(rows.value(0, "TBI_MSG").toString().trimmed(), QStringLiteral("GODKJENT KJOP"));
        QCOMPARE(Money::fromSqlValue(rows.value(1, "TBI_AMOUNT")), Money::fromUnits(50));
        QCOMPARE(rows.value(1, "TBI_REF").toString().trimmed(), QStringLiteral("222222222222"));
        QCOMPARE(rows.value(1, "TBI_AID").toString().trimmed(), QStringLiteral("A0000000041010"));
        // Nothing of the first receipt reached the second row.
        QCOMPARE(rows.value(1, "TBI_RESP").toString().trimmed(), QString());
        QCOMPARE(rows.value(1, "TBI_MSG").toString().trimmed(), QString());
        QCOMPARE(rows.value(1, "TBI_EXPIRE").toString().trimmed(), QString());
    }

private:
    TestDatabase database_;
};

LUMORA_TEST_MAIN(TestDbPointBankInfo)
#include "tst_db_pointbankinfo.moc"
