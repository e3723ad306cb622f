/*
 * Tests the discount rules on a receipt whose catalogue, screen and journal are fakes. The fixture
 * attaches the rules to a new receipt; a test then adds lines, sets limits or a customer card
 * where needed, calls one of the discount operations and reads the line table. Several operations
 * start from the current line, so the position of the table cursor is part of the setup. The cases
 * cover rounding, products that take no discount, and the limits for lines and clerks, which are
 * handled differently: some cut the discount down, others refuse it or skip the line.
 */
#include "frame/Exception.h"
#include "LookupFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Takes the amount in hundredths, so 10000 means 100,00.
Money discountKr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

// No matrix rows, no components: the discount rules alone.
struct DiscountFakeCatalogue final : IProductCatalogue
{
    Percent matrix;
    QList<ProductRecord> FindProducts(const QString&, const QString&, qint64, const QString&) override
    {
        return {};
    }
    Percent GetDiscountFromDiscountMatrix(qint64, qint64, bool, const QString&, Quantity) override
    {
        return matrix;
    }
    QList<ComponentRow> ReadComponents(const QString&) override { return {}; }
    bool IsComplaintReason(qint64) override { return false; }
    QString GetVr_IdFromVa_Id(const QString&, const QString&) override { return {}; }
};

// The back office's discount procedure, failing as a back office out of reach does.
struct UnreachableCentralDiscount final : IBackOfficeDiscount
{
    int asked = 0;
    std::optional<Percent> GetLumoraDiscount(qint64, const QString&, const QString&, const QString&, Money,
                                             bool) override
    {
        // Counted before the throw, so failed calls are included.
        ++asked;
        throw Exception(QStringLiteral("Tidsavbrudd"));
    }
};

struct DiscountFixture
{
    // The rules are built from the catalogue, screen, journal and prompter, so those are declared
    // first. The receipt comes last and is therefore destroyed before the rules.
    SalesFixture sale;
    DiscountFakeCatalogue catalogue;
    LookupFakeScreen screen;
    LookupFakeJournal journal;
    DiscountRules rules{DiscountServices{catalogue, screen, journal, sale.prompter}, LookupSettings()};
    std::unique_ptr<Ordre> ordre;

    DiscountFixture()
    {
        for (const char* id : {"V1", "V2", "V3", "GAVEKORT"})
            sale.catalogue.add(id, 10000);
        ordre = sale.makeOrdre();
        rules.attach(*ordre);
        ordre->NewReceipt();
    }
    // Writes the card's percentage and its ordinary-price flag to the receipt header. The tests
    // call ApplyDiscount afterwards to bring the lines up to date.
    void setCard(Percent percent, bool onlyOrdinary)
    {
        ordre->memOrdre.edit();
        ordre->memOrdre.setValue("Or_Ra_Rabatt", QVariant::fromValue(percent));
        ordre->memOrdre.setValue("Or_Ra_KunPaaOrdpris", onlyOrdinary);
        ordre->memOrdre.post();
    }
};

} // namespace

class TestDiscountRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A back office out of reach costs the clerk one message and one wait a pass, not one a line.
    void anUnreachableBackOfficeIsToldOnceAPass()
    {
        DiscountFixture f;
        UnreachableCentralDiscount central;
        // The fixture's own rules have no back office, so a second set is built with the failing
        // one and attached to the same receipt.
        DiscountRules rules{DiscountServices{f.catalogue, f.screen, f.journal, f.sale.prompter, &central},
                            LookupSettings()};
        rules.attach(*f.ordre);
        for (const char* id : {"V1", "V2", "V3"})
            SalesFixture::addLine(*f.ordre, id, 1000, 10000);
        f.ordre->memOrdre.edit();
        f.ordre->memOrdre.setValue("Or_Bruk_BackOffice_Rabatt_Regler", true);
        f.ordre->memOrdre.post();
        const QString told = QStringLiteral("Klarte ikke å bruke sentral rabattregel. (Tidsavbrudd)");
        f.sale.prompter.expectMessage(told).expectMessage(told);
        rules.ApplyDiscount(false);
        // Three lines, but one call: after the first failure the rest of the pass must not ask
        // again. The next pass does try again, which brings the count to 2.
        QCOMPARE(central.asked, 1);
        rules.ApplyDiscount(true);
        QCOMPARE(central.asked, 2);
        // The failure leaves the lines without a discount, so three lines at 100,00 still total
        // 300,00.
        QCOMPARE(f.ordre->memOrdre.asMoney("Or_TotalInklMva"), discountKr(30000));
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    void amountDiscountIsOneRoundedPercentage()
    {
        DiscountFixture f;
        for (const char* id : {"V1", "V2", "V3"})
            SalesFixture::addLine(*f.ordre, id, 1000, 10000);
        // 100,00 off 300,00 is rounded to 33.33 percent and put on each line. A line becomes 66,67
        // and the total 200,01, so the customer gets 99,99 off and not exactly 100,00.
        f.rules.AmountDiscount(discountKr(10000));
        db::MemTable& l = f.ordre->memOrdrelinje;
        for (l.first(); !l.eof(); l.next()) {
            QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromDecimal(3333, 2));
            QCOMPARE(l.asMoney("Ol_Linjesum").roundedTo(2), discountKr(6667));
        }
        QCOMPARE(f.ordre->memOrdre.asMoney("Or_TotalInklMva").roundedTo(2), discountKr(20001));
    }

    void amountDiscountLeavesGiftCards()
    {
        DiscountFixture f;
        SalesFixture::addLine(*f.ordre, "V1", 1000, 10000);
        SalesFixture::addLine(*f.ordre, "GAVEKORT", 1000, 10000);
        // The line added last is the current one, so the cursor is moved off the gift card before
        // the discount is given.
        f.ordre->memOrdrelinje.first();
        f.rules.AmountDiscount(discountKr(1000));
        f.ordre->memOrdrelinje.last();
        QCOMPARE(f.ordre->memOrdrelinje.asPercent("Ol_Rabatt"), Percent());
        f.ordre->memOrdrelinje.first();
        // 10,00 is measured against the 100,00 of V1 alone. Had the gift card counted in the base,
        // the result would have been 5 percent.
        QCOMPARE(f.ordre->memOrdrelinje.asPercent("Ol_Rabatt"), Percent::fromWhole(10));
    }

    void cardOnOrdinaryPriceOnlyReachesTargetPrice()
    {
        DiscountFixture f;
        SalesFixture::addLine(*f.ordre, "V1", 1000, 19000);
        db::MemTable& l = f.ordre->memOrdrelinje;
        l.edit();
        // The ordinary price is 200,00 but the line already sells at 190,00.
        l.setValue("Ol_VeilPris", QVariant::fromValue(discountKr(20000)));
        l.setValue("Ol_Utgangspris", QVariant::fromValue(discountKr(19000)));
        l.post();
        f.setCard(Percent::fromWhole(10), true);
        f.rules.ApplyDiscount(false);
        // The card's 10 percent is taken from the ordinary price, 200,00 - 20,00 = 180,00, and the
        // line is brought down to that. Taking it from the selling price would give 171,00.
        QCOMPARE(l.asMoney("Ol_Linjesum").roundedTo(2), discountKr(18000));
    }

    void customerPercentStopsAtLineMaximum_data()
    {
        QTest::addColumn<bool>("onlyOrdinary");
        QTest::newRow("card on ordinary price only") << true;
        QTest::newRow("card on all prices") << false;
    }
    void customerPercentStopsAtLineMaximum()
    {
        QFETCH(bool, onlyOrdinary);
        DiscountFixture f;
        SalesFixture::addLine(*f.ordre, "V1", 1000, 10000);
        db::MemTable& l = f.ordre->memOrdrelinje;
        l.edit();
        l.setValue("Ol_Utgangspris", QVariant::fromValue(discountKr(10000)));
        l.setValue("Ol_MaksRabatt", QVariant::fromValue(Percent::fromWhole(20)));
        l.post();
        f.setCard(Percent::fromWhole(30), onlyOrdinary);
        f.rules.ApplyDiscount(false);
        // The card's 30 percent is cut down to the line's maximum of 20 without a refusal,
        // whichever prices the card applies to.
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(20));
    }

    void clerkMaximumBoundsEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        const QString percentLimit = "Du kan gi opptil 15,00 prosent i rabatt";
        QTest::newRow("line discount") << "line" << percentLimit;
        QTest::newRow("all lines") << "all" << percentLimit;
        // The limit is given as an amount here: 15 percent of the two lines' 200,00 is 30,00.
        QTest::newRow("amount discount") << "amount"
                                         << "Du kan gi opptil kr. 30,00 i rabatt";
        QTest::newRow("discount button") << "button" << percentLimit;
        QTest::newRow("two for one") << "twoForOne" << percentLimit;
        QTest::newRow("sub-total discount") << "subtotal" << percentLimit;
    }
    void clerkMaximumBoundsEveryPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        DiscountFixture f;
        f.rules.An_Maks_Rabatt = Percent::fromWhole(15);
        SalesFixture::addLine(*f.ordre, "V1", 1000, 10000);
        SalesFixture::addLine(*f.ordre, "V2", 1000, 10000);
        const Percent twenty = Percent::fromWhole(20);
        try {
            // The requests are chosen to exceed 15 percent. The amount path, for example, asks for
            // 40,00 off 200,00, which is 20 percent.
            if (path == "line")
                f.rules.LineDiscount(twenty, false);
            else if (path == "all")
                f.rules.LineDiscount(twenty, true);
            else if (path == "amount")
                f.rules.AmountDiscount(discountKr(4000));
            else if (path == "button")
                f.rules.DiscountButton(30);
            else if (path == "twoForOne")
                f.rules.TwoForOneButton();
            else
                f.rules.ApplySubTotalDiscount(-1, twenty);
            QFAIL("the clerk's maximum was passed");
        } catch (const Exception& refusal) {
            QCOMPARE(refusal.message(), message);
        }
        // A refused discount must not be left on some of the lines, so both are checked for zero.
        db::MemTable& l = f.ordre->memOrdrelinje;
        for (l.first(); !l.eof(); l.next())
            QCOMPARE(l.asPercent("Ol_Rabatt"), Percent());
        // The maximum itself is allowed; only a discount above it is refused.
        f.rules.LineDiscount(Percent::fromWhole(15), true);
        for (l.first(); !l.eof(); l.next())
            QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(15));
    }

    void specialProductsTakeNoDiscount_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("message");
        QTest::newRow("gift card") << "GAVEKORT"
                                   << "Du kan ikke gi rabatt på gavekort";
        QTest::newRow("purse top-up") << "SMART"
                                      << "Du kan ikke gi rabatt på Sagio kort";
        QTest::newRow("Mifare top-up") << "MIFARE"
                                       << "Du kan ikke gi rabatt på Mifare kort";
    }
    void specialProductsTakeNoDiscount()
    {
        QFETCH(QString, product);
        QFETCH(QString, message);
        DiscountFixture f;
        f.sale.catalogue.add(product, 10000);
        SalesFixture::addLine(*f.ordre, "V1", 1000, 10000);
        SalesFixture::addLine(*f.ordre, product, 1000, 10000);
        // The special product was added last and is the current line, so the button is refused
        // even though V1 could take a discount.
        QVERIFY_THROWS_EXCEPTION(Exception, f.rules.DiscountButton(30));
        try {
            f.rules.LineDiscount(Percent::fromWhole(10), false);
        } catch (const Exception& refusal) {
            QCOMPARE(refusal.message(), message);
        }
        // From an ordinary line, the calls for the whole receipt must pass over the special
        // product without a refusal and leave it at zero.
        f.ordre->memOrdrelinje.first();
        f.rules.LineDiscount(Percent::fromWhole(10), true);
        f.rules.ApplySubTotalDiscount(-1, Percent::fromWhole(10));
        f.ordre->memOrdrelinje.last();
        QCOMPARE(f.ordre->memOrdrelinje.asPercent("Ol_Rabatt"), Percent());
    }

    void lineAboveItsMaximumKeepsItsDiscountOnAllLines()
    {
        DiscountFixture f;
        SalesFixture::addLine(*f.ordre, "V1", 1000, 10000);
        SalesFixture::addLine(*f.ordre, "V2", 1000, 10000);
        db::MemTable& l = f.ordre->memOrdrelinje;
        // V2 was added last, so this edit puts the maximum of 20 percent on V2 and leaves V1
        // without one.
        l.edit();
        l.setValue("Ol_MaksRabatt", QVariant::fromValue(Percent::fromWhole(20)));
        l.post();
        l.first();
        f.rules.LineDiscount(Percent::fromWhole(50), true);
        // The cursor was set to V1 before the call and is not moved here, so LineDiscount must
        // return to the line it started from after visiting them all.
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent::fromWhole(50));
        l.last();
        // 50 percent is above V2's maximum, so the line is skipped and stays at zero. It is not
        // cut down to 20, as a customer card's percentage would be.
        QCOMPARE(l.asPercent("Ol_Rabatt"), Percent());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDiscountRules)
#include "tst_discountrules.moc"
