/*
 * Checks the list of tenders and the stopping of payouts against a test database brought up to the
 * program's schema. Both tests build their own database and fill it with the same rows, so neither
 * depends on the other. The first reads the tenders back with their order, rates and limits. The
 * second finds a payout that can be stopped, reads its details, saves the stop through a batch and
 * checks that the payout is then no longer offered.
 */
#include "frame/db/Connection.h"
#include "payment/PayoutDetails.h"
#include "payment/ShopTenders.h"
#include "payment/StoppedPayouts.h"
#include "sales/SaveOrderBatch.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// Receipt 4567 with a payout of -120.00 on payment 900; receipt 4568 already in settlement 3.
void shopTendersPayouts(db::Connection& c)
{
    c.exec("UPDATE VALUTA SET VU_KURS = 95, VU_ENHET = 100 WHERE VU_ID = 'SEK'");
    c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SIDE = 2, BF_MAKS_BELOP = 5000 WHERE BF_ID = 13");
    c.exec("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_AKTIV, BF_VU_ID, BF_SIDE) VALUES (30, 'SEK', 1, "
           "'SEK', 1)");
    c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 0 WHERE BF_ID = 8");
    for (const qint64 orId : {4567, 4568}) {
        c.exec("INSERT INTO ORDRE (OR_ID, OR_OP_ID) VALUES (?, ?)",
               {orId, orId == 4568 ? QVariant(3) : QVariant()});
        // The payment id follows from the receipt: 4567 - 3667 = 900 and 4568 - 3667 = 901.
        c.exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) VALUES (?, ?, 13, -120, "
               "'NOK')",
               {orId - 3667, orId});
        // The blank after the name and the carriage return with blanks in the address matter: the
        // second test expects the name trimmed and the address split into two trimmed lines.
        c.exec("INSERT INTO UTBETALING (UB_BT_ID, UB_NAVN, UB_KONTO, UB_TELEFON, UB_ADRESSE) "
               "VALUES (?, 'Kari ', '86011117947', '99887766', ?)",
               {orId - 3667, QString("Storgata 1\r Postboks 2 ")});
    }
}

} // namespace

class TestDbShopTenders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activeTendersInPageOrder()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        shopTendersPayouts(database.connection());
        ShopTenders tenders(database.connection());
        QList<qint64> ids;
        for (const TenderRow& row : tenders.ActiveTenders(false, false))
            ids.append(row.Bf_Id);
        // Tender 13 comes last in spite of its id because it was moved to page 2. Tender 8 is
        // missing because it was made inactive, and 1 turns up only in the call below with both
        // flags set.
        QCOMPARE(ids, QList<qint64>({2, 3, 4, 5, 7, 11, 30, 100, 13}));
        const QList<TenderRow> all = tenders.ActiveTenders(true, true);
        QCOMPARE(all.first().Bf_Id, qint64(1));
        QVERIFY(all.first().IsCash);
        const TenderRow sek =
            *std::find_if(all.begin(), all.end(), [](const TenderRow& r) { return r.Bf_Id == 30; });
        QCOMPARE(sek.Bf_Vu_Kurs, Money::fromUnits(95));
        QCOMPARE(sek.Bf_Vu_Enhet, qint64(100));
        // The SEK tender was inserted without BF_MAKS_BELOP, and a missing limit reads as this
        // amount.
        QCOMPARE(sek.MaxAmount, Money::fromUnits(99999999));
        const TenderRow payout = all.last();
        QCOMPARE(payout.MaxAmount, Money::fromUnits(5000));
        QVERIFY(tenders.IsTenderActive(100));
        QVERIFY(!tenders.IsTenderActive(8));
        for (const ChangeCurrency& other : tenders.OtherCurrencies())
            QVERIFY(other.Vu_Id.trimmed() != tenders.ShopCurrency());
    }

    void stoppablePayoutAndItsStop()
    {
        TestDatabase database;
        upgradeToProgramSchema(database);
        db::Connection& c = database.connection();
        shopTendersPayouts(c);
        const auto found = StoppedPayouts::FindStoppable(c, 4567);
        QVERIFY(found.has_value());
        QCOMPARE(found->Ub_Bt_Id, qint64(900));
        QCOMPARE(found->Navn, QString("Kari"));
        QCOMPARE(found->Belop, Money::fromUnits(-120));
        QVERIFY(!StoppedPayouts::FindStoppable(c, 4568).has_value()); // in a settlement

        PayoutDetails details;
        QVERIFY(details.load(c, 900));
        // The eleven digits 86011117947 are cut after the fourth and the sixth.
        QCOMPARE(QStringList({details.Account1, details.Account2, details.Account3}),
                 QStringList({"8601", "11", "17947"}));
        QCOMPARE(QStringList({details.Address1, details.Address2}),
                 QStringList({"Storgata 1", "Postboks 2"}));

        // AddStopToSave gets no connection; the stop reaches the database in batch.run, so the
        // checks on the stored result must come after it.
        SaveOrderBatch batch;
        StoppedPayouts::AddStopToSave(batch, 900);
        batch.run(c);
        QVERIFY(!StoppedPayouts::FindStoppable(c, 4567).has_value());
        QCOMPARE(c.query("SELECT UB_STATUS FROM UTBETALING WHERE UB_BT_ID = 900").first("UB_STATUS").toInt(),
                 1);
        // A second reversal of the same payout cannot be saved.
        QVERIFY_THROWS_EXCEPTION(Exception, batch.run(c));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbShopTenders)
#include "tst_db_shoptenders.moc"
