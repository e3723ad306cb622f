/*
 * Runs typed and scanned numbers through FindItem against an upgraded test database, with the real
 * ShopCatalogue, DiscountRules and ComponentProducts and with fakes for screen, sound, dialogs and
 * journals. A test usually builds a FindItemShop with an open receipt, sets inputs such as the
 * keypad quantity, the return key or a field of memOrdre, calls Find, and reads the result from
 * memOrdrelinje. The inputs must be in place before Find, which uses them for the line it adds.
 * The product rows are seeded once and shared, so a test that adds a row or a view removes it
 * again before it compares anything.
 */
#include "frame/db/Connection.h"
#include "LookupFakes.h"
#include "sales/ShopCatalogue.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// Expected prices are written as whole øre to keep them exact: 1234 becomes 12.34 and 10000
// becomes 100.00.
Money findKr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

// A receipt over the shop database: the real catalogue, discount rules and component expansion.
struct FindItemShop
{
    // Declaration order matters from here down. The catalogue, screen, discountJournal and
    // prompter must exist before discounts and components are built from them, and ordre and find
    // come last so that they are destroyed before the objects they were given.
    ShopCatalogue catalogue;
    SalesFakeNumberSeries numbers;
    SalesFakeFiscal fiscal;
    SalesFakeJournal journal;
    SalesFakeView view;
    ScriptedPrompter prompter;
    ManualClock clock;
    LookupSoundRecorder sound;
    LookupFakeCards cards;
    LookupFakeDialogs dialogs;
    LookupFakeScreen screen;
    LookupFakeJournal discountJournal;
    DiscountRules discounts;
    ComponentProducts components;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<FindItem> find;

    // The receipt needs the discount and component objects as services, and those need the receipt
    // in turn. The knot is untied by building them first, handing them to Ordre, and attaching the
    // finished receipt to them afterwards.
    FindItemShop(db::Connection& connection, LookupSettings settings)
        : catalogue(connection)
        , discounts(DiscountServices{catalogue, screen, discountJournal, prompter}, settings)
        , components(catalogue)
    {
        OrdreServices services{numbers,   fiscal,  journal, catalogue, components,
                               discounts, nullptr, view,    prompter,  clock};
        ordre = std::make_unique<Ordre>(services, SalesFixture::shopSettings(), DiscountLevels{},
                                        QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // Both attach calls come before NewReceipt, so the rules and the component expansion know
        // the receipt by the time it is opened.
        discounts.attach(*ordre);
        find = std::make_unique<FindItem>(
            FindItemServices{*ordre, catalogue, discounts, cards, dialogs, screen, sound, prompter},
            settings);
        // A component is sold through the same lookup as a scan: its quantity is put on the fake
        // keypad and Find is called again, so Find is re-entered while a composite is being
        // expanded. The callback captures this, so a FindItemShop must stay where it was built.
        components.attach(*ordre, [this](const QString& vaId, Quantity qty) {
            screen.keypad = qty;
            find->Find(vaId);
        });
        ordre->NewReceipt();
    }
};

} // namespace

class TestDbFindItem : public QObject
{
    Q_OBJECT

private:
    // One database serves the whole class. Whatever a test leaves in it is seen by the tests that
    // run after it.
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    void exec(const QString& sql) { connection().exec(sql); }

private Q_SLOTS:
    // Qt Test runs this once before the first test. The literals here are the source of the
    // expected values below, so changing a price, a rate or an alias means changing the tests that
    // count on it.
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // Staff pricing takes three linked rows: this price category 2, employee 10 pointing to
        // it, and the PRIS row further down that gives P1 the price 80 in category 2 against 100
        // in VARE.
        exec("INSERT INTO PRISKATEGORI (PI_ID, PI_NAVN, PI_INKLMVA) VALUES (2, 'Ansatt', 1)");
        exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_PI_ID) VALUES ('10', 'Kari', 2)");
        exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
             "('123450', 'Ost', 99, 99, 15), ('3012345012349', 'Kode 30', 45, 45, 25), "
             "('123456789', 'Kort nummer', 10, 10, 25), ('P1', 'Pute', 100, 100, 25), "
             "('K', 'Kurv', 500, 500, 25), ('A', 'Eple', 1, 1, 25), ('B', 'Banan', 1, 1, 25), "
             "('C', 'Ring C', 10, 10, 25), ('D', 'Ring D', 10, 10, 25)");
        // M2 is inserted ahead of M1, and again in the alias rows, so a lookup that merely
        // returned rows in insertion order would give M2 and fail the shared alias test.
        exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
             "('M2', 'Melk lett', 20, 20, 15), ('M1', 'Melk hel', 21, 21, 15)");
        exec("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID) VALUES ('P1', 'ALIAS1'), ('M2', 'MELK'), ('M1', "
             "'MELK')");
        exec("INSERT INTO VAREGRP (VGR_ID, VGR_NAVN) VALUES ('G1', 'Tekstil'), ('G2', 'Mat')");
        exec("INSERT INTO KUNDEGRUPPE (KG_ID, KG_NAVN) VALUES (7, 'Storkunde')");
        exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS, VA_VGR_ID, VA_MAKSRABATT) "
             "VALUES ('T', 'Teppe', 200, 200, 25, 'G1', 50), ('U', 'Ull', 200, 200, 25, 'G2', 50)");
        // The matrix covers only group G1, with 10 % from 2 to 5 pieces. T is in G1 and U in G2,
        // at the same price, so the product group is what separates them.
        exec("INSERT INTO RABATTMATRISE (RM_KG_ID, RM_VGR_ID, RM_FRA, RM_TIL, RM_RABATT, RM_KUNPAAORDPRIS) "
             "VALUES (7, 'G1', 2, 5, 10, 0)");
        exec("INSERT INTO PRIS (PS_VA_ID, PS_PI_ID, PS_PRISEN) VALUES ('P1', 2, 80)");
        // K holds two A at 80 each and one B without a price of its own. C and D contain each
        // other, which makes the cycle that must be refused.
        exec("INSERT INTO DELVARE (DV_HOVED_VA_ID, DV_DELVARE_VA_ID, DV_ANTALL, DV_PRIS) VALUES "
             "('K', 'A', 2, 80), ('K', 'B', 1, NULL), ('C', 'D', 1, NULL), ('D', 'C', 1, NULL)");
    }
    void cleanupTestCase() { database_.reset(); }

    // Qt Test calls scannedCodes once for each row here. The column names and types must match the
    // QFETCH lines exactly, as a mismatch shows up only when the test runs.
    void scannedCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("product");
        QTest::addColumn<qint64>("priceOre");
        QTest::addColumn<qint64>("qtyThousandths");
        QTest::addColumn<bool>("returning");
        // After the prefix come 123450, then 1234, then a last digit. Prefix 20 reads 1234 as
        // 12.34, prefix 21 reads it as 123.40, and prefix 22 reads 0123 as 123.00. The 99 in VARE
        // is then not used.
        QTest::newRow("prefix 20 price") << "2012345012349"
                                         << ""
                                         << "123450" << qint64(1234) << qint64(1000) << false;
        // Only the last digit differs from the row above, 0 in place of 9, and the result must be
        // the same.
        QTest::newRow("check digit ignored") << "2012345012340"
                                             << ""
                                             << "123450" << qint64(1234) << qint64(1000) << false;
        QTest::newRow("prefix 21 price") << "2112345012349"
                                         << ""
                                         << "123450" << qint64(12340) << qint64(1000) << false;
        QTest::newRow("prefix 22 price") << "2212345001239"
                                         << ""
                                         << "123450" << qint64(12300) << qint64(1000) << false;
        // With a weight the price stays at the product's own 99.00 and the digits set the
        // quantity: 0750 is 0.750 under prefix 23, 7.500 under 24 and 75.000 under 25.
        QTest::newRow("prefix 23 weight") << "2312345007509"
                                          << ""
                                          << "123450" << qint64(9900) << qint64(750) << false;
        QTest::newRow("prefix 24 weight") << "2412345007509"
                                          << ""
                                          << "123450" << qint64(9900) << qint64(7500) << false;
        QTest::newRow("prefix 25 weight") << "2512345007509"
                                          << ""
                                          << "123450" << qint64(9900) << qint64(75000) << false;
        // Prefix 30 is not taken apart: the full thirteen digits are the product number, sold at
        // its table price of 45.00 and a quantity of one.
        QTest::newRow("prefix 30 unchanged") << "3012345012349"
                                             << ""
                                             << "3012345012349" << qint64(4500) << qint64(1000) << false;
        // The nine digits after a10 are the product number, and the trailing XY77 is dropped.
        QTest::newRow("a10 card number") << "a10123456789XY77"
                                         << ""
                                         << "123456789" << qint64(1000) << qint64(1000) << false;
        QTest::newRow("alias") << "ALIAS1"
                               << ""
                               << "P1" << qint64(10000) << qint64(1000) << false;
        // The product is found regardless of case, but the line keeps p1 as it was entered. An
        // alias, by contrast, is replaced by the product number it stands for.
        QTest::newRow("lower case kept as typed") << "p1"
                                                  << ""
                                                  << "p1" << qint64(10000) << qint64(1000) << false;
        QTest::newRow("staff price") << "P1"
                                     << "10"
                                     << "P1" << qint64(8000) << qint64(1000) << false;
        // There is no employee 11 in ANSATT, so the lookup falls back to the ordinary 100.00
        // without failing or prompting.
        QTest::newRow("unknown staff, no staff price") << "P1"
                                                       << "11"
                                                       << "P1" << qint64(10000) << qint64(1000) << false;
        // A return turns the quantity negative and leaves the unit price positive, so the sign is
        // carried in one place only.
        QTest::newRow("prefix 23 weight returned") << "2312345007509"
                                                   << ""
                                                   << "123450" << qint64(9900) << qint64(-750) << true;
        QTest::newRow("prefix 20 price returned") << "2012345012349"
                                                  << ""
                                                  << "123450" << qint64(1234) << qint64(-1000) << true;
    }
    void scannedCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, staff);
        QFETCH(QString, product);
        QFETCH(qint64, priceOre);
        QFETCH(qint64, qtyThousandths);
        QFETCH(bool, returning);
        FindItemShop shop(connection(), LookupSettings());
        shop.screen.returnDown = returning;
        // The employee goes on the receipt head, not into Find. It has to be posted before the
        // scan, since the price is settled when the line is made.
        if (!staff.isEmpty()) {
            shop.ordre->memOrdre.edit();
            shop.ordre->memOrdre.setValue("Or_Rabatt_An_Id", staff);
            shop.ordre->memOrdre.post();
        }
        shop.find->Find(code);
        db::MemTable& l = shop.ordre->memOrdrelinje;
        QCOMPARE(l.recordCount(), 1);
        QCOMPARE(l.asString("Ol_Va_Id"), product);
        QCOMPARE(l.asMoney("Ol_Salgspris"), findKr(priceOre));
        QCOMPARE(l.asQuantity("Ol_Antall"), Quantity::fromThousandths(qtyThousandths));
        // A returned item takes its amount off the receipt.
        QCOMPARE(shop.ordre->memOrdre.asMoney("Or_TotalInklMva").isNegative(), returning);
        // The return key is used up by one scan. If it stayed down, the next item would be taken
        // off the receipt too.
        QCOMPARE(shop.screen.returnDown, false);
        QCOMPARE(shop.prompter.problems(), QString());
    }

    void unknownNumberTellsAndSounds()
    {
        // With mode 3 an unknown number must give both the message and exactly one sound, and
        // leave the receipt without a line.
        LookupSettings settings;
        settings.ProductNotFoundNotificationMode = 3;
        FindItemShop shop(connection(), settings);
        shop.prompter.expectMessage("Varenummer 4711 ble ikke funnet");
        shop.find->Find("4711");
        QCOMPARE(shop.ordre->memOrdrelinje.recordCount(), 0);
        QCOMPARE(shop.sound.played, 1);
        QCOMPARE(shop.prompter.problems(), QString());
    }

    void productNumbersIgnoreCaseAndTrailingBlanks()
    {
        ShopCatalogue catalogue(connection());
        QVERIFY(catalogue.StandingOf("p1  ").exists);
        QVERIFY(catalogue.StandingOf("P1").exists);
        // P is the start of P1 but no product itself, so this guards against matching on a prefix.
        QVERIFY(!catalogue.StandingOf("P").exists);
        QCOMPARE(catalogue.FindProducts("alias1 ", "alias1 ", 1, "#").size(), 1);
        QCOMPARE(catalogue.GetGjeldendePris("p1").value(), findKr(10000));
        // An unknown product gives an empty optional, not a price of zero, so callers can tell it
        // from a free item.
        QVERIFY(!catalogue.GetGjeldendePris("NIX").has_value());
    }

    void upsellProductIsMarkedOnItsLine_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("upsell");
        QTest::newRow("in MersalgVare") << "B" << true;
        QTest::newRow("not in MersalgVare") << "A" << false;
    }

    void upsellProductIsMarkedOnItsLine()
    {
        QFETCH(QString, code);
        QFETCH(bool, upsell);
        // The row is for B in both runs, so the run with A shows that the mark follows the product
        // and not just a table with rows in it.
        exec("INSERT INTO MERSALGVARE (MSV_VA_ID) VALUES ('B')");
        FindItemShop shop(connection(), LookupSettings());
        shop.find->Find(code);
        // Removed before the comparisons because a failing QCOMPARE returns from the function at
        // once, and the row would then stay for later tests.
        exec("DELETE FROM MERSALGVARE");
        QCOMPARE(shop.ordre->memOrdrelinje.recordCount(), 1);
        QCOMPARE(shop.ordre->memOrdrelinje.asBoolean("Ol_Mersalg"), upsell);
    }

    // With the chooser off the first of several products is sold: the lowest product number.
    void sharedAliasSellsTheLowestProductNumber()
    {
        FindItemShop shop(connection(), LookupSettings());
        shop.find->Find("melk");
        QCOMPARE(shop.ordre->memOrdrelinje.recordCount(), 1);
        QCOMPARE(shop.ordre->memOrdrelinje.asString("Ol_Va_Id"), QString("M1"));
        QCOMPARE(shop.catalogue.FindProducts("MELK", "MELK", 1, "#").first().text("VA_ID"), QString("M1"));
    }

    // What the lookup read about the product answers its own scan only; later questions read the tables.
    void upsellMarkIsReadAgainAfterTheScan()
    {
        exec("INSERT INTO MERSALGVARE (MSV_VA_ID) VALUES ('B')");
        FindItemShop shop(connection(), LookupSettings());
        shop.find->Find("B");
        exec("DELETE FROM MERSALGVARE");
        // The mark was stored on the line during the scan, so deleting the row leaves it there,
        // while StandingOf reads the table anew and no longer finds B.
        QVERIFY(shop.ordre->memOrdrelinje.asBoolean("Ol_Mersalg"));
        QVERIFY(!shop.catalogue.StandingOf("B").upsell);
        QVERIFY(shop.catalogue.StandingOf("B").exists);
        // The lookup's own columns are none of the product's.
        QVERIFY(shop.catalogue.FindProducts("B", "B", 1, "#").first().value("LU_MERSALG").isNull());
    }

    void discountMatrixOfTheCustomerGroup_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("qty");
        QTest::addColumn<qint64>("discountPercent");
        QTest::newRow("below the lowest quantity") << "T" << qint64(1) << qint64(0);
        QTest::newRow("at the lowest quantity") << "T" << qint64(2) << qint64(10);
        QTest::newRow("at the highest quantity") << "T" << qint64(5) << qint64(10);
        QTest::newRow("above the highest quantity") << "T" << qint64(6) << qint64(0);
        // Three pieces would earn 10 % in G1, so the zero here comes from the product group and
        // not from the quantity.
        QTest::newRow("group without a matrix") << "U" << qint64(3) << qint64(0);
    }

    void discountMatrixOfTheCustomerGroup()
    {
        QFETCH(QString, code);
        QFETCH(qint64, qty);
        QFETCH(qint64, discountPercent);
        FindItemShop shop(connection(), LookupSettings());
        shop.ordre->memOrdre.edit();
        shop.ordre->memOrdre.setValue("Or_Kg_Id", 7);
        shop.ordre->memOrdre.post();
        // The keypad supplies the quantity of the next line, so the discount is looked up for this
        // number of pieces.
        shop.screen.keypad = Quantity::fromUnits(qty);
        shop.find->Find(code);
        QCOMPARE(shop.ordre->memOrdrelinje.asPercent("Ol_Rabatt"), Percent::fromWhole(discountPercent));
        // The catalogue is asked directly as well, which tells a wrong matrix lookup apart from a
        // discount lost on its way to the line.
        QCOMPARE(shop.catalogue.GetDiscountFromDiscountMatrix(1, 7, false, code, Quantity::fromUnits(qty)),
                 Percent::fromWhole(discountPercent));
    }

    void priceViewIsUsedWhereItExists()
    {
        // The view halves the price, so 50.00 can only come from it and 100.00 only from VARE. The
        // cross join gives no rows when KUNDE is empty, so the test relies on the upgraded schema
        // having at least one customer.
        exec("CREATE VIEW vPris AS SELECT v.VA_ID, v.VA_NAVN, v.VA_PRIS * 0.5 AS VA_PRIS, k.KU_ID "
             "FROM VARE v CROSS JOIN KUNDE k");
        const std::optional<Money> price = ShopCatalogue(connection()).GetGjeldendePris("P1");
        // The price is fetched before the view is dropped, and the view is dropped before anything
        // is compared, so a failure can't leave it to change prices in other tests.
        exec("DROP VIEW vPris");
        QCOMPARE(price.value(), findKr(5000));
        // The view is looked for once per catalogue, as the schema stays while the program runs.
        QCOMPARE(ShopCatalogue(connection()).GetGjeldendePris("P1").value(), findKr(10000));
    }

    void compositeAddsItsComponents()
    {
        FindItemShop shop(connection(), LookupSettings());
        // Three baskets multiply through to the components: 3 × 2 gives six A and 3 × 1 gives
        // three B.
        shop.screen.keypad = Quantity::fromUnits(3);
        shop.find->Find("K");
        db::MemTable& l = shop.ordre->memOrdrelinje;
        QCOMPARE(l.recordCount(), 3);
        l.first();
        // Saved before the cursor moves on, since recId belongs to the current row and A must
        // point back to the basket's line.
        const int mainRecId = l.recId();
        // The basket's own 500 is not charged: its line is priced at zero and the components carry
        // the amount.
        QCOMPARE(l.asMoney("Ol_Salgspris"), Money());
        l.next();
        QCOMPARE(l.asString("Ol_Va_Id"), QString("A"));
        QCOMPARE(l.asQuantity("Ol_Antall"), Quantity::fromUnits(6));
        // DV_PRIS is 80 and the line shows 100.00, which is 80 plus the 25 % rate of A. B has NULL
        // there and is sold at zero, not at its table price of 1.
        QCOMPARE(l.asMoney("Ol_Salgspris"), findKr(10000));
        QCOMPARE(l.asInteger("Ol_ParentRecId"), mainRecId);
        l.next();
        QCOMPARE(l.asString("Ol_Va_Id"), QString("B"));
        QCOMPARE(l.asQuantity("Ol_Antall"), Quantity::fromUnits(3));
        QCOMPARE(l.asMoney("Ol_Salgspris"), Money());
    }

    void compositeInsideItselfIsRefused()
    {
        FindItemShop shop(connection(), LookupSettings());
        try {
            shop.find->Find("C");
            QFAIL("a cycle was expanded");
        } catch (const Exception& refusal) {
            // The message names C, the product that was scanned, although the cycle also runs
            // through D.
            QCOMPARE(refusal.message(),
                     QString("Varen C inneholder seg selv som delvare og kan ikke selges"));
        }
        // A refusal must leave nothing behind, neither the line for C nor one for D.
        QCOMPARE(shop.ordre->memOrdrelinje.recordCount(), 0);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbFindItem)
#include "tst_db_finditem.moc"
