/*
 * Runs customer cards against a real shop database, from the scanned code to the customer,
 * discount and prices on the receipt. CardShop joins the real catalogue, discount rules, card
 * handling and item search to one receipt, while screen, sound, dialogs and clock are fakes. A
 * scanned code goes to FindItem, which hands a recognized card number to CustomerCards; other
 * tests call CustomerCards directly to reach its arguments. Cards and customers are inserted once
 * for the whole class, and each test builds its own CardShop and receipt.
 */
#include "frame/db/Connection.h"
#include "LookupFakes.h"
#include "sales/CustomerCards.h"
#include "sales/ShopCatalogue.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// A receipt over the shop database whose scanned codes reach the real customer cards.
struct CardShop
{
    // Members are built in the order they are declared. The discount rules and components take
    // references to the catalogue and fakes above them, and the three pointers come last so that
    // they are destroyed first.
    ShopCatalogue catalogue;
    SalesFakeNumberSeries numbers;
    SalesFakeFiscal fiscal;
    SalesFakeJournal journal;
    SalesFakeView view;
    ScriptedPrompter prompter;
    // Noon on a fixed day; the expiry times of the cards in initTestCase are set just before and
    // just after it.
    ManualClock clock{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    LookupSoundRecorder sound;
    LookupFakeDialogs dialogs;
    LookupFakeScreen screen;
    LookupFakeJournal discountJournal;
    DiscountRules discounts;
    ComponentProducts components;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<CustomerCards> cards;
    std::unique_ptr<FindItem> find;

    CardShop(db::Connection& connection, CustomerCardSettings settings, LookupSettings lookup = {})
        : catalogue(connection)
        , discounts(DiscountServices{catalogue, screen, discountJournal, prompter}, LookupSettings())
        , components(catalogue)
    {
        OrdreServices services{numbers,   fiscal,  journal, catalogue, components,
                               discounts, nullptr, view,    prompter,  clock};
        ordre = std::make_unique<Ordre>(services, SalesFixture::shopSettings(), DiscountLevels{},
                                        QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // The receipt and the discount rules need each other: Ordre is given the rules when it is
        // built, and the rules learn of the receipt here, once it exists.
        discounts.attach(*ordre);
        // A card code has 13 characters and starts with 9999. Skipping 4 and taking 8 turns
        // 9999100000010 into 10000001; the last digit is dropped without being checked.
        const auto recognize = [](const QString& code) -> std::optional<QString> {
            if (code.size() == 13 && code.startsWith("9999"))
                return code.mid(4, 8);
            return std::nullopt;
        };
        // The null last argument means there is no back office to fetch cards from, so an unknown
        // number has to be settled in the shop's own tables.
        cards = std::make_unique<CustomerCards>(*ordre, connection, discounts, clock, settings, recognize,
                                                nullptr);
        find = std::make_unique<FindItem>(
            FindItemServices{*ordre, catalogue, discounts, *cards, dialogs, screen, sound, prompter}, lookup);
        // A component is sold through the ordinary search. The quantity is placed on the fake
        // keypad first, because Find has no parameter for it in this call.
        components.attach(*ordre, [this](const QString& vaId, Quantity qty) {
            screen.keypad = qty;
            find->Find(vaId);
        });
        // Started last, when the discounts and components are attached to the receipt.
        ordre->NewReceipt();
    }

    // Null and empty text look the same here; tests that care use isNull on the field.
    QString head(const char* field) { return ordre->memOrdre.value(QString::fromLatin1(field)).toString(); }
};

// A scanned code of the card number: prefix, eight digits, check digit.
QString cardCode(const QString& number)
{
    // 4 + 8 + 1 gives the 13 characters the recognizer asks for. Any last digit would do, as it
    // isn't verified.
    return "9999" + number + "0";
}

} // namespace

class TestDbCustomerCards : public QObject
{
    Q_OBJECT

private:
    // Kept for the whole class, so a card created by one test is still there for those after it.
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    void exec(const QString& sql) { connection().exec(sql); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // Price category 3 is what makes a customer change visible: customer 50 belongs to it and
        // gets P1 at 80 instead of 100, while customer 51 has no category.
        exec("INSERT INTO PRISKATEGORI (PI_ID, PI_NAVN, PI_INKLMVA) VALUES (3, 'Storkunde', 1)");
        exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_PI_ID) VALUES (50, 'Ola Nordmann', 3), (51, 'Kari', "
             "NULL)");
        exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
             "('P1', 'Pute', 100, 100, 25)");
        exec("INSERT INTO PRIS (PS_VA_ID, PS_PI_ID, PS_PRISEN) VALUES ('P1', 3, 80)");
        exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS, "
             "RA_BONUSPROSENT) VALUES "
             "('10000001', 'Ola', NULL, 10, 1, 0, 2), "
             "('10000002', 'Stengt', NULL, 10, 0, 0, 0), "
             "('10000003', 'Gammel', '2026-03-10 00:00:00.000', 10, 1, 0, 0), "
             "('10000004', 'Ny', '2026-03-11 00:00:00.000', 5, 1, 1, 0), "
             "('10000005', 'Kari', NULL, 0, 1, 1, 0), "
             "('10000006', 'Uten kunde', NULL, 7, 1, 1, 0)");
        // The credit percentages 150 and -5 lie outside 0 to 100 on purpose. Card 10000006 has no
        // row here, which makes it a card without a customer.
        exec("INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID, RAKU_KREDITT_PROSENT) VALUES "
             "('10000001', 50, 150), ('10000002', 50, NULL), ('10000003', 50, NULL), ('10000004', 51, -5), "
             "('10000005', 51, 40)");
    }
    void cleanupTestCase() { database_.reset(); }

    // The product is sold before the card is scanned, so the existing line must be repriced.
    // Category 3 takes it from 100 to 80, and the card's 10 percent brings the total to 72. The
    // credit percentage of 150 is cut to 100.
    void scannedCardSetsCustomerDiscountAndPrices()
    {
        CardShop shop(connection(), CustomerCardSettings());
        shop.find->Find("P1");
        QCOMPARE(shop.ordre->memOrdrelinje.asMoney("Ol_Salgspris"), Money::fromUnits(100));
        shop.find->Find(cardCode("10000001"));
        db::MemTable& head = shop.ordre->memOrdre;
        QCOMPARE(head.asInteger("Or_Ku_Id"), 50);
        QCOMPARE(shop.head("Or_Ku_Navn"), QString("Ola Nordmann"));
        QCOMPARE(shop.head("Or_Ra_Id"), QString("10000001"));
        QCOMPARE(head.asPercent("Or_Ra_Rabatt"), Percent::fromWhole(10));
        QCOMPARE(head.asPercent("Or_Ra_BonusProsent"), Percent::fromWhole(2));
        QCOMPARE(head.asPercent("Or_Raku_Kreditt_Prosent"), Percent::fromWhole(100));
        QVERIFY(!head.asBoolean("Or_Ra_KunPaaOrdpris"));
        db::MemTable& line = shop.ordre->memOrdrelinje;
        // Still one line: the scanned card code must not be sold as a product.
        QCOMPARE(line.recordCount(), 1);
        line.first();
        QCOMPARE(line.asMoney("Ol_Salgspris"), Money::fromUnits(80));
        QCOMPARE(line.asPercent("Ol_Rabatt"), Percent::fromWhole(10));
        QCOMPARE(head.asMoney("Or_TotalInklMva"), Money::fromUnits(72));
        QCOMPARE(shop.prompter.problems(), QString());
    }

    void refusedCards_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::newRow("inactive") << "10000002"
                                  << "Kortet er ikke aktivt (10000002).";
        // Valid until the start of the current day, which the clock at noon has already passed, so
        // the card counts as expired on that day.
        QTest::newRow("expired at midnight today") << "10000003"
                                                   << "Kortet er utløpt (10.03.2026).";
    }
    // A refused card leaves no trace on the head: still customer 1, no card number, and no edit
    // left open.
    void refusedCards()
    {
        QFETCH(QString, number);
        QFETCH(QString, message);
        CardShop shop(connection(), CustomerCardSettings());
        shop.find->Find("P1");
        try {
            shop.cards->AssignCustomerCard(number, false, false, -1);
            QFAIL("the card was taken");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(shop.ordre->memOrdre.asInteger("Or_Ku_Id"), 1);
        QVERIFY(shop.ordre->memOrdre.isNull("Or_Ra_Id"));
        QCOMPARE(shop.ordre->memOrdre.state(), db::MemTable::State::Browse);
    }

    // A card that runs out at the coming midnight is still accepted at noon. Its credit percentage
    // of -5 is raised to 0.
    void validUntilTomorrowAndCreditPercentLimited()
    {
        CardShop shop(connection(), CustomerCardSettings());
        shop.cards->AssignCustomerCard("10000004", false, std::nullopt, false);
        QCOMPARE(shop.ordre->memOrdre.asInteger("Or_Ku_Id"), 51);
        QCOMPARE(shop.ordre->memOrdre.asPercent("Or_Raku_Kreditt_Prosent"), Percent());
        QVERIFY(shop.ordre->memOrdre.asBoolean("Or_Ra_KunPaaOrdpris"));
    }

    // A discount of zero is a value, unlike std::nullopt, so it replaces the card's 10 percent.
    // The customer still comes from the card.
    void overridingDiscountReplacesTheCards()
    {
        CardShop shop(connection(), CustomerCardSettings());
        shop.cards->AssignCustomerCard("10000001", false, Percent(), true);
        QCOMPARE(shop.ordre->memOrdre.asPercent("Or_Ra_Rabatt"), Percent());
        QCOMPARE(shop.ordre->memOrdre.asInteger("Or_Ku_Id"), 50);
    }

    // The first card sets customer 50. The second has none, so the receipt must go back to cash
    // customer 1 instead of keeping the previous card's customer, while the card's own 7 percent
    // applies.
    void cardWithoutCustomerGivesCashCustomer()
    {
        CardShop shop(connection(), CustomerCardSettings());
        shop.cards->AssignCustomerCard("10000001", false, std::nullopt, false);
        shop.cards->AssignCustomerCard("10000006", false, std::nullopt, false);
        QCOMPARE(shop.ordre->memOrdre.asInteger("Or_Ku_Id"), 1);
        QCOMPARE(shop.head("Or_Ra_Id"), QString("10000006"));
        QCOMPARE(shop.ordre->memOrdre.asPercent("Or_Ra_Rabatt"), Percent::fromWhole(7));
    }

    void unknownCard_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("shown") << false;
        QTest::newRow("silent") << true;
    }
    // In silent mode the failure is an EAbort, otherwise an Exception with a text for the cashier.
    // The EAbort handler stands first so that the silent case isn't tested against that text.
    void unknownCard()
    {
        QFETCH(bool, silent);
        CardShop shop(connection(), CustomerCardSettings());
        shop.cards->AssignCustomerCard("10000001", false, std::nullopt, false);
        try {
            shop.cards->AssignCustomerCard("77777777", false, std::nullopt, silent);
            QFAIL("an unknown card was taken");
        } catch (const EAbort&) {
            QVERIFY(silent);
        } catch (const Exception& e) {
            QVERIFY(!silent);
            QCOMPARE(e.message(), QString("Kortnummer 77777777 ble ikke funnet."));
        }
        // The card assigned at the start had set customer 50, so 1 here shows that an unknown card
        // takes the earlier customer off the receipt.
        QCOMPARE(shop.ordre->memOrdre.asInteger("Or_Ku_Id"), 1);
    }

    // The permission to create cards lies in the settings of the item search, so the number has to
    // come in as a scanned code through Find. The new card is saved in RABATTKORT under a standard
    // name and, having no customer, leaves the receipt on customer 1.
    void unknownCardCreatedWhenAllowed()
    {
        LookupSettings lookup;
        lookup.AutoCreateCustomerCardOnNonExist = true;
        CardShop shop(connection(), CustomerCardSettings(), lookup);
        shop.find->Find(cardCode("20000001"));
        QCOMPARE(shop.head("Or_Ra_Id"), QString("20000001"));
        QCOMPARE(shop.ordre->memOrdre.asInteger("Or_Ku_Id"), 1);
        QCOMPARE(connection()
                     .query("SELECT RA_NAVN, RA_RABATT FROM RABATTKORT WHERE RA_ID = ?", {"20000001"})
                     .first("RA_NAVN")
                     .toString(),
                 QString("AUTOMATISK LAGET VED KJØP"));
        QCOMPARE(shop.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbCustomerCards)
#include "tst_db_customercards.moc"
