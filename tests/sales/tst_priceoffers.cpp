/*
 * Runs the two-for-one and coupon passes of PriceOffers against a receipt held in memory and
 * checks the discounts, prices and coupon uses they leave behind. Each case builds an
 * OfferReceipt, puts offers in its OfferTable, adds a coupon or runs two-for-one detection,
 * appends order lines and then starts the pass. The pass works directly on the receipt's line
 * table and may split lines, so results are read back row by row.
 */
#include "sales/DiscountRules.h"
#include "sales/PriceOffers.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

Money offerKr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

// The valid offers of a shop, as the offer queries would return them.
struct OfferTable final : IOfferSource
{
    QList<OfferLine> lines;
    // The ids of each coupon lookup in call order, so a test can prove which offers were asked
    // for, or that none were.
    QList<QList<qint64>> couponQueries;

    void add(qint64 prId, const QString& vaId, int method, Percent fixed = {}, TNullable<Money> price = {},
             int type = 0)
    {
        // The line wants type before method and price before the fixed percentage, unlike the
        // parameters above. Type and method are both int, so swapping them would compile.
        lines.append({prId, vaId, type, method, price, fixed});
    }
    QList<OfferLine> CouponOfferLines(const QList<qint64>& ids, const QStringList& products) override
    {
        couponQueries.append(ids);
        QList<OfferLine> found;
        for (const OfferLine& line : lines)
            if (ids.contains(line.Pr_Id) && products.contains(line.Va_Id, Qt::CaseInsensitive))
                found.append(line);
        return found;
    }
    QList<OfferLine> TwoForOneOfferLines(const QStringList& products) override
    {
        QList<OfferLine> found;
        for (const OfferLine& line : lines)
            if (line.Pr_Beregningsmetode == 4 && line.Pr_Type <= 1 &&
                products.contains(line.Va_Id, Qt::CaseInsensitive))
                found.append(line);
        return found;
    }
    bool IsTwoForOneActive() override
    {
        return std::any_of(lines.begin(), lines.end(),
                           [](const OfferLine& line) { return line.Pr_Beregningsmetode == 4; });
    }
};

struct OfferReceipt
{
    // Members are destroyed in reverse order, so the pass goes before the receipt, offers and
    // fixture it was built on.
    SalesFixture f;
    OfferTable offers;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<PriceOffers> pass;

    OfferReceipt()
    {
        // A line with a product missing from the catalogue is refused on posting, so the three
        // products are registered first.
        for (const char* product : {"A", "B", "C"})
            f.catalogue.add(QString::fromLatin1(product), 100);
        ordre = f.makeOrdre();
        ordre->NewReceipt();
        // Coupon offers run with these two values; with parse method 1 the same kind of coupon
        // does nothing, as nothingWithoutCouponService shows.
        PriceOfferSettings settings;
        settings.OculosEnabled = true;
        settings.OculosParseMethod = 2;
        // The callback gives the clerk's highest allowed discount; 100 % keeps it from limiting
        // the cases that use this pass.
        pass = std::make_unique<PriceOffers>(*ordre, offers, f.prompter, settings,
                                             [] { return Percent::fromWhole(100); });
    }

    // Appends one line at 25 % VAT. The quantity is in thousandths, so 2500 is 2.5 items, and a
    // negative retail price means the same as the sale price.
    void line(const QString& vaId, qint64 thousandths, qint64 priceOre, qint64 retailOre = -1)
    {
        db::MemTable& l = ordre->memOrdrelinje;
        l.append();
        l.setValue("Ol_Va_Id", vaId);
        l.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromThousandths(thousandths)));
        l.setValue("Ol_Salgspris", QVariant::fromValue(offerKr(priceOre)));
        l.setValue("Ol_Utgangspris", QVariant::fromValue(offerKr(priceOre)));
        l.setValue("Ol_VeilPris", QVariant::fromValue(offerKr(retailOre < 0 ? priceOre : retailOre)));
        l.setValue("Ol_Mvasats", QVariant::fromValue(Percent::fromWhole(25)));
        l.post();
    }

    // Goes by row number and leaves the current row alone. Lines split by a pass show up as extra
    // rows.
    QList<Quantity> quantities()
    {
        QList<Quantity> result;
        db::MemTable& l = ordre->memOrdrelinje;
        for (int row = 0; row < l.recordCount(); ++row)
            result.append(l.valueAt(row, l.fieldIndex("Ol_Antall")).value<Quantity>());
        return result;
    }
    QList<Percent> discounts()
    {
        QList<Percent> result;
        db::MemTable& l = ordre->memOrdrelinje;
        for (int row = 0; row < l.recordCount(); ++row)
            result.append(l.valueAt(row, l.fieldIndex("Ol_Rabatt")).value<Percent>());
        return result;
    }
    Money total() { return ordre->memOrdre.asMoney("Or_TotalInklMva").roundedTo(2); }
    // Reads the first coupon only, which is enough while a case has one coupon at a time.
    Quantity usesLeft()
    {
        ordre->tables.memKupong.first();
        return ordre->tables.memKupong.asQuantity("Pr_Antall");
    }
};

// A third as ratioPercent gives it, 100.00 of 300.00, so the comparison does not hang on how many
// decimals a literal has.
Percent third()
{
    return ratioPercent(offerKr(10000), offerKr(30000));
}

} // namespace

class TestPriceOffers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoForOne_data()
    {
        QTest::addColumn<QList<qint64>>("quantities"); // thousandths, one line each of product A or B
        QTest::addColumn<QList<qint64>>("prices");     // øre
        QTest::addColumn<QList<Percent>>("discounts");
        QTest::addColumn<Money>("total");
        // The cheaper item is free and its price is spread over the pair: 100.00 of 300.00 is a
        // third off each line, leaving 200.00.
        QTest::newRow("200 and 100: both a third off")
            << QList<qint64>{1000, 1000} << QList<qint64>{20000, 10000} << QList<Percent>{third(), third()}
            << offerKr(20000);
        // The line becomes three lines of one. Two of them share 100.00 off 200.00, which is 50 %
        // each, and the third stays at full price: 50 + 50 + 100 = 200.
        QTest::newRow("quantity 3 split, the dearest two pair")
            << QList<qint64>{3000} << QList<qint64>{10000}
            << QList<Percent>{Percent::fromWhole(50), Percent::fromWhole(50), Percent()} << offerKr(20000);
        QTest::newRow("quantity 2 without any coupon use")
            << QList<qint64>{2000} << QList<qint64>{5000}
            << QList<Percent>{Percent::fromWhole(50), Percent::fromWhole(50)} << offerKr(5000);
        QTest::newRow("single line gets nothing")
            << QList<qint64>{1000} << QList<qint64>{5000} << QList<Percent>{Percent()} << offerKr(5000);
    }
    void twoForOne()
    {
        QFETCH(QList<qint64>, quantities);
        QFETCH(QList<qint64>, prices);
        QFETCH(QList<Percent>, discounts);
        QFETCH(Money, total);
        OfferReceipt r;
        r.offers.add(7, "A", 4);
        r.offers.add(7, "B", 4);
        r.pass->DetectTwoForOne();
        QVERIFY(r.pass->TwoForOneIsActive);
        for (int i = 0; i < quantities.size(); ++i)
            r.line(i == 0 ? "A" : "B", quantities.at(i), prices.at(i));
        r.pass->Apply();
        QCOMPARE(r.discounts(), discounts);
        QCOMPARE(r.total(), total);
        QVERIFY(r.f.prompter.problems().isEmpty());
    }

    void twoForOneIsRebuiltFromScratch()
    {
        OfferReceipt r;
        r.offers.add(7, "A", 4);
        r.pass->DetectTwoForOne();
        r.line("A", 1000, 10000);
        r.line("A", 1000, 10000);
        r.pass->Apply();
        r.ordre->memOrdrelinje.last();
        r.ordre->memOrdrelinje.edit();
        // The second line leaves the pair, so the next pass must take the discount and the flag
        // back from the first. The deleted line keeps the 50 % it had.
        r.ordre->memOrdrelinje.setValue("Ol_Deleted", true);
        r.ordre->memOrdrelinje.post();
        r.pass->Apply();
        QCOMPARE(r.discounts(), (QList<Percent>{Percent(), Percent::fromWhole(50)}));
        // Apply has to leave the cursor on the last line, as this reads the current row without
        // moving.
        QCOMPARE(r.ordre->memOrdrelinje.asBoolean("Ol_TwoForOneApplied"), true);
        r.ordre->memOrdrelinje.first();
        QCOMPARE(r.ordre->memOrdrelinje.asBoolean("Ol_TwoForOneApplied"), false);
    }

    void threeForTwoCoupon()
    {
        OfferReceipt r;
        r.offers.add(20, "A", 0);
        r.offers.add(20, "B", 0);
        r.offers.add(20, "C", 0);
        r.pass->AddCoupon("K1", 20, "555", "Tre for to", Quantity::fromUnits(3));
        r.line("A", 1000, 10000);
        r.line("B", 1000, 8000);
        r.line("C", 1000, 5000);
        r.pass->ApplyCouponOffers();
        // The cheapest item, 50.00, is free. Its share of 100 + 80 + 50 = 230 goes on each line,
        // and 180.00 remains.
        const Percent each = ratioPercent(offerKr(5000), offerKr(23000));
        QCOMPARE(r.discounts(), (QList<Percent>{each, each, each}));
        QCOMPARE(r.total(), offerKr(18000));
        QCOMPARE(r.usesLeft(), Quantity());
        QCOMPARE(r.ordre->tables.memKupongGruppe.recordCount(), 3);
        QCOMPARE(r.offers.couponQueries.last(), QList<qint64>{20});
    }

    void threeForTwoSplitsFractionalQuantity()
    {
        OfferReceipt r;
        r.offers.add(20, "A", 0);
        r.pass->AddCoupon("K1", 20, "555", "Tre for to", Quantity::fromUnits(3));
        r.line("A", 2500, 10000);
        r.pass->ApplyCouponOffers();
        // The split into 1, 1 and 0.5 stays even though no group is formed.
        QCOMPARE(r.quantities(), (QList<Quantity>{Quantity::fromUnits(1), Quantity::fromUnits(1),
                                                  Quantity::fromDecimal(5, 1)}));
        // 2.5 items never make a group of exactly three.
        QCOMPARE(r.discounts(), (QList<Percent>{Percent(), Percent(), Percent()}));
        QCOMPARE(r.usesLeft(), Quantity::fromUnits(3));
    }

    void fixedDiscountCoupon_data()
    {
        QTest::addColumn<qint64>("price"); // øre, the retail price being 100.00
        QTest::addColumn<Percent>("discount");
        QTest::addColumn<qint64>("usesLeft");
        QTest::newRow("20 % on a line at retail price")
            << qint64(10000) << Percent::fromWhole(20) << qint64(0);
        // 70.00 is already 30.00 under the retail price, more than the 20.00 the coupon gives, so
        // the line is left as it is and the coupon keeps its use.
        QTest::newRow("20 % on a line already 30 % below retail") << qint64(7000) << Percent() << qint64(1);
    }
    void fixedDiscountCoupon()
    {
        QFETCH(qint64, price);
        QFETCH(Percent, discount);
        QFETCH(qint64, usesLeft);
        OfferReceipt r;
        r.offers.add(30, "A", 1, Percent::fromWhole(20));
        r.pass->AddCoupon("K2", 30, "555", "20 prosent", Quantity::fromUnits(1));
        r.line("A", 1000, price, 10000);
        r.pass->ApplyCouponOffers();
        QCOMPARE(r.discounts(), QList<Percent>{discount});
        QCOMPARE(r.usesLeft(), Quantity::fromUnits(usesLeft));
    }

    void fixedPriceCoupon()
    {
        OfferReceipt r;
        r.offers.add(40, "A", 3, Percent(), offerKr(7900));
        r.pass->AddCoupon("K3", 40, "555", "Fastpris", Quantity::fromUnits(1));
        r.line("A", 1000, 10000);
        r.pass->ApplyCouponOffers();
        QCOMPARE(r.ordre->memOrdrelinje.asMoney("Ol_Salgspris"), offerKr(7900));
        QCOMPARE(r.usesLeft(), Quantity());
        // The next pass starts from the line's own price again.
        r.ordre->tables.memKupong.emptyTable();
        r.pass->AddCoupon("K3", 40, "555", "Fastpris", Quantity::fromUnits(1));
        r.pass->ApplyCouponOffers();
        QCOMPARE(r.ordre->memOrdrelinje.asMoney("Ol_Salgspris"), offerKr(7900));
        // The group row of the first pass is replaced, not added to.
        QCOMPARE(r.ordre->tables.memKupongGruppe.recordCount(), 1);
    }

    void highestSingleDiscountCoupon()
    {
        OfferReceipt r;
        r.offers.add(50, "A", 2, Percent::fromWhole(10));
        r.offers.add(50, "B", 2, Percent::fromWhole(10));
        r.pass->AddCoupon("K4", 50, "555", "Beste linje", Quantity::fromUnits(1));
        r.line("A", 1000, 10000);
        r.line("B", 1000, 20000);
        r.pass->ApplyCouponOffers();
        // Method 2 rewards one line only: 10 % of 200.00 is worth more than 10 % of 100.00, so B
        // gets it and one use goes.
        QCOMPARE(r.discounts(), (QList<Percent>{Percent(), Percent::fromWhole(10)}));
        QCOMPARE(r.usesLeft(), Quantity());
    }

    void nothingWithoutCouponService()
    {
        OfferReceipt r;
        PriceOfferSettings off;
        off.OculosEnabled = true;
        off.OculosParseMethod = 1;
        PriceOffers pass(*r.ordre, r.offers, r.f.prompter, off, [] { return Percent::fromWhole(100); });
        r.offers.add(30, "A", 1, Percent::fromWhole(20));
        pass.AddCoupon("K2", 30, "555", "20 prosent", Quantity::fromUnits(1));
        r.line("A", 1000, 10000);
        pass.ApplyCouponOffers();
        QCOMPARE(r.discounts(), QList<Percent>{Percent()});
        // An empty list proves that the pass stopped before asking for offers, not that it asked
        // and found none.
        QVERIFY(r.offers.couponQueries.isEmpty());
    }

    void clerkMaximumCapsTheCoupon()
    {
        OfferReceipt r;
        PriceOfferSettings on;
        on.OculosEnabled = true;
        on.OculosParseMethod = 2;
        PriceOffers pass(*r.ordre, r.offers, r.f.prompter, on, [] { return Percent::fromWhole(15); });
        r.offers.add(30, "A", 1, Percent::fromWhole(20));
        pass.AddCoupon("K2", 30, "555", "20 prosent", Quantity::fromUnits(1));
        r.line("A", 1000, 10000);
        pass.ApplyCouponOffers();
        // The 20 % of the coupon is cut down to the clerk's 15 %, not refused.
        QCOMPARE(r.discounts(), QList<Percent>{Percent::fromWhole(15)});
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPriceOffers)
#include "tst_priceoffers.moc"
