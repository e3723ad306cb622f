/*
 * Runs a credit sale against a fake sale, payment screen, prompter, requisition dialog and fee
 * product, and checks what the cashier is told, what is paid and what stays on the order. Credit
 * sets this up with tender 6 as the credit button; a test then writes customer fields on the
 * order, scripts the expected prompts and calls press(), which turns the outcome into text: empty,
 * "abort" or the refusal. Prompts must be scripted before press(), since they come up inside it.
 * Totals and prices go in as øre (60000 is 600,00), while Money::fromUnits takes whole kroner.
 */
#include "payment/CreditSale.h"
#include "PaymentFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Gives the requisition dialog a ready answer and keeps what was asked. The default answer has
// blanks around the number and an empty name, so a test can see " R-17 " stored as "R-17" and the
// empty name stored as null. Resetting answer plays a cancelled dialog.
struct CreditSaleRequisition final : IRequisitionDialog
{
    std::optional<RequisitionAnswer> answer = RequisitionAnswer{" R-17 ", "", 55};
    QList<RequisitionRequest> requests;
    std::optional<RequisitionAnswer> Execute(const RequisitionRequest& request) override
    {
        requests.append(request);
        return answer;
    }
};

struct CreditSaleFee final : IInvoiceFeeProduct
{
    // While this is unset no invoice fee is added, so the tests that leave it alone work with the
    // bare total. Setting it to "GEBYR" brings in the fee.
    std::optional<QString> product;
    std::optional<Percent> vat = Percent::fromWhole(25);
    std::optional<QString> FeeProduct() override { return product; }
    std::optional<Percent> VatRate(const QString&) override { return vat; }
};

} // namespace

class TestCreditSale : public QObject
{
    Q_OBJECT

    struct Credit
    {
        PaymentFixture f;
        CreditSaleRequisition requisition;
        CreditSaleFee fee;
        // Declared last and therefore destroyed first, before the fixture, dialog and fee it was
        // built from.
        std::unique_ptr<CreditSale> credit;

        // The handler is registered before make(), and setScreen() follows make() because it takes
        // the screen from the fixture. The opening total is read from the order, so f.total() has
        // to come before Execute().
        explicit Credit(qint64 totalOre, CreditSaleSettings settings = {})
        {
            f.tenders.add(1, "KONTANT");
            f.tenders.add(6, "KREDITT");
            f.sale.catalogue.add("GEBYR", 4900);
            f.sale.catalogue.customers.insert(4711, "Kari Nordmann");
            // Overrides the caller's value. It has to agree with the catalogue price of 4900 øre
            // above and with the 49,00 in the expected fee message.
            settings.IN_FAKTURAGEBYR = Money::fromUnits(49);
            credit = std::make_unique<CreditSale>(*f.ordre, f.sale.prompter, requisition, fee, settings,
                                                  QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
            f.handlers.insert(6, credit.get());
            f.total(totalOre);
            f.make();
            credit->setScreen(f.screen.get());
            f.screen->CreditSaleAllowed = true;
            // The screen opens and stays on the sale; each press then runs as from its buttons.
            f.screen->Execute(*f.ordre, {}, f.ordre->memOrdre.asMoney("Or_TotalInklMva"));
        }
        // Without saldoKroner the balance field is left unwritten, so a test can reach the credit
        // limit with no balance in the way. The name ends in a blank, while the expected questions
        // read "Kari Nordmann på", so they match only if the name is trimmed.
        void customer(qint64 kuId, std::optional<qint64> saldoKroner = {})
        {
            db::MemTable& h = f.ordre->memOrdre;
            h.edit();
            h.setValue("Or_Ku_Id", kuId);
            h.setValue("Or_Ku_Navn", "Kari Nordmann ");
            if (saldoKroner)
                h.setValue("Or_Ku_Saldo", QVariant::fromValue(Money::fromUnits(*saldoKroner)));
            h.post();
        }
        // An empty result means that Execute returned normally. That covers both a completed sale
        // and one the cashier said no to, so tests have to look at the payments as well.
        QString press()
        {
            try {
                credit->Execute(f.itemOf(6));
            } catch (const EAbort&) {
                // Handlers are tried in order, so an abort stays apart from a refusal even if
                // EAbort is itself an Exception.
                return "abort";
            } catch (const Exception& e) {
                return e.message();
            }
            return {};
        }
        // The comparison adds 1 or 0 per order line. A result of 1 shows that the fee went on once
        // and was not doubled, 0 that it is off the order.
        int feeLines() const
        {
            int n = 0;
            const db::MemTable& l = f.ordre->memOrdrelinje;
            for (int i = 0; i < l.recordCount(); ++i)
                n += l.valueAt(i, l.fieldIndex("Ol_Va_Id")).toString() == "GEBYR";
            return n;
        }
    };

    static CreditSaleSettings noRequisition()
    {
        CreditSaleSettings s;
        s.AskForRequisitionOnCredit = 0;
        // The two numbers lead to different refusals: 800 to the click and collect text, 801 to
        // the anonymous one.
        s.refusedCustomers = [] { return CreditRefusedCustomers{800, 801}; };
        return s;
    }

private Q_SLOTS:
    void refusedCustomers_data()
    {
        QTest::addColumn<qint64>("kuId");
        QTest::addColumn<QString>("refusal");
        // Customer number 1 counts as no customer chosen.
        QTest::newRow("no customer")
            << qint64(1)
            << "Du må gå tilbake til bongen og velge kunde først, fordi valg av kunde "
               "kan påvirke sluttprisen";
        QTest::newRow("click and collect")
            << qint64(800) << "Du kan ikke registrere kredittsalg på klikk&&hent-kundenummeret";
        QTest::newRow("anonymous") << qint64(801)
                                   << "Du kan ikke registrere kredittsalg på anonym-kundenummeret";
    }
    // The back office's last settings decide, whether it answers now or not.
    void refusedCustomers()
    {
        QFETCH(qint64, kuId);
        Credit c(60000, noRequisition());
        c.customer(kuId);
        QTEST(c.press(), "refusal");
        QVERIFY(c.f.payments().isEmpty());
        QVERIFY(c.requisition.requests.isEmpty());
    }

    // The screen's credit button goes to the credit sale, not to the ordinary press.
    void theCreditButtonRunsTheCreditSale()
    {
        Credit c(60000, noRequisition());
        c.customer(1);
        c.f.screen->buttonHandlers.insert(6, [&c](int itemId) { c.credit->Execute(itemId); });
        try {
            c.f.screen->TenderButtonClick(c.f.itemOf(6));
            // Reached when the click returns normally, that is, when the refusal did not come
            // through.
            QFAIL("no refusal");
        } catch (const Exception& e) {
            // The text shows which way the click went: an amount entered on tender 6 through the
            // fixture's press gives another refusal, as pressWithoutTheButtonHandlerIsRefused
            // checks.
            QCOMPARE(e.message(),
                     QString("Du må gå tilbake til bongen og velge kunde først, fordi valg av kunde "
                             "kan påvirke sluttprisen"));
        }
        QVERIFY(c.f.payments().isEmpty());
    }

    void balanceExceeded()
    {
        Credit c(60000, noRequisition());
        c.customer(4711, 500);
        int sagioChecks = 0;
        c.credit->CheckSagioStatus = [&] { ++sagioChecks; };
        // 600,00 to pay against a balance of 500,00 is 100,00 too much.
        QCOMPARE(c.press(), QString("Kan ikke fullføre. Saldo overskrides med 100,00"));
        // The sagio check runs once even though the sale ends in a refusal.
        QCOMPARE(sagioChecks, 1);
        QVERIFY(c.f.payments().isEmpty());
    }

    // The back-office order's payment line on the sale is the customer's own money already on the account.
    void internetOrderTotalCountsOnTheBalance()
    {
        // 400,00 plus the payment line of 200,00 gives a total of 600,00. Against a balance of
        // 500,00 that would be refused, as in balanceExceeded, but the 200,00 counts on the
        // balance, and 700,00 covers the sale.
        Credit c(40000, noRequisition());
        SaleSettings settings = SalesFixture::shopSettings();
        settings.IN_BETALING_VA_ID = "BETALING";
        // The payment product is a setting of the order, so the order is made anew. The credit
        // sale was built on the previous order and has to be rebuilt too, registered again for
        // tender 6 and given the screen after the new make().
        c.f.ordre = c.f.sale.makeOrdre(settings);
        c.f.ordre->NewReceipt();
        c.credit =
            std::make_unique<CreditSale>(*c.f.ordre, c.f.sale.prompter, c.requisition, c.fee, noRequisition(),
                                         QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        c.f.handlers.insert(6, c.credit.get());
        c.f.total(40000);
        c.f.sale.catalogue.add("BETALING", 20000);
        SalesFixture::addLine(*c.f.ordre, "BETALING", 1000, 20000, 0);
        // Brings the added line into Or_TotalInklMva, which the screen is opened with below.
        c.f.ordre->CalcTotals();
        c.f.make();
        c.credit->setScreen(c.f.screen.get());
        c.f.screen->CreditSaleAllowed = true;
        c.f.screen->Execute(*c.f.ordre, {}, c.f.ordre->memOrdre.asMoney("Or_TotalInklMva"));
        c.customer(4711, 500);
        c.f.sale.prompter.expectQuestion(
            "Vil du fullføre kredittsalg til kunde Kari Nordmann på kroner 600,00 ?", true);
        QCOMPARE(c.press(), QString());
        QCOMPARE(c.f.sale.prompter.problems(), QString());
        QCOMPARE(c.f.payments(), (QList<QPair<qint64, Money>>{{6, Money::fromUnits(600)}}));
    }

    void creditLimit()
    {
        Credit c(60000, noRequisition());
        // No balance is given, so the available credit decides: 100,00 against the 600,00 needed.
        c.customer(4711);
        c.f.ordre->memOrdre.edit();
        c.f.ordre->memOrdre.setValue("Or_TilgjengeligKreditt", QVariant::fromValue(Money::fromUnits(100)));
        c.f.ordre->memOrdre.post();
        QCOMPARE(c.press(),
                 QString("Kan ikke fullføre fordi tilgjengelig kreditt er 100,00, og det kreves  600,00"));
    }

    void confirmedSaleIsPaidAndCompleted()
    {
        CreditSaleSettings settings = noRequisition();
        // With the value 2 the dialog is asked with SelectFromBackOffice set, which is checked on
        // the recorded request below.
        settings.AskForRequisitionOnCredit = 2;
        Credit c(60000, settings);
        c.customer(4711, 1000);
        c.fee.product = "GEBYR";
        c.f.sale.prompter.expectMessage("Fakturagebyr tilkommer med kr. 49,00")
            .expectQuestion("Vil du fullføre kredittsalg til kunde Kari Nordmann på kroner 649,00 ?", true);
        QCOMPARE(c.press(), QString());
        QCOMPARE(c.f.sale.prompter.problems(), QString());
        QCOMPARE(c.f.payments(), (QList<QPair<qint64, Money>>{{6, Money::fromUnits(649)}}));
        QVERIFY(c.f.screen->PaymentCompleted);
        QCOMPARE(c.feeLines(), 1);
        QCOMPARE(c.requisition.requests.size(), 1);
        QVERIFY(c.requisition.requests.first().SelectFromBackOffice);
        const db::MemTable& h = c.f.ordre->memOrdre;
        QCOMPARE(h.asString("Or_Rekvisisjonsnummer"), QString("R-17"));
        QVERIFY(h.isNull("Or_Rekvisisjonsnavn"));
        QCOMPARE(h.asInteger("Or_Rekv_Id"), qint64(55));
    }

    void declinedSaleTakesTheFeeOff()
    {
        Credit c(60000, noRequisition());
        c.customer(4711);
        c.fee.product = "GEBYR";
        c.f.sale.prompter.expectMessage("Fakturagebyr tilkommer med kr. 49,00")
            .expectQuestion("Vil du fullføre kredittsalg til kunde Kari Nordmann på kroner 649,00 ?", false);
        // A no from the cashier is not an error, so the result is empty. The fee line and its
        // 49,00 have to be gone, or a later payment would include them.
        QCOMPARE(c.press(), QString());
        QCOMPARE(c.f.sale.prompter.problems(), QString());
        QCOMPARE(c.feeLines(), 0);
        QVERIFY(c.f.payments().isEmpty());
        QCOMPARE(c.f.ordre->memOrdre.asMoney("Or_TotalInklMva"), Money::fromUnits(600));
    }

    void refusedSaleTakesTheFeeOff_data()
    {
        QTest::addColumn<bool>("onBalance");
        QTest::addColumn<QString>("refusal");
        // The fee is on the sale before the limits are checked: 600 + 49 - 500 is 149,00 too much,
        // where the bare sale would give 100,00.
        QTest::newRow("balance") << true << "Kan ikke fullføre. Saldo overskrides med 149,00";
        QTest::newRow("credit limit")
            << false << "Kan ikke fullføre fordi tilgjengelig kreditt er 500,00, og det kreves  649,00";
    }
    void refusedSaleTakesTheFeeOff()
    {
        QFETCH(bool, onBalance);
        QFETCH(QString, refusal);
        Credit c(60000, noRequisition());
        c.customer(4711, onBalance ? std::optional<qint64>(500) : std::nullopt);
        if (!onBalance) {
            db::MemTable& h = c.f.ordre->memOrdre;
            h.edit();
            h.setValue("Or_TilgjengeligKreditt", QVariant::fromValue(Money::fromUnits(500)));
            h.post();
        }
        c.fee.product = "GEBYR";
        // A message is scripted but no question, since the refusal comes after the fee notice and
        // before the cashier is asked to confirm.
        c.f.sale.prompter.expectMessage("Fakturagebyr tilkommer med kr. 49,00");
        QCOMPARE(c.press(), refusal);
        QCOMPARE(c.f.sale.prompter.problems(), QString());
        QCOMPARE(c.feeLines(), 0);
        QVERIFY(c.f.payments().isEmpty());
        QCOMPARE(c.f.ordre->memOrdre.asMoney("Or_TotalInklMva"), Money::fromUnits(600));
        // The screen has to follow the order back to 600,00, or it would still ask for the fee.
        QCOMPARE(c.f.screen->ToCollect(), Money::fromUnits(600));
    }

    void cancelledRequisitionClearsIt()
    {
        CreditSaleSettings settings = noRequisition();
        settings.AskForRequisitionOnCredit = 1;
        Credit c(60000, settings);
        c.customer(4711);
        c.f.ordre->memOrdre.edit();
        c.f.ordre->memOrdre.setValue("Or_Rekvisisjonsnummer", "GAMMEL");
        c.f.ordre->memOrdre.post();
        // With no answer the sale aborts, and the requisition number already on the order has to
        // go as well, so that "GAMMEL" does not stay on a sale without a requisition.
        c.requisition.answer.reset();
        QCOMPARE(c.press(), QString("abort"));
        QVERIFY(c.f.ordre->memOrdre.isNull("Or_Rekvisisjonsnummer"));
    }

    void otherTenderFirstIsRefused()
    {
        Credit c(60000, noRequisition());
        c.customer(4711);
        // The cash is accepted; it is the credit press after it that is refused.
        QCOMPARE(c.f.press(1, "100"), QString());
        QCOMPARE(c.press(), QString("Det er ikke lov å blande kreditt-betaling med andre betalingsformer"));
    }

    void pressWithoutTheButtonHandlerIsRefused()
    {
        Credit c(60000, noRequisition());
        c.customer(4711);
        // The amount goes in through the fixture's press and not through CreditSale::Execute, and
        // is refused although customer and amount are in order.
        QCOMPARE(c.f.press(6, "600"),
                 QString("Kredittsalg prosedyren kan bare kalles fra kreditt salg knappen"));
    }
};

LUMORA_TEST_MAIN(TestCreditSale)
#include "tst_creditsale.moc"
