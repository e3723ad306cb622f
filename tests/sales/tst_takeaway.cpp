/*
 * Switches a two-line receipt to take-away and back, and checks rate, price and total after each
 * switch. Each data row describes the first line; a fixed line of 10 kr stands beside it to show
 * that the whole receipt is summed and that the discount rules run once, not once per line. Both
 * switches act on the same order, so the second starts from what the first one left behind.
 */
#include "sales/TakeAway.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QTest>
#include <QVariant>

namespace {

// One line as take-away finds it: prices in kr, rates in whole percent; a take-away rate of -1 is none
// (left empty), a take-away price below -1 is left empty.
struct TakeAwayLine
{
    qint64 utgangspris;
    qint64 salgspris;
    qint64 normalRate;
    qint64 takeAwayRate;
    qint64 ownPrice;
    bool handPriced;
};

void addTakeAwayLine(Ordre& ordre, const TakeAwayLine& line)
{
    db::MemTable& l = ordre.memOrdrelinje;
    l.append();
    l.setValue("Ol_Va_Id", QStringLiteral("V1"));
    l.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(1)));
    l.setValue("Ol_Utgangspris", QVariant::fromValue(Money::fromUnits(line.utgangspris)));
    l.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromUnits(line.salgspris)));
    l.setValue("Ol_Mvasats", QVariant::fromValue(Percent::fromWhole(line.normalRate)));
    // Both fields start at the normal rate; Ol_Mvasats is the one the test expects to change with
    // the switch.
    l.setValue("Ol_Mvasats2", QVariant::fromValue(Percent::fromWhole(line.normalRate)));
    // A take-away rate of 0 is stored as a real rate; only a negative one leaves the field empty.
    if (line.takeAwayRate >= 0)
        l.setValue("Ol_Mvasats3", QVariant::fromValue(Percent::fromWhole(line.takeAwayRate)));
    // -1 is written as a value and -2 leaves the field empty, so the test can show that both mean
    // no price.
    if (line.ownPrice >= -1)
        l.setValue("Ol_TaMedHjemPris", QVariant::fromValue(Money::fromUnits(line.ownPrice)));
    l.setValue("Ol_ManuellPris", line.handPriced);
    l.post();
}

} // namespace

// Lets QTest carry the struct in a data column. The macro specialises a Qt template, so it stands
// outside the unnamed namespace.
Q_DECLARE_METATYPE(TakeAwayLine)

// The take-away switch of a receipt: each line's rate and price on and off, the discount rules once for
// every line, and the totals recomputed from the repriced lines.
class TestTakeAway : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachLineTakesItsTakeAwayRateAndPriceAndBack_data()
    {
        QTest::addColumn<TakeAwayLine>("line");
        QTest::addColumn<qint64>("onRate");
        QTest::addColumn<QString>("onPrice");
        QTest::addColumn<QString>("offPrice");
        // The price without VAT is kept: 112 / 1.12 is 100, and 100 x 1.25 is 125.00.
        QTest::newRow("12 % eat-in, 25 % take-away")
            << TakeAwayLine{112, 112, 12, 25, -2, false} << 25LL << "125.00"
            << "112.00";
        // Converting by rate would give 150 / 1.25 x 1.15 = 138.00, so 99.00 can only come from
        // the line's own price.
        QTest::newRow("its own take-away price, whatever its rates")
            << TakeAwayLine{150, 150, 25, 15, 99, false} << 15LL << "99.00"
            << "150.00";
        QTest::newRow("a take-away price of -1 is none")
            << TakeAwayLine{112, 112, 12, 25, -1, false} << 25LL << "125.00"
            << "112.00";
        QTest::newRow("an empty take-away price is none")
            << TakeAwayLine{112, 112, 12, 25, -2, false} << 25LL << "125.00"
            << "112.00";
        // The line sells at 28 but starts from 30, and both switches end at 30.00: the earlier
        // selling price is not restored.
        QTest::newRow("no take-away rate: its own rate, repriced from its starting price")
            << TakeAwayLine{30, 28, 25, -1, -2, false} << 25LL << "30.00"
            << "30.00";
        // The hand-set 50 is lost both ways: 125.00 is worked out from the starting price of 112,
        // and switching back gives 112.00.
        QTest::newRow("a hand-priced line moves with the others")
            << TakeAwayLine{112, 50, 12, 25, -2, true} << 25LL << "125.00"
            << "112.00";
    }
    void eachLineTakesItsTakeAwayRateAndPriceAndBack()
    {
        QFETCH(TakeAwayLine, line);
        QFETCH(qint64, onRate);
        QFETCH(QString, onPrice);
        QFETCH(QString, offPrice);
        SalesFixture sale;
        for (const char* id : {"V1", "V2"})
            sale.catalogue.add(id, 10000);
        std::unique_ptr<Ordre> ordre = sale.makeOrdre();
        ordre->NewReceipt();
        addTakeAwayLine(*ordre, line);
        // A line of 10 kr without a take-away rate or price beside it.
        addTakeAwayLine(*ordre, TakeAwayLine{10, 10, 15, -1, -2, false});
        // Adding lines leaves the second one current. The checks below read through the current
        // record, so it must be the line from the data row.
        ordre->memOrdrelinje.first();
        TakeAway takeAway(*ordre, sale.discounts);
        db::MemTable& l = ordre->memOrdrelinje;

        QVERIFY(takeAway.Toggle());
        QVERIFY(ordre->memOrdre.asBoolean("Or_Takeaway"));
        // The current line stays where the clerk had it.
        QCOMPARE(l.recNo(), 0);
        QCOMPARE(l.asPercent("Ol_Mvasats"), Percent::fromWhole(onRate));
        QCOMPARE(l.asMoney("Ol_Salgspris").toString(QLocale::c(), 2), onPrice);
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"),
                 Money::fromSqlValue(onPrice) + Money::fromUnits(10));
        // One entry for two lines: the discount rules ran once for the whole receipt.
        QCOMPARE(sale.discounts.calls, QList<bool>{false});
        // Totals must not be left suspended after the switch, or later line changes would not
        // reach the header.
        QVERIFY(!ordre->SuspendCalcTotals);

        // Toggle returns the new state, so false means that take-away is now off.
        QVERIFY(!takeAway.Toggle());
        QCOMPARE(l.asPercent("Ol_Mvasats"), Percent::fromWhole(line.normalRate));
        QCOMPARE(l.asMoney("Ol_Salgspris").toString(QLocale::c(), 2), offPrice);
        QCOMPARE(ordre->memOrdre.asMoney("Or_TotalInklMva"),
                 Money::fromSqlValue(offPrice) + Money::fromUnits(10));
    }
};

LUMORA_TEST_MAIN(TestTakeAway)
#include "tst_takeaway.moc"
