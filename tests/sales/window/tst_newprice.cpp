#include "ClerkFakes.h"
#include "frame/Exception.h"
#include "sales/FindItem.h"
#include "sales/LineEditing.h"
#include "sales/SalesFakes.h"
#include "sales/window/NewPrice.h"
#include "ScriptedSalesDialogs.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

Money priceKr(qint64 kr)
{
    return Money::fromUnits(kr);
}

struct PriceJournal final : ILineEditJournal
{
    QStringList entries;
    void setMerknader(const QString& remark) override { entries.append(remark); }
    void NewPrice(const QString& An_Id) override { entries.append("NewPrice " + An_Id); }
};

struct PriceScreen final : INewPriceScreen
{
    QStringList seen;
    void ShowLineOnDisplay(const QString& name, Money, Money) override { seen.append("display " + name); }
    void SetLineReason(TGrunnType kind, qint64 Gr_Id, qint64) override
    {
        seen.append(QStringLiteral("reason %1 %2").arg(int(kind)).arg(Gr_Id));
    }
    void FocusProductField() override { seen.append("focus"); }
};

struct PurseChecks final : ICardLoadChecks
{
    void CheckPurseTopUpAmount(Money amount) override
    {
        if (amount.isZero())
            throw Exception(QStringLiteral("Du kan ikke fylle på beløp 0"));
    }
    std::optional<Money> MifareMaxBalance() override { return std::nullopt; }
};

// One receipt with a line of 200 kr and a clerk whose maximum discount is 15 %.
struct PriceSale
{
    SalesFixture fixture;
    std::unique_ptr<Ordre> ordre = fixture.makeOrdre();
    ScriptedSaleLogin login;
    SaleClerk clerk{login, [](const QString&) { return Percent::fromWhole(15); }, fixture.clock};
    ScriptedSalesDialogs dialogs;
    PriceJournal journal;
    PriceScreen screen;
    PurseChecks purse;
    bool confirm = false;

    PriceSale(const QString& product = QStringLiteral("100"))
    {
        fixture.catalogue.add(product, 20000);
        ordre->NewReceipt();
        SalesFixture::addLine(*ordre, product, 1000, 20000);
        ordre->CalcTotals();
        clerk.An_Id = QStringLiteral("7");
        clerk.An_Maks_Rabatt = Percent::fromWhole(15);
    }
    void run()
    {
        NewPrice action(
            {*ordre, clerk, dialogs, login, fixture.discounts, journal, screen, fixture.prompter, &purse},
            confirm, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        action.actiNewPriceExecute();
    }
    Money price() const { return ordre->memOrdrelinje.asMoney(QStringLiteral("Ol_Salgspris")); }
};

NewPriceAnswer priceAnswer(qint64 kr, qint64 reason = -1)
{
    return {priceKr(kr), false, reason};
}

} // namespace

class TestNewPrice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPriceWithinTheClerksMaximumIsSetWithoutApproval_data()
    {
        QTest::addColumn<qint64>("newPrice");
        QTest::newRow("raised") << qint64(250);
        QTest::newRow("10 % off") << qint64(180);
        QTest::newRow("15 % off, the limit") << qint64(170);
    }
    void aPriceWithinTheClerksMaximumIsSetWithoutApproval()
    {
        QFETCH(qint64, newPrice);
        PriceSale sale;
        sale.dialogs.prices.enqueue(priceAnswer(newPrice));
        sale.run();
        QCOMPARE(sale.price(), priceKr(newPrice));
        QVERIFY(sale.ordre->memOrdrelinje.asBoolean(QStringLiteral("Ol_ManuellPris")));
        QCOMPARE(sale.ordre->memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")), priceKr(newPrice));
        QCOMPARE(sale.dialogs.opened, QStringList{QStringLiteral("Ny pris")});
        QVERIFY(sale.login.proposed.isEmpty());
        QCOMPARE(sale.fixture.discounts.calls, QList<bool>{true});
        QCOMPARE(
            sale.journal.entries,
            (QStringList{QStringLiteral("Endret pris fra 200,00 til %1,00 for varenummer 100").arg(newPrice),
                         "NewPrice 7"}));
        QCOMPARE(sale.screen.seen.last(), QStringLiteral("focus"));
        QCOMPARE(sale.fixture.prompter.problems(), QString());
    }

    void aPriceBelowTheMaximumNeedsAReasonAndAnApprovingLogin()
    {
        PriceSale sale;
        sale.dialogs.prices.enqueue(priceAnswer(150));
        sale.dialogs.reasons.enqueue(4);
        sale.login.logins.enqueue(clerkWith("9", "Sjef", 30));
        sale.run();
        QCOMPARE(sale.price(), priceKr(150));
        QCOMPARE(sale.dialogs.opened, (QStringList{"Ny pris", "Oppgi grunn"}));
        QCOMPARE(sale.login.proposed, QStringList{QString()});
        QVERIFY(sale.screen.seen.contains(QStringLiteral("reason %1 4").arg(int(gtNewPrice))));
    }

    void aReasonFromThePriceDialogIsNotAskedAgain()
    {
        PriceSale sale;
        sale.dialogs.prices.enqueue(priceAnswer(150, 6));
        sale.login.logins.enqueue(clerkWith("9", "Sjef", 30));
        sale.run();
        QCOMPARE(sale.price(), priceKr(150));
        QCOMPARE(sale.dialogs.opened, QStringList{QStringLiteral("Ny pris")});
        QVERIFY(sale.screen.seen.contains(QStringLiteral("reason %1 6").arg(int(gtNewPrice))));
    }

    void aPriceBelowTheMaximumWithoutApprovalKeepsTheOldPrice_data()
    {
        QTest::addColumn<bool>("reasonGiven");
        QTest::addColumn<qint64>("approverMaximum"); // -1: the login is cancelled
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no reason") << false << qint64(30) << QString();
        QTest::newRow("login cancelled") << true << qint64(-1) << QString();
        QTest::newRow("approver's maximum too low")
            << true << qint64(20) << QStringLiteral("Du kan gi opptil 20,00 prosent i rabatt");
    }
    void aPriceBelowTheMaximumWithoutApprovalKeepsTheOldPrice()
    {
        QFETCH(bool, reasonGiven);
        QFETCH(qint64, approverMaximum);
        QFETCH(QString, refusal);
        PriceSale sale;
        sale.dialogs.prices.enqueue(priceAnswer(150));
        if (reasonGiven)
            sale.dialogs.reasons.enqueue(4);
        if (approverMaximum >= 0)
            sale.login.logins.enqueue(clerkWith("9", "Sjef", approverMaximum));
        try {
            sale.run();
            QFAIL("the price was taken");
        } catch (const EAbort&) {
            QVERIFY(refusal.isEmpty());
        } catch (const Exception& e) {
            QCOMPARE(e.message(), refusal);
        }
        QCOMPARE(sale.price(), priceKr(200));
        QVERIFY(!sale.ordre->memOrdrelinje.asBoolean(QStringLiteral("Ol_ManuellPris")));
        QVERIFY(sale.journal.entries.isEmpty());
        QCOMPARE(sale.screen.seen, QStringList{QStringLiteral("focus")});
    }

    void answeringNoToTheConfirmationKeepsThePrice()
    {
        PriceSale sale;
        sale.confirm = true;
        sale.dialogs.prices.enqueue(priceAnswer(180));
        sale.fixture.prompter.expectQuestion(QStringLiteral("Skal varen koste: 180,00 (pr. enhet)"), false);
        QVERIFY_THROWS_EXCEPTION(EAbort, sale.run());
        QCOMPARE(sale.price(), priceKr(200));
        QCOMPARE(sale.fixture.prompter.problems(), QString());
    }

    void aCancelledPriceDialogChangesNothing()
    {
        PriceSale sale;
        QVERIFY_THROWS_EXCEPTION(EAbort, sale.run());
        QCOMPARE(sale.price(), priceKr(200));
    }

    void aPurseTopUpOfZeroRemovesTheLine()
    {
        PriceSale sale(QStringLiteral("SMART"));
        sale.clerk.An_Maks_Rabatt = Percent::fromWhole(100);
        sale.dialogs.prices.enqueue(priceAnswer(0));
        sale.fixture.prompter.expectMessage(QStringLiteral("Du kan ikke fylle på beløp 0"));
        QVERIFY_THROWS_EXCEPTION(EAbort, sale.run());
        QCOMPARE(sale.ordre->memOrdrelinje.recordCount(), 0);
        QCOMPARE(sale.fixture.prompter.problems(), QString());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestNewPrice)
#include "tst_newprice.moc"
