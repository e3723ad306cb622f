/*
 * Checks what changes prices and customer on an open sale: offers, a coupon, customer cards, a
 * chosen customer and the member services. The window tests share one database of products, offers
 * and cards filled once; each builds its own rig from offerIni, types codes as a scanner would,
 * and reads the result from the grid, the receipt head and the labels. Back office, customer
 * search and loyalty are handed in through links where a test needs them. The last two tests leave
 * the window out and try the card code rule by itself.
 */
#include "customers/BonusBackOffice.h"
#include "fiscal/SigningKey.h"
#include "sales/CustomerChoice.h"
#include "sales/DiscountRules.h"
#include "sales/window/CustomerCardCode.h"
#include "sales/window/SaleOffers.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

namespace {

// Cards are scanned as 13 digits: the prefix 2000, the eight-digit card number and a check digit.
QByteArray offerIni(const QByteArray& general = {}, const QByteArray& customerCard = {})
{
    // The first argument lands inside [General] and the second at the end of [CustomerCard], so
    // both must be plain key lines ending in a line break. Whole sections can be appended to the
    // result, as some tests do.
    return "[General]\r\nSelectCustomerEnabled=1\r\n" + general +
           "[CustomerCard]\r\nMinLength=13\r\nMaxLength=13\r\nPrefixes=2000\r\n" + customerCard;
}

QString cardCode(const char* cardNumber)
{
    // Card 10000001 becomes 2000100000019, 13 characters as the ini demands. The same 9 ends each
    // code, since that digit is cut off before the card is looked up.
    return QStringLiteral("2000%1%2").arg(QString::fromLatin1(cardNumber), QStringLiteral("9"));
}

// "Velg kunde" closed on the customer the test names.
struct ChosenInSearch final : ISaleCustomerSearch
{
    std::optional<ChosenCustomer> answer;
    // Keeps the amount passed at each opening, so a test can check both how often the search was
    // opened and with what total.
    QList<Money> asked;
    std::optional<ChosenCustomer> Select(Money purchaseAmount, bool, const QString&) override
    {
        asked.append(purchaseAmount);
        return answer;
    }
};

// Answers any card with the same balance, 120 points and 45.50 kroner, and notes the number asked
// for. The test can then see which of the customer's data was used as the card number.
struct LoyaltyOfTheTest final : ILoyaltyService
{
    QStringList cards;
    LoyaltyBalance GetCampaignInfo(const QString& cardNumber) override
    {
        cards.append(cardNumber);
        return {QStringLiteral("SS-1"), Quantity::fromUnits(120), Money::fromDecimal(4550, 2)};
    }
};

// Lists the discount per grid row from the top. Comparing the whole list also checks the number of
// rows, which matters where an offer splits a line. A card's discount sits in the same column.
QList<Percent> offerDiscountsOf(SaleWindowRig& till)
{
    QList<Percent> rates;
    for (int row = 0; row < till.lines().recordCount(); ++row)
        rates.append(till.lineValue(row, "Ol_Rabatt").value<Percent>());
    return rates;
}

} // namespace

class TestDbWindowOffers : public QObject
{
    Q_OBJECT

private:
    // Filled in initTestCase and not reset between tests, so receipts pile up; a test that counts
    // receipts has to compare with an earlier count.
    std::unique_ptr<TestDatabase> database_;
    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The member window's browser engine refuses its sandbox to root; the till itself never turns it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = connection();
        // The key file must be where the settings of this folder expect it before a sale is paid.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        // The prices are chosen so that the free item and the resulting rates can be worked out by
        // hand in the tests below.
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
            "('8001', 'Kopp', 200, 200, 25), ('8002', 'Skål', 100, 100, 25), ('8003', 'Pute', 100, 100, 25), "
            "('8201', 'Vase', 100, 100, 25), ('8202', 'Lys', 80, 80, 25), ('8203', 'Serviett', 50, 50, 25)");
        // Offer 41 covers 8001 and 8002 and serves the two-for-one tests. Its dates span a
        // century, so it applies whatever day the rig's clock shows.
        c.exec("INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE, PR_BEREGNINGSMETODE) VALUES "
               "(41, '2000-01-01 00:00:00.000', '2100-01-01 00:00:00.000', 1, 4)");
        c.exec("INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID) VALUES ('8001', 41), ('8002', 41)");
        // Offer 42 covers 8201 to 8203 and is brought in by the coupon test, which names it by
        // this id.
        c.exec("INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE, PR_BEREGNINGSMETODE) VALUES "
               "(42, '2000-01-01 00:00:00.000', '2100-01-01 00:00:00.000', 5, 0)");
        c.exec("INSERT INTO PRISTILBUDLINJE (PL_VA_ID, PL_PR_ID) VALUES ('8201', 42), ('8202', 42), ('8203', "
               "42)");
        // Customer 50 belongs to price category 3, where product 8003 costs 80 instead of 100. A
        // changed line price thus shows that the customer's prices were taken.
        c.exec("INSERT INTO PRISKATEGORI (PI_ID, PI_NAVN, PI_INKLMVA) VALUES (3, 'Storkunde', 1)");
        c.exec("INSERT INTO PRIS (PS_VA_ID, PS_PI_ID, PS_PRISEN) VALUES ('8003', 3, 80)");
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN, KU_PI_ID) VALUES (50, 'Ola Nordmann', 3)");
        // One usable card with 10 percent, one inactive and one expired. They belong to the same
        // customer, so a refusal can only come from the card itself.
        c.exec("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS, "
               "RA_BONUSPROSENT) VALUES ('10000001', 'Ola', NULL, 10, 1, 0, 0), "
               "('10000002', 'Stengt', NULL, 10, 0, 0, 0), "
               "('10000003', 'Gammel', '2026-03-05 00:00:00.000', 10, 1, 0, 0)");
        c.exec("INSERT INTO RABATTKORTKUNDE (RAKU_RA_ID, RAKU_KU_ID) VALUES ('10000001', 50), "
               "('10000002', 50), ('10000003', 50)");
    }
    void cleanupTestCase() { database_.reset(); }

    void twoForOneRepricesTheGrid_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<int>("quantityOfFirst"); // 1 leaves the quantity alone
        QTest::addColumn<QList<Percent>>("discounts");
        QTest::addColumn<QString>("shownTotal");
        // The cheaper of 200 and 100 is free: 100 of 300 is a third. Spread over both lines it
        // leaves 133.33 and 66.67, together 200.
        const Percent third = ratioPercent(Money::fromUnits(100), Money::fromUnits(300));
        QTest::newRow("200 and 100 pair")
            << QStringList{"8001", "8002"} << 1 << QList<Percent>{third, third} << "Totalt: 200,00";
        // One line of three at 200 becomes three lines. Two pair at half price each and the third
        // has no partner: 100 + 100 + 200 = 400.
        QTest::newRow("quantity 3 splits, the dearest two pair")
            << QStringList{"8001"} << 3
            << QList<Percent>{Percent::fromWhole(50), Percent::fromWhole(50), Percent()} << "Totalt: 400,00";
        // 8003 is not in offer 41, so 8001 stands alone and both keep their full price: 100 + 200
        // = 300.
        QTest::newRow("a product outside the offer")
            << QStringList{"8003", "8001"} << 1 << QList<Percent>{Percent(), Percent()} << "Totalt: 300,00";
    }
    void twoForOneRepricesTheGrid()
    {
        QFETCH(QStringList, codes);
        QFETCH(int, quantityOfFirst);
        QFETCH(QList<Percent>, discounts);
        QFETCH(QString, shownTotal);
        SaleWindowRig till(connection(), database_->folder(), offerIni("EnableChangeQty=3\r\n"));
        QVERIFY(till.window->open());
        for (const QString& code : codes)
            till.type(code);
        if (quantityOfFirst != 1) {
            till.screen().selectLine(0);
            // The answer is queued before the action asks for it. The line is selected first, as
            // the action works on the selected line.
            till.dialogs.quantities.enqueue(Quantity::fromUnits(quantityOfFirst));
            till.action("actiChangeQty")->trigger();
        }
        QCOMPARE(offerDiscountsOf(till), discounts);
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(), shownTotal);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aMembersThreeForTwoCouponRepricesTheGrid()
    {
        // The coupon test runs with the Oculos section enabled, appended after the card settings.
        SaleWindowRig till(connection(), database_->folder(),
                           offerIni() + "[Oculos]\r\nEnabled=1\r\nParseMethod=2\r\n");
        QVERIFY(till.window->open());
        // Added before the products are typed, so the third product completes the offer while the
        // coupon is already on the sale.
        till.screen().offers().offers().AddCoupon(QStringLiteral("K1"), 42, QStringLiteral("555"),
                                                  QStringLiteral("Tre for to"), Quantity::fromUnits(3));
        for (const char* code : {"8201", "8202", "8203"})
            till.type(QString::fromLatin1(code));
        // The cheapest of 100, 80 and 50 is free. 50 of 230 is about 21.74 percent on each line,
        // which leaves 180 to pay.
        const Percent each = ratioPercent(Money::fromUnits(50), Money::fromUnits(230));
        QCOMPARE(offerDiscountsOf(till), (QList<Percent>{each, each, each}));
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(),
                 QStringLiteral("Totalt: 180,00"));
        db::MemTable& coupons = till.screen().ordre().tables.memKupong;
        // Moves to the first coupon before its quantity is read. The three units are used up, so 0
        // must remain.
        coupons.first();
        QCOMPARE(coupons.asQuantity(QStringLiteral("Pr_Antall")), Quantity());
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aDeletedLineUndoesItsPair()
    {
        SaleWindowRig till(connection(), database_->folder(), offerIni());
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8001"));
        till.type(QStringLiteral("8002"));
        // Rounded, because a discount of one third has no exact decimal value and the sum may be
        // off in the far decimals.
        QCOMPARE(till.total().roundedTo(2), Money::fromUnits(200));
        till.screen().selectLine(1);
        till.action("actiDeleteItem")->trigger();
        // The total is 200 both before and after the deletion: first 300 less 100, then 200 alone.
        // The cleared rate and flag are therefore what prove that the pair was undone.
        QCOMPARE(till.lineValue(0, "Ol_Rabatt").value<Percent>(), Percent());
        QVERIFY(!till.lineValue(0, "Ol_TwoForOneApplied").toBool());
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(),
                 QStringLiteral("Totalt: 200,00"));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aScannedCustomerCardSetsCustomerDiscountAndPrices()
    {
        SaleWindowRig till(connection(), database_->folder(), offerIni());
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8003"));
        QCOMPARE(till.total(), Money::fromUnits(100));
        // The card is typed into the same field as a product, yet must not add a line, which the
        // line count below checks.
        till.type(cardCode("10000001"));
        QCOMPARE(till.lines().recordCount(), 1);
        QCOMPARE(till.head().asInteger(QStringLiteral("Or_Ku_Id")), 50);
        QCOMPARE(till.head().asString(QStringLiteral("Or_Ra_Id")), QStringLiteral("10000001"));
        QCOMPARE(till.head().asPercent(QStringLiteral("Or_Ra_Rabatt")), Percent::fromWhole(10));
        QCOMPARE(till.lineValue(0, "Ol_Salgspris").value<Money>(), Money::fromUnits(80));
        QCOMPARE(till.lineValue(0, "Ol_Rabatt").value<Percent>(), Percent::fromWhole(10));
        // The two reductions work one after the other: the customer's price of 80 instead of 100,
        // then the card's 10 percent, gives 72.
        QCOMPARE(till.total(), Money::fromUnits(72));
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("pnlMessagePanels2"))->text(),
                 QStringLiteral("Kunde: Ola Nordmann"));
        // The field must be empty again, or the next scan would be added to the card's digits.
        QCOMPARE(till.productField()->text(), QString());
        QCOMPARE(till.prompter.problems(), QString());
    }

    // A card without a bonus balance pays without the bonus question; what it earned is booked after the
    // save.
    void aCardOnTheReceiptIsPaidWithoutBonus()
    {
        // Declared before the rig, as is links, so that the back office outlives the window that
        // uses its connections.
        BonusBackOffice backOffice;
        SalesScreenLinks links;
        links.backOfficeDatabase = backOffice.connections();
        SaleWindowRig till(connection(), database_->folder(),
                           offerIni("EnableBonus=1\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n"), links);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8003"));
        till.type(cardCode("10000001"));
        // Other tests may have left receipts with this card in the shared database, so the number
        // before the payment is the base.
        const int before = connection().query("SELECT OR_ID FROM ORDRE WHERE OR_RA_ID = '10000001'").size();
        till.action("actiPayment")->trigger();
        QCOMPARE(connection().query("SELECT OR_ID FROM ORDRE WHERE OR_RA_ID = '10000001'").size(),
                 before + 1);
        // With AutoNewOrder the window goes straight on to a new sale, so the grid is empty after
        // the payment.
        QCOMPARE(till.lines().recordCount(), 0);
        const QStringList calls = backOffice.calls();
        // Exactly one call, the booking for this card. A question about the balance would show up
        // here as a second one.
        QCOMPARE(calls.size(), 1);
        QVERIFY2(calls.first().startsWith("LagreRabattkortTransaksjon: 10000001|"),
                 qPrintable(calls.first()));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aChosenCustomerBringsPricesAndLoyaltyBalance()
    {
        ChosenInSearch search;
        // The customer comes with an id and named fields, among them the phone number that the
        // checks below follow into the receipt head and the loyalty lookup.
        search.answer =
            ChosenCustomer{50, QString(), {{"KU_NAVN", "Ola Nordmann"}, {"Ku_Telefon", "99887766"}}};
        LoyaltyOfTheTest loyalty;
        SalesScreenLinks links;
        // The links hold bare pointers to locals. They are declared before the rig, so they are
        // destroyed after it.
        links.customerSearch = &search;
        links.loyalty = &loyalty;
        SaleWindowRig till(connection(), database_->folder(), offerIni(), links);
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8003"));
        till.action("actiSelectCustomer")->trigger();
        // Asked once, with the total as it stood before the customer's prices applied.
        QCOMPARE(search.asked, QList<Money>{Money::fromUnits(100)});
        // The customer has no card here, so the phone number is what the loyalty service is asked
        // about.
        QCOMPARE(loyalty.cards, QStringList{"99887766"});
        QCOMPARE(till.head().asInteger(QStringLiteral("Or_Ku_Id")), 50);
        QCOMPARE(till.head().asString(QStringLiteral("Or_Telefon")), QStringLiteral("99887766"));
        // The price falls to 80 through the customer's category, without a card on the receipt.
        QCOMPARE(till.lineValue(0, "Ol_Salgspris").value<Money>(), Money::fromUnits(80));
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("pnlMessagePanels2"))->text(),
                 QStringLiteral("Kunde: Ola Nordmann (120 poeng, 45,50 kroner)"));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void withoutTheCustomerSearchTheChoiceIsRefused()
    {
        SaleWindowRig till(connection(), database_->folder(), offerIni());
        QVERIFY(till.window->open());
        // Announced before the trigger, since the message comes up while the action runs.
        till.prompter.expectMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
        till.action("actiSelectCustomer")->trigger();
        // The sale stays on customer 1, the one it has when nobody was chosen.
        QCOMPARE(till.head().asInteger(QStringLiteral("Or_Ku_Id")), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void theMemberButtonsShowWithTheirService_data()
    {
        QTest::addColumn<QByteArray>("service");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("pressed"); // what "Medlem" tells the clerk
        QTest::newRow("none") << QByteArray() << false << "";
        // The coupon service's member page must be on https or the till itself.
        QTest::newRow("Oculos") << QByteArray("[Oculos]\r\nEnabled=1\r\nParseMethod=2\r\n"
                                              "URL=http://medlem.example/\r\n")
                                << true << "Adressen URL i Oculos seksjonen av LumoraPOS.ini må bruke https";
        // The club is reached through the back office, which this till has none of.
        QTest::newRow("Bember") << QByteArray("[Bember]\r\nEnabled=1\r\n") << true
                                << "Klarte ikke hente rabatt fra Bember";
    }
    void theMemberButtonsShowWithTheirService()
    {
        QFETCH(QByteArray, service);
        QFETCH(bool, shown);
        QFETCH(QString, pressed);
        // The service's section goes after the card settings. The row "none" adds nothing, so both
        // buttons must stay hidden.
        SaleWindowRig till(connection(), database_->folder(), offerIni() + service);
        QVERIFY(till.window->open());
        auto* member = till.window->findChild<QToolButton*>(QStringLiteral("bbtnMedlem"));
        auto* coupons = till.window->findChild<QToolButton*>(QStringLiteral("btnKuponger"));
        QCOMPARE(member->isVisible(), shown);
        QCOMPARE(coupons->isVisible(), shown);
        // Even when shown, the coupon button is disabled, as no coupon has been added to this
        // sale.
        QVERIFY(!coupons->isEnabled());
        if (!shown)
            return;
        QVERIFY(member->isEnabled());
        till.prompter.expectMessage(pressed);
        QTest::mouseClick(member, Qt::LeftButton);
        // The attempt failed with a message, and the window must accept input again afterwards.
        QVERIFY(till.window->isEnabled());
        // The icon follows the member id: none after the failed attempt, one when M-17 is set,
        // none again when the id is cleared.
        QVERIFY(member->icon().isNull());
        till.screen().offers().members().SetBemberMemberId(QStringLiteral("M-17"));
        QVERIFY(!member->icon().isNull());
        till.screen().offers().members().SetBemberMemberId(QString());
        QVERIFY(member->icon().isNull());
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aCardUnknownHereIsFetchedFromTheBackOfficeDatabase()
    {
        // A second database with its own customer and card tables. Card 30000001 and customer 60
        // are in this one alone, so finding them proves the lookup went there.
        TestDatabase backOffice;
        backOffice.connection().execBatch(QStringLiteral(
            "CREATE TABLE KUNDE (KU_ID int PRIMARY KEY, KU_NAVN varchar(50));\n"
            "CREATE TABLE POSRABATTKORT (POS_RA_ID varchar(20) PRIMARY KEY, POS_RA_NAVN varchar(50), "
            "POS_RA_GYLDIGTIL timestamp(3), POS_RA_RABATT double precision, POS_RA_AKTIV smallint, "
            "POS_RA_KUNPAAORDPRIS smallint, POS_RA_KU_ID int);\n"
            "INSERT INTO KUNDE VALUES (60, 'Lumora-kunde');\n"
            "INSERT INTO POSRABATTKORT VALUES ('30000001', 'Fra Lumora', NULL, 15, 1, 0, 60);"));
        // Written before the rig is built on the same folder, which is how the till finds the back
        // office. Sales still go to the shared test database through connection().
        backOffice.writeDataLinkFile(QStringLiteral("Lumora.UDL"));
        SaleWindowRig till(connection(), backOffice.folder(), offerIni({}, "AllowCreationFromLumora=1\r\n"));
        QVERIFY(till.window->open());
        till.type(QStringLiteral("8001"));
        till.type(cardCode("30000001"));
        QCOMPARE(till.head().asInteger(QStringLiteral("Or_Ku_Id")), 60);
        // The 15 percent and customer 60 come from the fetched card row, which names its customer
        // directly.
        QCOMPARE(till.head().asPercent(QStringLiteral("Or_Ra_Rabatt")), Percent::fromWhole(15));
        QCOMPARE(till.window->findChild<QLabel*>(QStringLiteral("pnlMessagePanels2"))->text(),
                 QStringLiteral("Kunde: Lumora-kunde"));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void stockCountPaintsTheCustomerPanelRed()
    {
        SalesScreenFacts facts;
        // Set in the facts passed at construction, so the window is in counting mode from its
        // first showing.
        facts.inventoryControlMode = true;
        SaleWindowRig till(connection(), database_->folder(), offerIni(), {}, facts);
        QVERIFY(till.window->open());
        const auto* panel = till.window->findChild<QLabel*>(QStringLiteral("pnlMessagePanels2"));
        QCOMPARE(panel->text(), QStringLiteral("Du registrerer varetelling (ikke salg)"));
        // The red is on the text, not on the background: WindowText is the colour a label writes
        // with.
        QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(panel->font().bold());
    }

    void aCardThatMayNotBeUsedIsRefused_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("inactive") << "10000002"
                                  << "Kortet er ikke aktivt (10000002).";
        // The card's last date is stored as midnight, and the card is refused from that moment on,
        // not from the end of the day. The message shows 2026-03-05 as 05.03.2026.
        QTest::newRow("expired at the start of today") << "10000003"
                                                       << "Kortet er utløpt (05.03.2026).";
        // The number in the message is the eight digits left when prefix and check digit are gone.
        QTest::newRow("unknown") << "77777777"
                                 << "Kortnummer 77777777 ble ikke funnet.";
    }
    void aCardThatMayNotBeUsedIsRefused()
    {
        QFETCH(QString, card);
        QFETCH(QString, refusal);
        SaleWindowRig till(connection(), database_->folder(), offerIni());
        QVERIFY(till.window->open());
        // A product is on the sale first, so the checks can show that a refused card changes
        // neither its price nor the number of lines.
        till.type(QStringLiteral("8003"));
        till.prompter.expectMessage(refusal);
        till.type(cardCode(card.toLatin1().constData()));
        QCOMPARE(till.head().asInteger(QStringLiteral("Or_Ku_Id")), 1);
        QVERIFY(till.head().isNull(QStringLiteral("Or_Ra_Id")));
        // The head must be back in browse state; a refusal halfway through may not leave the
        // record open for editing.
        QCOMPARE(till.head().state(), db::MemTable::State::Browse);
        QCOMPARE(till.total(), Money::fromUnits(100));
        QCOMPARE(till.lines().recordCount(), 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void cardCodes_data()
    {
        QTest::addColumn<QString>("prefixes");
        QTest::addColumn<bool>("includePrefix");
        QTest::addColumn<bool>("includeSuffix");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("card"); // empty: not a card
        // 2000, 12345678 and 5: the outer parts are cut and the eight digits in between are the
        // card.
        QTest::newRow("prefix and check digit cut") << "2000" << false << false << "2000123456785"
                                                    << "12345678";
        QTest::newRow("prefix kept") << "2000" << true << false << "2000123456785"
                                     << "200012345678";
        QTest::newRow("both kept") << "2000" << true << true << "2000123456785"
                                   << "2000123456785";
        // The code is one short of the minimum of 13, so it is no card although the prefix fits.
        QTest::newRow("12 characters are too few") << "2000" << false << false << "200012345678"
                                                   << "";
        QTest::newRow("another prefix") << "2000" << false << false << "3000123456785"
                                        << "";
        // 20 matches before 2000 is tried, so two characters are cut instead of four: 00123456785,
        // and 0012345678 without the last digit. The order of the list therefore matters.
        QTest::newRow("the first listed prefix decides") << "20,2000" << false << false << "2000123456785"
                                                         << "0012345678";
        // Quotes keep the blank inside the prefix 99 1, and the blank outside them separates it
        // from 2000. After that prefix 234567895 is left, and 23456789 without the check digit.
        QTest::newRow("quoted and blank separated") << "\"99 1\" 2000" << false << false << "99 1234567895"
                                                    << "23456789";
    }
    void cardCodes()
    {
        QFETCH(QString, prefixes);
        QFETCH(bool, includePrefix);
        QFETCH(bool, includeSuffix);
        QFETCH(QString, code);
        QFETCH(QString, card);
        CustomerCardCode rule;
        // With both limits at 13, a code of another length is turned down whatever its prefix.
        rule.MinLength = 13;
        rule.MaxLength = 13;
        rule.IncludePrefix = includePrefix;
        rule.IncludeSuffix = includeSuffix;
        rule.Prefixes = CustomerCardCode::splitCommaText(prefixes);
        // A code that is no card gives an empty optional, turned into an empty string here to
        // match the empty column of the data rows.
        QCOMPARE(rule.recognize(code).value_or(QString()), card);
    }

    void theDefaultsRecogniseNoCard()
    {
        // An ini without a [CustomerCard] section must leave ordinary codes alone, so a till
        // without card settings does not take a product for a card.
        const IniDocument ini = IniDocument::fromBytes("");
        QVERIFY(!CustomerCardCode::read(ini).IsCustomerCard(QStringLiteral("2000123456785")));
        QVERIFY(!CustomerCardCode::read(ini).IsCustomerCard(QString()));
    }
};

LUMORA_TEST_MAIN(TestDbWindowOffers)
#include "tst_db_windowoffers.moc"
