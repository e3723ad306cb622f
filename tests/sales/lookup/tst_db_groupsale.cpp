/*
 * Sells by group buttons into a receipt and checks the line that comes out, with groups and
 * products read from a real upgraded shop database. The rows, the loaded group list and the
 * catalogue are made once and shared by the tests, while init() gives each test and data row a new
 * receipt, screen and set of dialog answers. A test finds its group with groupOf(), adjusts the
 * bundle from services_() where needed, runs GroupSale on it and reads back memOrdrelinje. Since
 * the shop rows are shared, a test that changed them would change what later tests see.
 */
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/GroupSale.h"
#include "sales/LookupFakes.h"
#include "sales/ReceiptValues.h"
#include "sales/ShopCatalogue.h"
#include "sales/SpecialButtons.h"
#include "support/main/TestMain.h"
#include "support/UpgradedDatabase.h"

#include <QTest>

#include <memory>

namespace {

// A product row with no VAT column at all, as a price view may give it.
struct GroupBareCatalogue final : IProductCatalogue
{
    // Answers any id with one row that holds just the id and a name, so a reader of the VAT rate
    // finds no column at all rather than a null one.
    QList<ProductRecord> FindProducts(const QString& va_id, const QString&, qint64, const QString&) override
    {
        ProductRecord row;
        row.set(QStringLiteral("Va_Id"), va_id);
        row.set(QStringLiteral("Va_Navn"), QStringLiteral("Uten mva"));
        return {row};
    }
    Percent GetDiscountFromDiscountMatrix(qint64, qint64, bool, const QString&, Quantity) override
    {
        return {};
    }
    QList<ComponentRow> ReadComponents(const QString&) override { return {}; }
    bool IsComplaintReason(qint64) override { return false; }
    QString GetVr_IdFromVa_Id(const QString&, const QString&) override { return {}; }
};

// Returns a copy of the first match. A missing group ends the whole run through qFatal, as there
// is no sensible item to return and a default one would make later checks misleading.
GroupItem groupOf(const QList<GroupItem>& items, const QString& vaId)
{
    for (const GroupItem& item : items)
        if (item.Vg_Va_ID == vaId)
            return item;
    qFatal("no such group");
}

} // namespace

// The group buttons read from the shop database, and selling by them into a receipt.
class TestDbGroupSale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<UpgradedDatabase>();
        db::Connection& c = database_->connection();
        // Each product gets 25 as its ordinary rate. Leaving out takeawayRate binds a null, which
        // keeps "no take-away rate" apart from a rate of zero.
        const auto product = [&](const QString& id, const QString& name, double price,
                                 QVariant takeawayRate = {}, int weighed = 0) {
            c.exec("INSERT INTO vare (va_id, va_navn, va_pris, va_mvasats, va_mvasats2, va_maaveies) "
                   "VALUES (?, ?, ?, 25, ?, ?)",
                   {id, name, price, takeawayRate, weighed});
        };
        product("DRIKKE", "Drikke", 0);
        product("BRUS", "Brus", 49.9);
        product("KAFFE", "Kaffe", 50);
        product("MAT", "Middag", 125, 15);
        product("FRUKT", "Frukt", 0, {}, 1);
        product("TOM", "Tom gruppe", 0);
        product("GAMMEL", "Gammel", 10);
        product("GAVEKORT", "Gavekort", 0);
        product("X", "Uten mva", 10);
        // A null parent puts the group at the top level. With a null name the caption is taken
        // from the product, as loadsTheTree() shows for BRUS.
        const auto group = [&](const QString& id, const QVariant& parent, int usePrice, int active = 1,
                               QVariant name = {}) {
            c.exec(
                "INSERT INTO varegruppe (vg_va_id, vg_hoved_vg_va_id, vg_brukvareprisen, vg_aktiv, vg_navn) "
                "VALUES (?, ?, ?, ?, ?)",
                {id, parent, usePrice, active, name});
        };
        group("DRIKKE", {}, 0, 1, QStringLiteral("Drikkevarer"));
        group("TOM", {}, 0);
        group("MAT", {}, 1);
        group("FRUKT", {}, 0);
        group("GAVEKORT", {}, 0);
        group("BRUS", QStringLiteral("DRIKKE"), 1);
        group("KAFFE", QStringLiteral("DRIKKE"), 1);
        // Inactive, and the one child of TOM, so that TOM is a parent with nothing to show beneath
        // it.
        group("GAMMEL", QStringLiteral("TOM"), 1, 0);
        // Must follow the inserts, since the tests work on this loaded list and not on later reads
        // of the tables.
        items_ = GroupCatalogue::LoadData(c, GroupCatalogue::defaultOrder(), QStringLiteral("0.00"));
        catalogue_ = std::make_unique<ShopCatalogue>(c);
    }
    void cleanupTestCase()
    {
        // The catalogue was built on the database's connection, so it goes first.
        catalogue_.reset();
        database_.reset();
    }

    // Qt Test runs this before each test function and each data row, so no receipt line carries
    // over to the next.
    void init()
    {
        SalesFixture& f = fixture_;
        OrdreServices services{f.numbers,   f.fiscal,      f.journal, *catalogue_, f.parts,
                               f.discounts, &f.backOffice, f.view,    f.prompter,  f.clock};
        ordre_ = std::make_unique<Ordre>(services, SalesFixture::shopSettings(), DiscountLevels{},
                                         QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        ordre_->An_Id = "7";
        ordre_->NewReceipt();
        // Fresh fakes drop a pressed return button, a keypad quantity or a dialog answer left by
        // the test before.
        screen_ = LookupFakeScreen();
        dialogs_ = LookupFakeDialogs();
    }

    void loadsTheTree()
    {
        // Eight groups were inserted; the inactive GAMMEL is left out, which gives seven.
        QCOMPARE(items_.size(), 7);
        const GroupItem drinks = groupOf(items_, "DRIKKE");
        QCOMPARE(drinks.Caption, QStringLiteral("Drikkevarer"));
        QVERIFY(drinks.HasChildren);
        // -1 stands for no parent. Children point to their parent by Id, not by Vg_Va_ID.
        QCOMPARE(drinks.Parent, -1);
        QCOMPARE(groupOf(items_, "BRUS").Parent, drinks.Id);
        // The price follows the name when the group uses the product's price: 49.9 is written with
        // two decimals, while the whole amount 50 on the next line has none.
        QCOMPARE(groupOf(items_, "BRUS").Caption, QStringLiteral("Brus (49,90)"));
        QCOMPARE(groupOf(items_, "KAFFE").Caption, QStringLiteral("Kaffe (50)"));
        // Its only child is inactive: it still opens a level, empty but for "Tilbake".
        QVERIFY(groupOf(items_, "TOM").HasChildren);
        for (const GroupItem& item : items_)
            QVERIFY(item.Vg_Va_ID != QStringLiteral("GAMMEL"));
    }

    // An order text that is not accepted must neither fail the load nor reach the database: the
    // same number of groups comes back and the product table still has its rows.
    void orderFallsBackOnABadSetting()
    {
        const QList<GroupItem> items = GroupCatalogue::LoadData(
            database_->connection(), QStringLiteral("vg_va_id; DROP TABLE vare"), QStringLiteral("0.00"));
        QCOMPARE(items.size(), items_.size());
        QVERIFY(!database_->connection().query("SELECT va_id FROM vare").isEmpty());
    }

    // Prices and rates are kept as text and parsed in sells(), so they are compared as exact Money
    // and Percent values and not as doubles.
    void sells_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("takeaway");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("handPriced");
        QTest::addColumn<QString>("rate");
        QTest::newRow("at the product's price") << "BRUS"
                                                << "" << false << "49.9" << false << "25";
        QTest::newRow("typed price wins") << "BRUS"
                                          << "80" << false << "80" << true << "25";
        // The price is recomputed for the lower rate: 125 with 25 % is 100 before VAT, and 100
        // with 15 % is 115.
        QTest::newRow("take-away rate and price") << "MAT"
                                                  << "" << true << "115" << false << "15";
        // The typed 125 equals the product's own price on purpose: it stays 125 where the row
        // above ends at 115, because a typed price is kept while the rate still changes.
        QTest::newRow("take-away keeps a typed price") << "MAT"
                                                       << "125" << true << "125" << true << "15";
    }
    void sells()
    {
        QFETCH(QString, group);
        QFETCH(QString, typed);
        QFETCH(bool, takeaway);
        QFETCH(QString, price);
        QFETCH(bool, handPriced);
        QFETCH(QString, rate);
        // The take-away mark has to be on the receipt before the sale, since the line takes its
        // rate and price from it.
        ordre_->memOrdre.edit();
        ordre_->memOrdre.setValue(QStringLiteral("Or_Takeaway"), takeaway);
        ordre_->memOrdre.post();
        GroupSaleServices services = services_();
        services.typedText = typed;
        GroupSale(services).SellGroupItem(groupOf(items_, group));
        db::MemTable& lines = ordre_->memOrdrelinje;
        QCOMPARE(lines.recordCount(), 1);
        QCOMPARE(lines.asString(receipt::Ol_Va_Id), group);
        // The C locale is needed because the expected texts use a decimal point, while the receipt
        // itself runs in Norwegian.
        QCOMPARE(lines.asMoney(receipt::Ol_Salgspris), Money::parse(price, QLocale::c()));
        QCOMPARE(lines.asBoolean(receipt::Ol_ManuellPris), handPriced);
        QCOMPARE(lines.asPercent(receipt::Ol_Mvasats), Percent::parse(rate, QLocale::c()));
        QCOMPARE(screen_.display.value(2), QStringLiteral("Totalt"));
    }

    // FRUKT does not use the product's price and is sold by weight, so both questions come up,
    // price first. The first sale leaves one line, and the two failed ones must keep the count at
    // one.
    void asksThePriceOrStops()
    {
        const GroupItem fruit = groupOf(items_, "FRUKT");
        dialogs_.weight = Quantity::fromThousandths(500);
        dialogs_.price = Money::fromUnits(30);
        GroupSale(services_()).SellGroupItem(fruit);
        QCOMPARE(dialogs_.asked, (QStringList{"Oppgi pris for varegruppe Frukt", "weight"}));
        QCOMPARE(ordre_->memOrdrelinje.asQuantity(receipt::Ol_Antall), Quantity::fromThousandths(500));

        // No answer to the price question ends the sale with EAbort, the silent kind of stop that
        // refusals() tells apart from a message.
        dialogs_.price.reset();
        QVERIFY_THROWS_EXCEPTION(EAbort, GroupSale(services_()).SellGroupItem(fruit));
        QCOMPARE(ordre_->memOrdrelinje.recordCount(), 1);

        // With the price answered again, the missing weight is what stops the sale.
        dialogs_.price = Money::fromUnits(30);
        dialogs_.weight.reset();
        QVERIFY_THROWS_EXCEPTION(Exception, GroupSale(services_()).SellGroupItem(fruit));
        QCOMPARE(ordre_->memOrdrelinje.recordCount(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("returning");
        QTest::addColumn<bool>("saleLineFirst");
        QTest::addColumn<QString>("message");
        QTest::newRow("return on a sale")
            << "BRUS" << true << true << "Du kan ikke kombinere salg og retur på samme ordre";
        // The receipt is empty here, so the refusal cannot come from mixing sale and return.
        QTest::newRow("gift card returned")
            << "GAVEKORT" << true << false << "Du kan ikke returnere gavekort";
    }
    void refusals()
    {
        QFETCH(QString, group);
        QFETCH(bool, returning);
        QFETCH(bool, saleLineFirst);
        QFETCH(QString, message);
        if (saleLineFirst)
            SalesFixture::addLine(*ordre_, "KAFFE", 1000, 5000);
        // Counted after the optional sale line, so the last check sees only what the refused sale
        // might have added.
        const int before = ordre_->memOrdrelinje.recordCount();
        screen_.returnDown = returning;
        // GAVEKORT would ask for a price. A ready answer makes sure that a missing price is not
        // what ends the sale.
        dialogs_.price = Money::fromUnits(10);
        GroupSaleServices services = services_();
        services.CanSellAndReturnOnSameOrder = false;
        try {
            GroupSale(services).SellGroupItem(groupOf(items_, group));
            QFAIL("no refusal");
        } catch (const EAbort&) {
            // EAbort is caught ahead of Exception so that a stop without a message fails the test
            // instead of passing as a refusal.
            QFAIL("a silent end");
        } catch (const Exception& refusal) {
            QCOMPARE(refusal.message(), message);
        }
        QCOMPARE(ordre_->memOrdrelinje.recordCount(), before);
    }

    // One item sold with the return button down gives a quantity of -1, and the sale releases the
    // button so that the next one is an ordinary sale.
    void returnLineIsNegative()
    {
        screen_.returnDown = true;
        GroupSale(services_()).SellGroupItem(groupOf(items_, "KAFFE"));
        QCOMPARE(ordre_->memOrdrelinje.asQuantity(receipt::Ol_Antall), Quantity::fromUnits(-1));
        QVERIFY(!screen_.returnDown);
    }

    void withoutVatInformationAt25()
    {
        GroupBareCatalogue bare;
        GroupSaleServices services{*ordre_, bare, fixture_.discounts, dialogs_, screen_};
        // Built by hand because the bare catalogue has no group list. Using the product's price of
        // 10 keeps the price dialog out of the test.
        GroupItem item;
        item.Vg_Va_ID = QStringLiteral("X");
        item.BrukVarePrisen = true;
        item.Pris = Money::fromUnits(10);
        GroupSale(services).SellGroupItem(item);
        QCOMPARE(ordre_->memOrdrelinje.asPercent(receipt::Ol_Mvasats), Percent::fromWhole(25));
    }

    // The button gives three items for 100, so the unit price is 100 / 3 = 33.333, kept to three
    // decimals. One item and then two from the keypad make three, after which no button is active.
    void specialButtonForSeveralItems()
    {
        TSpecialButtonItem three;
        three.ButtonType = TSpecialButtonType::spFixedForXItems;
        three.Price = Money::fromUnits(100);
        three.QuantityOfItems = Quantity::fromUnits(3);
        SpecialButtonSet specials({three});
        specials.Click(0);
        GroupSaleServices services = services_();
        services.specials = &specials;
        const GroupItem brus = groupOf(items_, "BRUS");
        GroupSale(services).SellGroupItem(brus);
        QCOMPARE(ordre_->memOrdrelinje.asMoney(receipt::Ol_Salgspris), Money::fromDecimal(33333, 3));
        screen_.keypad = Quantity::fromUnits(2);
        GroupSale(services).SellGroupItem(brus);
        QVERIFY2(!specials.GetActiveItem(), "three items used the button up");
    }

private:
    // Makes a new bundle on each call, so a test can set typed text, rules or special buttons
    // without touching another sale.
    GroupSaleServices services_()
    {
        return GroupSaleServices{*ordre_, *catalogue_, fixture_.discounts, dialogs_, screen_};
    }

    // Declared ahead of catalogue_, as members are destroyed in reverse order and the catalogue
    // uses this connection.
    std::unique_ptr<UpgradedDatabase> database_;
    QList<GroupItem> items_;
    SalesFixture fixture_;
    std::unique_ptr<Ordre> ordre_;
    LookupFakeDialogs dialogs_;
    LookupFakeScreen screen_;
    std::unique_ptr<ShopCatalogue> catalogue_;
};

// The test shows no windows, so it needs no GUI application.
LUMORA_GUILESS_TEST_MAIN(TestDbGroupSale)
#include "tst_db_groupsale.moc"
