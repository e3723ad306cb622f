/*
 * Checks receipt arithmetic at three levels: the calculated amounts of one order line, the VAT
 * summary with its row per rate, and the totals in an order's header. Each test builds its own
 * fixture or tables, so no state passes between them. Data goes in as records of the in-memory
 * tables, and results are read back from calculated fields, from the header and VAT tables, or
 * from the order's own sum methods. The order of calls matters in the totals tests: some changes
 * must reach the header by themselves, others are followed by CalcTotals.
 */
#include "sales/LineAmounts.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QTest>
#include <QVariant>

namespace {

// Amounts are written in whole øre: kr(1990) is 19.90.
Money kr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

// Marks the current line deleted and adds its correction line, as cancelling a line does.
void totalsDeleteWithCorrection(Ordre& ordre)
{
    // The line to cancel must be the current one, and its values are read out first: append()
    // makes the new record current, after which l no longer reaches the old one.
    db::MemTable& l = ordre.memOrdrelinje;
    const QString vaId = l.asString("Ol_Va_Id");
    const Quantity antall = l.asQuantity("Ol_Antall");
    const Money pris = l.asMoney("Ol_Salgspris");
    const Percent mva = l.asPercent("Ol_Mvasats");
    l.edit();
    l.setValue("Ol_Deleted", true);
    l.post();
    l.append();
    l.setValue("Ol_Va_Id", vaId);
    // Only the quantity changes sign, so 2 x 50.00 is met by -2 x 50.00 at the same rate. No
    // discount is carried over, so the pair nets to zero for an undiscounted line.
    l.setValue("Ol_Antall", QVariant::fromValue(-antall));
    l.setValue("Ol_Salgspris", QVariant::fromValue(pris));
    l.setValue("Ol_Mvasats", QVariant::fromValue(mva));
    l.setValue("Ol_Deleted", true);
    l.setValue("Ol_Korreksjon", true);
    l.post();
}

} // namespace

class TestReceiptTotals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineAmounts_data()
    {
        // The column types must match the row data exactly, hence the qint64 casts below; QTest
        // stops on a plain int in a qint64 column.
        QTest::addColumn<qint64>("antall"); // thousandths
        QTest::addColumn<qint64>("pris");   // øre
        QTest::addColumn<qint64>("rabatt"); // hundredths of a percent
        QTest::addColumn<qint64>("mva");    // whole percent
        QTest::addColumn<qint64>("kost");   // øre
        QTest::addColumn<Money>("eksRabatt");
        QTest::addColumn<Money>("linjesum");
        QTest::addColumn<Money>("linjesumEksMva");
        QTest::addColumn<Money>("prisEksMva");
        QTest::addColumn<Money>("dekningsbidrag");
        // 3 x 100.00 less 10 % is 270.00, and 270.00 / 1.25 is 216.00. The contribution takes off
        // 3 x 50.00 in cost, leaving 66.00. The price without VAT, 100.00 / 1.25, leaves the
        // discount out.
        QTest::newRow("3 x 100 at 10 %, 25 % VAT")
            << qint64(3000) << qint64(10000) << qint64(1000) << qint64(25) << qint64(5000) << kr(30000)
            << kr(27000) << kr(21600) << kr(8000) << kr(6600);
        // The sums take the sign of the quantity, the unit price does not: -39.80 / 1.15 is
        // -34.608696, while 19.90 / 1.15 is 17.304348.
        QTest::newRow("return line") << qint64(-2000) << qint64(1990) << qint64(0) << qint64(15) << qint64(0)
                                     << kr(-3980) << kr(-3980) << Money::fromMicros(-34608696)
                                     << Money::fromMicros(17304348) << Money::fromMicros(-34608696);
        // 1.234 x 9.99 is 12.32766, and 87.5 % of that is 10.7867025, kept to six decimals as
        // 10.786703. Rounding to øre would give 10.79 and fail here.
        QTest::newRow("weight, discount kept unrounded")
            << qint64(1234) << qint64(999) << qint64(1250) << qint64(0) << qint64(0)
            << Money::fromMicros(12327660) << Money::fromMicros(10786703) << Money::fromMicros(10786703)
            << kr(999) << Money::fromMicros(10786703);
        QTest::newRow("full discount") << qint64(1000) << qint64(5000) << qint64(10000) << qint64(25)
                                       << qint64(0) << kr(5000) << Money() << Money() << kr(4000) << Money();
    }
    void lineAmounts()
    {
        QFETCH(qint64, antall);
        QFETCH(qint64, pris);
        QFETCH(qint64, rabatt);
        QFETCH(qint64, mva);
        QFETCH(qint64, kost);
        SalesFixture f;
        auto ordre = f.makeOrdre();
        db::MemTable& l = ordre->memOrdrelinje;
        l.append();
        l.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromThousandths(antall)));
        l.setValue("Ol_Salgspris", QVariant::fromValue(kr(pris)));
        l.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromDecimal(rabatt, 2)));
        l.setValue("Ol_Mvasats", QVariant::fromValue(Percent::fromWhole(mva)));
        l.setValue("Ol_Kostpris", QVariant::fromValue(kr(kost)));
        // The record is still being appended, with no post() before the reads, so the calculated
        // fields must follow the values as they are set.
        QTEST(l.asMoney("Ol_LinjeSumEksRabatt"), "eksRabatt");
        QTEST(l.asMoney("Ol_Linjesum"), "linjesum");
        QTEST(l.asMoney("Ol_LinjesumEksMva"), "linjesumEksMva");
        QTEST(l.asMoney("Ol_PrisEksMva"), "prisEksMva");
        QTEST(l.asMoney("Ol_Dekningsbidrag"), "dekningsbidrag");
    }

    void vatSummaryRows()
    {
        ReceiptTables tables;
        TMoms moms(tables.memMoms);
        QCOMPARE(moms.TotalMomsBelop(), Money());
        moms.Accumulate(kr(10000), Percent::fromWhole(25));
        moms.Accumulate(kr(11500), Percent::fromWhole(15));
        // A rate met again joins its row: 100.00 + 25.00 makes a base of 125.00 with VAT included,
        // and 25/125 of it is 25.00 in VAT.
        moms.Accumulate(kr(2500), Percent::fromWhole(25));
        moms.Accumulate(kr(10000), Percent());
        QCOMPARE(moms.Count(), 3);
        db::MemTable& m = tables.memMoms;
        // The rows are expected as 25, 15 and 0 %, which is both falling rate and order of
        // arrival; this data does not tell the two apart.
        m.first();
        QCOMPARE(m.asPercent("Sats"), Percent::fromWhole(25));
        QCOMPARE(m.asMoney("Grunnlag"), kr(12500));
        QCOMPARE(m.asMoney("Belop"), kr(2500));
        m.next();
        QCOMPARE(m.asPercent("Sats"), Percent::fromWhole(15));
        QCOMPARE(m.asMoney("Belop"), kr(1500));
        m.last();
        QCOMPARE(m.asMoney("Belop"), Money());
        QCOMPARE(moms.TotalMomsBelop(), kr(4000));
    }

    void totalsWithTwoRatesDeletedLinesAndCorrections()
    {
        SalesFixture f;
        for (const char* product : {"A", "B", "C", "GAVEKORT"})
            f.catalogue.add(product, 100);
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        SalesFixture::addLine(*ordre, "A", 3000, 10000, 25, 10); // 270
        SalesFixture::addLine(*ordre, "B", 1000, 11500, 15);     // 115
        SalesFixture::addLine(*ordre, "C", 2000, 5000, 25);      // 100, deleted below
        // Works on the current line, so it has to follow directly after C is added.
        totalsDeleteWithCorrection(*ordre);
        SalesFixture::addLine(*ordre, "GAVEKORT", 1000, 50000, 0); // 500
        ordre->CalcTotals();

        db::MemTable& h = ordre->memOrdre;
        // 270.00 + 115.00 + 500.00; C's 100.00 and its correction of -100.00 cancel out.
        QCOMPARE(h.asMoney("Or_TotalInklMva"), kr(88500));
        // The VAT taken off is 270.00 x 25/125 = 54.00 and 115.00 x 15/115 = 15.00; the gift card
        // carries none.
        QCOMPARE(h.asMoney("Or_TotalEksMva"), kr(88500 - 5400 - 1500));
        // Before discount, A counts as 300.00 instead of 270.00; the next figure also leaves out
        // the gift card's 500.00.
        QCOMPARE(h.asMoney("Or_TotalFoerRabattInklMva"), kr(30000 + 11500 + 50000));
        QCOMPARE(h.asMoney("Or_TotalFoerRabattUtenGavekortInklMva"), kr(30000 + 11500));
        QCOMPARE(h.asMoney("Or_TotalEksGavekortInklMva"), kr(38500));
        QCOMPARE(h.asMoney("Or_TotalEksGavekortEksMva"), kr(38500 - 5400 - 1500));
        // The gift card's zero rate has a row of its own beside 25 and 15 %.
        QCOMPARE(ordre->Moms().Count(), 3);
        db::MemTable& m = ordre->tables.memMoms;
        m.first();
        QCOMPARE(m.asMoney("Grunnlag"), kr(27000)); // the deleted line and its correction net to zero
        QCOMPARE(m.asMoney("Belop"), kr(5400));
        QCOMPARE(ordre->GetGiftCardTotal(), kr(50000));
        QVERIFY(f.view.totalChanges > 0);
    }

    // The totals remember each line's figures; whatever way a line changes or goes, they follow.
    void totalsFollowEveryChangeOfTheLines()
    {
        SalesFixture f;
        for (const char* product : {"A", "B", "C", "D"})
            f.catalogue.add(product, 100);
        auto ordre = f.makeOrdre();
        db::MemTable& h = ordre->memOrdre;
        db::MemTable& l = ordre->memOrdrelinje;
        db::MemTable& m = ordre->tables.memMoms;
        ordre->NewReceipt();
        SalesFixture::addLine(*ordre, "A", 1000, 10000, 25);
        SalesFixture::addLine(*ordre, "B", 1000, 11500, 15);
        SalesFixture::addLine(*ordre, "C", 1000, 30000, 25);
        QCOMPARE(h.asMoney("Or_TotalInklMva"), kr(51500));

        // Record numbers count from 0, so this is line B.
        l.setRecNo(1);
        l.edit();
        l.setValue("Ol_Salgspris", QVariant::fromValue(kr(99900)));
        // The abandoned price of 999.00 must leave no trace, even when the totals are calculated
        // afterwards.
        l.cancel();
        ordre->CalcTotals();
        QCOMPARE(h.asMoney("Or_TotalInklMva"), kr(51500));

        // B is still current after the cancel. No CalcTotals follows, so the deletion itself must
        // take its 115.00 out of the header and remove the 15 % row, which has no lines left.
        l.deleteRecord(); // the middle line: the lines after it move up
        QCOMPARE(h.asMoney("Or_TotalInklMva"), kr(40000));
        QCOMPARE(m.recordCount(), 1);
        QCOMPARE(ordre->Moms().TotalMomsBelop(), kr(8000));

        // The image holds A and C, 400.00 together, to be brought back after another receipt has
        // used the same tables.
        const QByteArray parked = l.saveImage();
        ordre->NewReceipt(); // the RecIds start again at 1
        SalesFixture::addLine(*ordre, "D", 1000, 5000, 15);
        // D takes over a RecId that A had, so figures remembered by RecId from the old receipt
        // would show up here as a wrong total.
        QCOMPARE(h.asMoney("Or_TotalInklMva"), kr(5000));
        QCOMPARE(h.asMoney("Or_TotalFoerRabattUtenGavekortInklMva"), kr(5000));
        m.first();
        QCOMPARE(m.asPercent("Sats"), Percent::fromWhole(15));

        l.loadImage(parked);
        ordre->CalcTotals();
        // The reloaded lines replace D's figures altogether: its 50.00 and its 15 % row must both
        // be gone.
        QCOMPARE(h.asMoney("Or_TotalInklMva"), kr(40000));
        QCOMPARE(m.recordCount(), 1);
        m.first();
        QCOMPARE(m.asPercent("Sats"), Percent::fromWhole(25));
        QCOMPARE(m.asMoney("Grunnlag"), kr(40000));
    }

    void suspendedTotalsWaitForTheEnd()
    {
        SalesFixture f;
        f.catalogue.add("A", 100);
        auto ordre = f.makeOrdre();
        ordre->NewReceipt();
        ordre->SuspendCalcTotals = true;
        SalesFixture::addLine(*ordre, "A", 1000, 10000);
        // While suspended, the header keeps the zero of the new receipt although a line of 100.00
        // exists.
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"), Money());
        ordre->SuspendCalcTotals = false;
        ordre->CalcTotals();
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"), kr(10000));
    }

    void paymentSums()
    {
        SalesFixture f;
        auto ordre = f.makeOrdre();
        db::MemTable& p = ordre->tables.memBetalingTransaksjon;
        const auto pay = [&](int bfId, const char* name, qint64 ore) {
            p.append();
            p.setValue("Bf_Id", bfId);
            p.setValue("Bf_Navn", QString::fromUtf8(name));
            p.setValue("Belop", QVariant::fromValue(kr(ore)));
            p.post();
        };
        // The trailing blank in the name is deliberate: the notes below must come out without it.
        pay(2, "Bankkort ", 15050);
        pay(1, "Kontant", 0);
        pay(19, "Vipps", -2000);
        // Moves off the last payment so that the recNo() check can show that PaymentTotal leaves
        // the current record where it was.
        p.first();
        QCOMPARE(ordre->PaymentTotal(), kr(13050));
        QCOMPARE(p.recNo(), 0);
        // The zero payment is left out of the notes, while the negative one is listed and also
        // lowers the total: 150.50 - 20.00 = 130.50.
        QCOMPARE(ordre->GetPaymentNotes(), QStringLiteral("Bankkort 150.50, Vipps -20.00"));
    }
};

// The class is declared in a .cpp file, so the moc output must be included below it, or the
// Q_OBJECT members stay undefined at link time.
LUMORA_GUILESS_TEST_MAIN(TestReceiptTotals)
#include "tst_receipttotals.moc"
