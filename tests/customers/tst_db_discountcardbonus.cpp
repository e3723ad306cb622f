/*
 * Checks how a card's earned bonus is looked up, capped at the purchase and offered to the clerk.
 * The tests with a back office store balances in it by card number, then hand its connections to a
 * DiscountCardBonus. Execute runs against a view that records the offer and answers at once, so no
 * window opens. The texts of the offer are compared as formatted strings, the selected amount as
 * Money.
 */
#include "BonusBackOffice.h"
#include "customers/DiscountCardBonus.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <optional>
#include <QTest>

namespace {

// The window as the clerk answers it; what it was shown, if it was.
struct AnsweringBonusView final : IDiscountCardBonusView
{
    // Set before Execute; false plays the clerk who cancels.
    bool answer = true;
    std::optional<DiscountCardBonusOffer> shown;
    bool ShowModal(const DiscountCardBonusOffer& offer) override
    {
        // Stays empty when Execute decides without asking, which is how the tests tell "not
        // offered" from "offered and declined".
        shown = offer;
        return answer;
    }
};

// A fixed locale keeps the decimal comma in the expected texts whatever the machine's own settings
// are.
const QLocale bonusNorwegian(QLocale::NorwegianBokmal, QLocale::Norway);

} // namespace

// The bonus a card has earned, offered against the purchase and never above it.
class TestDbDiscountCardBonus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theBalanceIsOfferedUpToThePurchase_data()
    {
        QTest::addColumn<QString>("balance"); // empty: the card has no row
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("aaBetale");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Money>("selected");
        // A missing row and a zero balance end alike: Execute still answers true, the view is not
        // asked and the selected bonus is Money().
        QTest::newRow("no row") << "" << false << ""
                                << ""
                                << "" << Money();
        QTest::newRow("balance 0") << "0" << false << ""
                                   << ""
                                   << "" << Money();
        QTest::newRow("less than the purchase") << "50" << true << "50,00"
                                                << "149,90"
                                                << "" << Money::fromUnits(50);
        // The boundary case: 199.90 less 199.90 leaves 0,00 to pay, and no message, because
        // nothing of the bonus is lost.
        QTest::newRow("equal to the purchase") << "199.90" << true << "199,90"
                                               << "0,00"
                                               << "" << Money::fromDecimal(19990, 2);
        // Of 250 only 199.90 can be used, so the offer is cut to the purchase and the message
        // names both amounts.
        QTest::newRow("above the purchase")
            << "250" << true << "199,90"
            << "0,00"
            << "Opptjent bonus er 250,00, men kun 199,90 kan benyttes nå fordi bonus ikke kan overstige "
               "bongsum."
            << Money::fromDecimal(19990, 2);
        // A negative balance is offered as well and adds to the sum: 199.90 - (-50) = 249.90.
        QTest::newRow("negative") << "-50" << true << "-50,00"
                                  << "249,90"
                                  << "" << Money::fromUnits(-50);
    }
    void theBalanceIsOfferedUpToThePurchase()
    {
        QFETCH(QString, balance);
        QFETCH(bool, shown);
        BonusBackOffice backOffice;
        // The balance is parsed with the C locale, so the rows above write it with a point
        // although the offer shows a comma.
        if (!balance.isEmpty())
            backOffice.setBalance("30000001", Money::parse(balance, QLocale::c()));
        DiscountCardBonus bonus(backOffice.connections(), bonusNorwegian);
        AnsweringBonusView view;
        QVERIFY(bonus.Execute("30000001", Money::fromDecimal(19990, 2), view));
        QTEST(bonus.SelectedBonus(), "selected");
        QCOMPARE(view.shown.has_value(), shown);
        // Without an offer the optional is empty and must not be dereferenced below.
        if (!shown)
            return;
        QCOMPARE(view.shown->SumBong, QStringLiteral("199,90"));
        QTEST(view.shown->Bonus, "bonus");
        QTEST(view.shown->AaBetale, "aaBetale");
        QTEST(view.shown->Message, "message");
    }

    // The refusal has to come from the clerk's answer, so the test also checks that the offer was
    // really shown.
    void theClerkCancelsTheOffer()
    {
        BonusBackOffice backOffice;
        backOffice.setBalance("30000001", Money::fromUnits(50));
        DiscountCardBonus bonus(backOffice.connections(), bonusNorwegian);
        AnsweringBonusView view;
        view.answer = false;
        QVERIFY(!bonus.Execute("30000001", Money::fromUnits(100), view));
        QVERIFY(view.shown);
    }

    // Each card has its own balance: the number goes to the procedure as its argument, quotes and all.
    void theCardNumberIsBound()
    {
        BonusBackOffice backOffice;
        // Pasted between quotes in the SQL text, this number would close the string and add a
        // condition that is true for every row. The two balances differ, 10 and 20, so a mix-up of
        // the cards shows.
        backOffice.setBalance("1' OR '1'='1", Money::fromUnits(10));
        backOffice.setBalance("30000002", Money::fromUnits(20));
        DiscountCardBonus bonus(backOffice.connections(), bonusNorwegian);
        QCOMPARE(bonus.Balance("30000002"), Money::fromUnits(20));
        QCOMPARE(bonus.Balance("1' OR '1'='1"), Money::fromUnits(10));
        // A card without a row has the balance Money() and raises nothing.
        QCOMPARE(bonus.Balance("30000003"), Money());
    }

    void withoutLumoraUdlTheDialogCannotBeUsed()
    {
        try {
            // The factory yields a null connection, and the constructor itself must refuse it;
            // getting past this line fails the test.
            DiscountCardBonus bonus([] { return std::unique_ptr<db::Connection>(); });
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Filen Lumora.UDL mangler"));
        }
    }

    void aBackOfficeWithoutTheProcedureRaises()
    {
        BonusBackOffice backOffice(false);
        DiscountCardBonus bonus(backOffice.connections(), bonusNorwegian);
        AnsweringBonusView view;
        // A failing lookup must reach the caller as an exception and not pass for a card without
        // bonus, which would let Execute answer true.
        QVERIFY_THROWS_EXCEPTION(std::exception, bonus.Execute("30000001", Money::fromUnits(100), view));
        QVERIFY(!view.shown);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbDiscountCardBonus)
#include "tst_db_discountcardbonus.moc"
