/*
 * Scans products into a receipt while a special button is pressed, with the catalogue and buttons
 * read from a test database and the screen, dialogs, cards and journals replaced by fakes. A test
 * inserts its button row, builds a SpecialLineShop, clicks the button and calls Find, then reads
 * prices and discounts back from the receipt's line table. The row must be in place before the
 * shop is built, because the buttons are loaded in its constructor. Products stay for the whole
 * run, while button rows are removed after each test.
 */
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "LookupFakes.h"
#include "sales/ReceiptValues.h"
#include "sales/ShopCatalogue.h"
#include "sales/SpecialButtons.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// Stands in for the card-load checks. It records the amounts it is asked about, so a test can see
// both their size and how often the check ran, and it reports 50 as the highest Mifare balance.
struct SpecialLineCardReaders final : ICardLoadChecks
{
    QList<Money> purseAmounts;
    void CheckPurseTopUpAmount(Money amount) override { purseAmounts.append(amount); }
    std::optional<Money> MifareMaxBalance() override { return Money::fromUnits(50); }
};

// A receipt over the shop database with "Pris neste vare" loaded from its table.
struct SpecialLineShop
{
    // Members are built in this order and destroyed in reverse. The catalogue, screen, discount
    // journal and prompter must come before the discount rules that are built from them, and the
    // receipt and the lookup come last so that they go before the services they were given.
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
    SpecialLineCardReaders readers;
    DiscountRules discounts;
    ComponentProducts components;
    SpecialButtonSet specials;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<FindItem> find;

    explicit SpecialLineShop(db::Connection& connection)
        : catalogue(connection)
        , discounts(DiscountServices{catalogue, screen, discountJournal, prompter}, LookupSettings{})
        , components(catalogue)
        , specials(SpecialButtonSet::Load(connection))
    {
        OrdreServices services{numbers,   fiscal,  journal, catalogue, components,
                               discounts, nullptr, view,    prompter,  clock};
        ordre = std::make_unique<Ordre>(services, SalesFixture::shopSettings(), DiscountLevels{},
                                        QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // The receipt takes the discount rules as a service and the rules work on the receipt, so
        // this half of the link can only be made once both exist.
        discounts.attach(*ordre);
        FindItemServices lookup{*ordre, catalogue, discounts, cards,   dialogs,
                                screen, sound,     prompter,  &readers};
        lookup.readers = {true, true};
        find = std::make_unique<FindItem>(lookup, LookupSettings{});
        // The lookup gets the address of the member, so it works on the same button set that the
        // tests click and inspect.
        find->SpecialButtons = &specials;
        // The callback captures this, so the shop must stay at the address where it was built.
        discounts.IsDiscountButtonActive = [this] { return specials.IsDiscountButtonActive(); };
        ordre->NewReceipt();
    }

    // Reads a money field from a line counted from 0. It moves the receipt's own line cursor and
    // leaves it there, so code that depends on the current line must position it again afterwards.
    Money lineMoney(int row, const QString& field)
    {
        db::MemTable& lines = ordre->memOrdrelinje;
        lines.setRecNo(row);
        return lines.asMoney(field);
    }
    Percent lineDiscount(int row)
    {
        db::MemTable& lines = ordre->memOrdrelinje;
        lines.setRecNo(row);
        return lines.asPercent(receipt::Ol_Rabatt);
    }
};

} // namespace

// The lookup's line once its price is set: a pressed special button prices it, scanned or keyed, and
// then lets go; the card-load checks see it once and a refusal takes it away.
class TestDbSpecialButtonLines : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // MIFARE has price 0, so in the refusal test its amount comes from the pressed button.
        // SMART carries its own price of 100, which lets the purse test run without a button.
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('7001', 'Sjokolade', 99, 99, 25), ('MIFARE', 'Mifare påfylling', 0, 0, 0), "
                          "('SMART', 'Smartkort påfylling', 100, 100, 0)");
    }
    void cleanupTestCase() { database_.reset(); }
    // Runs after each data row as well as each test, so the next one can insert SPK_ID 1 again,
    // and a test that inserts no button really has none.
    void cleanup() { connection().exec("DELETE FROM SPESIALKNAPP"); }

    // Type 1 sets a fixed price, type 2 a discount, and type 3 sells a quantity for a total price.
    // The lists hold one entry per scan, and their length decides how many scans are made. The
    // last entry is the normal price, which shows that the button has let go.
    void buttonPricesTheNextScans_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("price");
        QTest::addColumn<int>("discount");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("firstKeypad");
        // Per scan: the selling price in thousandths and the discount in whole percent.
        QTest::addColumn<QList<qint64>>("prices");
        QTest::addColumn<QList<int>>("discounts");
        QTest::newRow("fixed price, then normal")
            << 1 << 50 << 0 << 0 << 1 << QList<qint64>{50000, 99000} << QList<int>{0, 0};
        QTest::newRow("discount, then none")
            << 2 << 0 << 20 << 0 << 1 << QList<qint64>{99000, 99000} << QList<int>{20, 0};
        QTest::newRow("1 for 40, then normal")
            << 3 << 40 << 0 << 1 << 1 << QList<qint64>{40000, 99000} << QList<int>{0, 0};
        // 100 divided by 3 is 33.333 in thousandths, so three lines add up to 99.999. Each scan
        // uses one of the three items, and the fourth is back at 99.
        QTest::newRow("3 for 100 over three scans")
            << 3 << 100 << 0 << 3 << 1 << QList<qint64>{33333, 33333, 33333, 99000} << QList<int>{0, 0, 0, 0};
        // The keypad quantity of 3 uses up the whole offer in the first line, so the second scan
        // is already at 99.
        QTest::newRow("3 for 100 in one line of 3")
            << 3 << 100 << 0 << 3 << 3 << QList<qint64>{33333, 99000} << QList<int>{0, 0};
        // The first line takes two of the three items, the second scan takes the last one, and the
        // third is back at 99.
        QTest::newRow("3 for 100, a line of 2 leaves 1")
            << 3 << 100 << 0 << 3 << 2 << QList<qint64>{33333, 33333, 99000} << QList<int>{0, 0, 0};
        // With no quantity there is nothing to divide 40 by, so the whole price goes on one line
        // and the button is then used up.
        QTest::newRow("quantity 0 sells at the whole price once")
            << 3 << 40 << 0 << 0 << 1 << QList<qint64>{40000, 99000} << QList<int>{0, 0};
        // The product keeps its 99, yet the button must still be released, as the check after the
        // scans shows.
        QTest::newRow("unknown type leaves the price")
            << 0 << 40 << 0 << 0 << 1 << QList<qint64>{99000, 99000} << QList<int>{0, 0};
    }
    void buttonPricesTheNextScans()
    {
        QFETCH(int, type);
        QFETCH(int, price);
        QFETCH(int, discount);
        QFETCH(int, quantity);
        QFETCH(int, firstKeypad);
        QFETCH(QList<qint64>, prices);
        QFETCH(QList<int>, discounts);
        connection().exec("INSERT INTO SPESIALKNAPP (SPK_ID, SPK_NAVN, SPK_TYPE, SPK_PRIS, SPK_RABATT, "
                          "SPK_ANTALL, SPK_AKTIV) VALUES (1, 'Knapp', ?, ?, ?, ?, 1)",
                          {type, price, discount, quantity});
        // The button row has to be inserted first, since this constructor loads the button set
        // from the table.
        SpecialLineShop shop(connection());
        QCOMPARE(shop.specials.Items().size(), 1);
        // The button is pressed once only, so what the later scans cost depends on how much of it
        // the earlier ones used.
        shop.specials.Click(0);
        shop.screen.keypad = Quantity::fromUnits(firstKeypad);
        for (int scan = 0; scan < prices.size(); ++scan)
            shop.find->Find(QStringLiteral("7001"));
        QCOMPARE(shop.ordre->memOrdrelinje.recordCount(), prices.size());
        for (int row = 0; row < prices.size(); ++row) {
            const Money expected = Money::fromDecimal(prices.at(row), 3);
            QCOMPARE(shop.lineMoney(row, receipt::Ol_Salgspris), expected);
            // The button has to replace the starting price as well as the selling price. For a
            // discount button both stay at 99, and the 20 percent is found in the discount field
            // instead.
            QCOMPARE(shop.lineMoney(row, receipt::Ol_Utgangspris), expected);
            QCOMPARE(shop.lineDiscount(row), Percent::fromWhole(discounts.at(row)));
        }
        QVERIFY(!shop.specials.GetActiveItem());
        QCOMPARE(shop.prompter.problems(), QString());
    }

    void askedPriceGivesWayToTheButton()
    {
        // A PLU button without the product's own price asks for one; the pressed button still decides.
        connection().exec("INSERT INTO SPESIALKNAPP (SPK_ID, SPK_NAVN, SPK_TYPE, SPK_PRIS, SPK_AKTIV) "
                          "VALUES (1, 'Ti', 1, 10, 1)");
        SpecialLineShop shop(connection());
        shop.specials.Click(0);
        // The dialog gives 70 both times. The first line still costs 10 because the button wins,
        // and the second keeps the 70 because the button has been used.
        shop.dialogs.price = Money::fromUnits(70);
        shop.find->Find(QStringLiteral("7001"), true);
        shop.find->Find(QStringLiteral("7001"), true);
        QCOMPARE(shop.dialogs.asked, QStringList({QStringLiteral("Oppgi pris for plu 7001"),
                                                  QStringLiteral("Oppgi pris for plu 7001")}));
        QCOMPARE(shop.lineMoney(0, receipt::Ol_Salgspris), Money::fromUnits(10));
        QCOMPARE(shop.lineMoney(1, receipt::Ol_Salgspris), Money::fromUnits(70));
    }

    void refusedLineLeavesTheButtonsAsTheyWere()
    {
        // 300 for three items makes 100 each. The first scan uses one item and leaves two.
        connection().exec(
            "INSERT INTO SPESIALKNAPP (SPK_ID, SPK_NAVN, SPK_TYPE, SPK_PRIS, SPK_ANTALL, SPK_AKTIV) "
            "VALUES (1, 'Tre for 300', 3, 300, 3, 1)");
        SpecialLineShop shop(connection());
        shop.specials.Click(0);
        shop.find->Find(QStringLiteral("7001"));
        // 100 onto a card that holds 50 at most: refused, and the two items left stay at the price.
        QVERIFY_THROWS_EXCEPTION(Exception, shop.find->Find(QStringLiteral("MIFARE")));
        // The refused card load must leave no line behind, so only the first product is on the
        // receipt.
        QCOMPARE(shop.ordre->memOrdrelinje.recordCount(), 1);
        QVERIFY(shop.specials.GetActiveItem());
        // The refused line must not use up any of the offer. The next two scans therefore still
        // cost 100, and the one after them costs the normal 99.
        QCOMPARE(shop.specials.GetActiveItem()->RemainingQuantity, Quantity::fromUnits(2));
        shop.find->Find(QStringLiteral("7001"));
        shop.find->Find(QStringLiteral("7001"));
        shop.find->Find(QStringLiteral("7001"));
        QCOMPARE(shop.lineMoney(1, receipt::Ol_Salgspris), Money::fromUnits(100));
        QCOMPARE(shop.lineMoney(2, receipt::Ol_Salgspris), Money::fromUnits(100));
        QCOMPARE(shop.lineMoney(3, receipt::Ol_Salgspris), Money::fromUnits(99));
    }

    void purseLoadIsCheckedWithEveryLoadLineOnce()
    {
        SpecialLineShop shop(connection());
        shop.find->Find(QStringLiteral("SMART"));
        shop.find->Find(QStringLiteral("7001"));
        shop.find->Find(QStringLiteral("SMART"));
        // The check gets the sum of the load lines so far: 100 after the first card, then 100 +
        // 100 = 200 after the second. The chocolate between them adds no entry, so a line that
        // loads nothing does not repeat the check.
        QCOMPARE(shop.readers.purseAmounts, QList<Money>({Money::fromUnits(100), Money::fromUnits(200)}));
        QCOMPARE(shop.ordre->memOrdrelinje.recordCount(), 3);
        QCOMPARE(shop.prompter.problems(), QString());
    }

    void unknownNumberKeepsTheButtonDown()
    {
        connection().exec("INSERT INTO SPESIALKNAPP (SPK_ID, SPK_NAVN, SPK_TYPE, SPK_PRIS, SPK_AKTIV) "
                          "VALUES (1, 'Ti', 1, 10, 1)");
        SpecialLineShop shop(connection());
        shop.specials.Click(0);
        // The message is announced to the scripted prompter before the lookup that causes it.
        shop.prompter.expectMessage(QStringLiteral("Varenummer FINNESIKKE ble ikke funnet"));
        shop.find->Find(QStringLiteral("FINNESIKKE"));
        // An unknown number creates no line, so the button is not used up and the next known
        // product still gets its price of 10.
        QVERIFY(shop.specials.GetActiveItem());
        shop.find->Find(QStringLiteral("7001"));
        QCOMPARE(shop.lineMoney(0, receipt::Ol_Salgspris), Money::fromUnits(10));
        QCOMPARE(shop.prompter.problems(), QString());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbSpecialButtonLines)
#include "tst_db_specialbuttonlines.moc"
