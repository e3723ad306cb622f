/*
 * Tests the checks made on an order around its payment: gift-card values, the bonus line, extra
 * customer details, whether there is anything to sell, and internet stock. Each test builds a
 * CheckedSale, adds lines to its order, scripts what the dialogs answer and calls one check. A
 * refusal arrives as an exception, which refusalOf turns into its text so that it can be compared.
 * The stock tests send a real request through ApiOrderService to a local peer that plays the back
 * office and records what it was asked.
 */
#include "peers/backoffice/BackOfficePeer.h"
#include "sales/ApiOrderService.h"
#include "sales/PaymentChecks.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Answers the dialogs from its fields without showing anything. An empty optional stands for a
// clerk who cancels, which the checks turn into EAbort.
struct ScriptedCheckDialogs final : IPaymentCheckDialogs
{
    std::optional<AdditionalOrderInfo> info;
    std::optional<Money> bonus;
    std::optional<AdditionalOrderInfo> AskAdditionalOrderInfo() override { return info; }
    std::optional<Money> AskDiscountCardBonus(const QString&, Money) override { return bonus; }
};

// An order with its checks and all they depend on. The checks are built from the order, the
// dialogs and the prompter, so they are declared last: members are destroyed in reverse order, and
// the checks go first.
struct CheckedSale
{
    SalesFixture f;
    ScriptedCheckDialogs dialogs;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<PaymentChecks> checks;

    explicit CheckedSale(IBackOfficeOrderService* api = nullptr, bool bonusProduct = true)
    {
        SaleSettings s = SalesFixture::shopSettings();
        // Left unset on request, because bonusNeedsItsProduct expects a refusal when no product
        // number is set up for bonus.
        if (bonusProduct)
            s.IN_BONUS_VA_ID = "BONUS";
        s.IN_BETALING_VA_ID = "BETALING";
        for (const char* product : {"A", "B", "FRAKT", "BONUS", "GAVEKORT", "BETALING"})
            f.catalogue.add(QString::fromLatin1(product), 100);
        ordre = f.makeOrdre(s);
        ordre->NewReceipt();
        checks = std::make_unique<PaymentChecks>(
            PaymentCheckServices{*ordre, dialogs, f.prompter, api,
                                 [](const QString& vaId) {
                                     // Only BONUS gets a rate from this lookup. The same 25
                                     // percent is expected in Ol_Mvasats once bonusLine has added
                                     // its line.
                                     return vaId == "BONUS" ? TNullable<Percent>(Percent::fromWhole(25))
                                                            : TNullable<Percent>();
                                 },
                                 true},
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    }
};

// Runs a step and returns the message of the Exception it raised, or an empty string when it went
// through. Tests that expect a cancel check for the type EAbort instead, since there the type
// matters and not the text.
QString refusalOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Exception& e) {
        return e.message();
    }
    return {};
}

} // namespace

class TestPaymentChecks : public QObject
{
    Q_OBJECT

private:
    // One peer serves all the tests. It is started once and reset before each test, so the
    // requests counted in a test are its own.
    BackOfficePeer peer_;

    void answerStock(bool success, const QJsonArray& items)
    {
        const QJsonObject body{{"success", success}, {"productItems", items}};
        // The status is 200 even when success is false, so the "no success" row tests the flag
        // inside the body and not an HTTP error.
        QVERIFY(peer_.setReply(QJsonObject{{"route", "Product/GetProductItems"},
                                           {"status", 200},
                                           {"body", QString::fromUtf8(QJsonDocument(body).toJson())}}));
    }
    static QJsonObject stockItem(const QString& id, double stock)
    {
        return QJsonObject{{"id", id}, {"name", id}, {"availableInternetStock", stock}, {"dtoVersion", 0}};
    }
    // The user name and password must match those given to peer_.start, and the address is read
    // from the running peer.
    TapiClientSettings settings() const
    {
        TapiClientSettings s;
        s.BaseUrl = peer_.baseUrl();
        s.Username = "12_3";
        s.Password = "hemmelig";
        return s;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(peer_.start("12_3", "hemmelig")); }
    void init() { QVERIFY(peer_.reset()); }

    void giftCardOfValueZero()
    {
        CheckedSale sale;
        SalesFixture::addLine(*sale.ordre, "A", 1000, 10000);
        // The same order passes before the gift card is added, so the later refusal can only come
        // from that line.
        QCOMPARE(refusalOf([&] { sale.checks->CheckGiftCardValues(); }), QString());
        SalesFixture::addLine(*sale.ordre, "GAVEKORT", 1000, 0);
        SalesFixture::addLine(*sale.ordre, "B", 1000, 5000);
        QCOMPARE(refusalOf([&] { sale.checks->CheckGiftCardValues(); }),
                 QString("Du kan ikke selge/utstede gavekort som har verdi 0."));
        // The gift card is the second of three lines, and B was current when the check began. The
        // check has to go through the lines and put the order back on B, even when it refuses.
        QCOMPARE(sale.ordre->memOrdrelinje.asString("Ol_Va_Id"), QString("B"));
    }

    void bonusLine()
    {
        CheckedSale sale;
        SalesFixture::addLine(*sale.ordre, "A", 1000, 10000);
        // Minus one means that no bonus is on the receipt, which keeps it apart from a bonus of
        // zero.
        QCOMPARE(sale.checks->GetAppliedBonus(), Money::fromUnits(-1));
        // The decimal comma comes from the Norwegian locale handed to the checks.
        sale.f.prompter.expectMessage("Bonus trekkes fra med kr. 25,00");
        QVERIFY(sale.checks->SetBonusLine(false, Money::fromUnits(25)));
        QCOMPARE(sale.ordre->memOrdrelinje.asString("Ol_Navn"), QString("BONUS UTBETALING"));
        QCOMPARE(sale.ordre->memOrdrelinje.asPercent("Ol_Mvasats"), Percent::fromWhole(25));
        QCOMPARE(sale.checks->GetAppliedBonus(), Money::fromUnits(25));
        // Quantity 1000 is one piece and 10000 is a price of 100.00, so a bonus of 25 leaves 75.
        QCOMPARE(sale.ordre->memOrdre.asMoney("Or_TotalInklMva"), Money::fromUnits(75));
        // With true as its first argument the call takes the bonus line away again, leaving only
        // line A.
        QVERIFY(sale.checks->SetBonusLine(true, Money::fromUnits(25)));
        QCOMPARE(sale.ordre->memOrdrelinje.recordCount(), 1);
        QCOMPARE(sale.checks->GetAppliedBonus(), Money::fromUnits(-1));
        QCOMPARE(sale.f.prompter.problems(), QString());
    }

    void bonusNeedsItsProduct()
    {
        CheckedSale sale(nullptr, false);
        const QString refusal("Kan ikke benytte bonus, fordi varenummeret til bonus ikke er satt opp");
        QCOMPARE(refusalOf([&] { sale.checks->GetAppliedBonus(); }), refusal);
        QCOMPARE(refusalOf([&] { sale.checks->SetBonusLine(false, Money::fromUnits(5)); }), refusal);
    }

    void discountCardBonus()
    {
        CheckedSale sale;
        Money bonus;
        // The order has no lines yet. The scripted dialog would cancel at this point, so getting
        // false instead of EAbort shows that the clerk is not asked at all.
        QVERIFY(!sale.checks->AskDiscountCardBonus("1001", bonus));
        QCOMPARE(bonus, Money::fromUnits(-1));
        SalesFixture::addLine(*sale.ordre, "A", 1000, 10000);
        sale.dialogs.bonus = Money::fromUnits(30);
        QVERIFY(sale.checks->AskDiscountCardBonus("1001", bonus));
        QCOMPARE(bonus, Money::fromUnits(30));
        sale.dialogs.bonus.reset();
        QVERIFY_THROWS_EXCEPTION(EAbort, sale.checks->AskDiscountCardBonus("1001", bonus));
    }

    void additionalOrderInfo()
    {
        CheckedSale sale;
        // Covers three kinds of input: text with spaces around it is trimmed, text of only spaces
        // is stored as null, and clean text is kept as it is.
        sale.dialogs.info = AdditionalOrderInfo{" 0150 ", "  ", "ola@example.no"};
        sale.checks->AskAdditionalOrderInfo();
        QCOMPARE(sale.ordre->memOrdre.asString("Or_Postnr"), QString("0150"));
        QVERIFY(sale.ordre->memOrdre.isNull("Or_Telefon"));
        QCOMPARE(sale.ordre->memOrdre.asString("Or_Epost"), QString("ola@example.no"));
        sale.dialogs.info.reset();
        QVERIFY_THROWS_EXCEPTION(EAbort, sale.checks->AskAdditionalOrderInfo());
    }

    void orderHasItems()
    {
        CheckedSale sale;
        sale.ordre->LumoraInternetOrderPaymentMode = true;
        // A quantity of 400 is 0.4 of a piece. The order has a line, yet it still counts as having
        // no items until the whole piece of B is added.
        SalesFixture::addLine(*sale.ordre, "A", 400, 10000);
        QCOMPARE(
            refusalOf([&] { sale.checks->CheckOrderHasItems(); }),
            QString(
                "Ordren inneholder ingen varer. Du må legge til varer for å fullføre en kundebestilling"));
        SalesFixture::addLine(*sale.ordre, "B", 1000, 10000);
        QCOMPARE(refusalOf([&] { sale.checks->CheckOrderHasItems(); }), QString());
    }

    void internetStock_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("itemId"); // the back office's id of the stock it reports for line A
        QTest::addColumn<double>("stockOfA");
        QTest::addColumn<QString>("refusal");
        // The line asks for two pieces, so a stock of exactly 2 is enough and 1 is too little. The
        // peer answers "a" for line "A", so the numbers must be matched without regard to case;
        // the refusal repeats the peer's spelling.
        QTest::newRow("enough") << true << "a" << 2.0 << "";
        QTest::newRow("too little")
            << true << "a" << 1.0
            << "Kan ikke fortsette: Kan ikke fortsette, fordi det er ikke nok beholdning av varenummer a";
        QTest::newRow("an item on no line")
            << true << "B" << 2.0
            << "Kan ikke fortsette: Kan ikke fortsette, fordi linje med varenummer B ikke ble funnet";
        QTest::newRow("no success") << false << "a" << 2.0
                                    << "Kan ikke fortsette: Klarte ikke å hente beholdninger fra Lumora API";
    }
    void internetStock()
    {
        QFETCH(bool, success);
        QFETCH(QString, itemId);
        QFETCH(double, stockOfA);
        QFETCH(QString, refusal);
        // The freight line asks for more than there is, which never stops the sale.
        answerStock(success, {stockItem(itemId, stockOfA), stockItem("FRAKT", 0)});
        // Declared before the sale that gets a pointer to it, so it is destroyed after the sale.
        ApiOrderService api(settings());
        CheckedSale sale(&api);
        sale.ordre->LumoraInternetOrderPaymentMode = true;
        SalesFixture::addLine(*sale.ordre, "A", 2000, 10000);
        SalesFixture::addLine(*sale.ordre, "FRAKT", 1000, 4900);
        // The line just added is the current one, so this edit marks the freight line.
        sale.ordre->memOrdrelinje.edit();
        sale.ordre->memOrdrelinje.setValue("Ol_Frakt", true);
        sale.ordre->memOrdrelinje.post();
        SalesFixture::addLine(*sale.ordre, "BETALING", 1000, 5000, 0);
        // Puts the order on A before the check, so that the comparison after it shows whether the
        // check restored the current line.
        sale.ordre->memOrdrelinje.first();
        QCOMPARE(refusalOf([&] { sale.checks->CheckInternetOrderStock(); }), refusal);
        QCOMPARE(sale.ordre->memOrdrelinje.asString("Ol_Va_Id"), QString("A"));
        const QJsonArray requests = peer_.requests();
        // All the lines are asked about in a single request.
        QCOMPARE(requests.size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(requests.first().toObject().value("body").toString().toUtf8()).object();
        // Freight is asked about even though its stock does not stop the sale, while the BETALING
        // line is left out of the request.
        QCOMPARE(body.value("productItemIds").toArray(), (QJsonArray{"A", "FRAKT"}));
        QCOMPARE(body.value("productItemStockRequest").toObject().value("getInternetStock").toBool(), true);
    }

    void internetStockOnlyWhenAsked()
    {
        // The order is not in internet payment mode and there is no service behind the checks, so
        // the check has to return before it needs one.
        CheckedSale sale;
        SalesFixture::addLine(*sale.ordre, "A", 2000, 10000);
        sale.checks->CheckInternetOrderStock();
        QVERIFY(peer_.requests().isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPaymentChecks)
#include "tst_paymentchecks.moc"
