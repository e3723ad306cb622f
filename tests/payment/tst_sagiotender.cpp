/*
 * Pays with a purse card through the payment screen, with a scripted window in place of the
 * reader. Purse builds an order that carries a card number, registers the tender under number 14
 * and opens the screen; a press of 14 then runs the tender, which calls the window's Purchase. The
 * window keeps the card and amount it was asked to charge, and the tests hold these against the
 * payments on the sale.
 */
#include "payment/SagioCardTender.h"
#include "PaymentFakes.h"
#include "support/main/TestMain.h"

#include <functional>
#include <QTest>

namespace {

// A purse reader that asks for the split before it charges, as the Sagio window does.
struct ScriptedSagioWindow final : ISagioWindow
{
    bool approve = true;
    QList<Money> charged;
    QStringList cards;
    // Runs at the start of Purchase, so a test can look at the screen in the middle of a charge.
    std::function<void()> charging;
    bool Purchase(const QString& card, Money amount) override
    {
        if (charging)
            charging();
        // The callback comes before the amount is recorded, so charged holds the amount as it
        // stands after the split.
        if (OnSagioCallbackForSplitPayment)
            OnSagioCallbackForSplitPayment(amount, "SERIAL-1");
        cards.append(card);
        charged.append(amount);
        return approve;
    }
};

} // namespace

class TestSagioTender : public QObject
{
    Q_OBJECT

    struct Purse
    {
        // Members are destroyed in reverse order, so the tender goes before the window and the
        // order it was built with.
        PaymentFixture f;
        ScriptedSagioWindow window;
        std::unique_ptr<SagioCardTender> tender;

        explicit Purse(bool withWindow = true)
        {
            f.tenders.add(1, "KONTANT");
            f.tenders.add(14, "SAGIO");
            tender = std::make_unique<SagioCardTender>(*f.ordre, withWindow ? &window : nullptr);
            f.handlers.insert(14, tender.get());
            f.total(10000);
            // The card number must be on the order before the press, as the tender takes it from
            // there and not from the keys.
            f.ordre->memOrdre.edit();
            f.ordre->memOrdre.setValue("Or_SagioKort", "778899");
            f.ordre->memOrdre.post();
            f.make();
            // The screen opens and stays on the sale; each press then runs as from its buttons.
            f.screen->Execute(*f.ordre, {}, f.ordre->memOrdre.asMoney("Or_TotalInklMva"));
        }
    };

private Q_SLOTS:
    void purseIsCharged_data()
    {
        QTest::addColumn<QVariant>("creditShare");
        QTest::addColumn<Money>("charged");
        QTest::newRow("no credit share") << QVariant() << Money::fromUnits(100);
        // A credit share of 20 % of 100 leaves 80 for the purse, and the payment line must show 80
        // as well.
        QTest::newRow("20 % on credit")
            << QVariant::fromValue(Percent::fromWhole(20)) << Money::fromUnits(80);
    }
    void purseIsCharged()
    {
        QFETCH(QVariant, creditShare);
        QFETCH(Money, charged);
        Purse p;
        p.f.ordre->memOrdre.edit();
        p.f.ordre->memOrdre.setValue("Or_Raku_Kreditt_Prosent", creditShare);
        p.f.ordre->memOrdre.post();
        QCOMPARE(p.f.press(14, "100"), QString());
        QCOMPARE(p.window.charged, QList<Money>{charged});
        QCOMPARE(p.window.cards, QStringList{"778899"});
        QCOMPARE(p.f.payments(), (QList<QPair<qint64, Money>>{{14, charged}}));
        // The callback is cleared when the sale is done, so the window keeps no call into the
        // tender.
        QVERIFY(!p.window.OnSagioCallbackForSplitPayment);
    }

    void refusals()
    {
        Purse declined;
        declined.window.approve = false;
        QCOMPARE(declined.f.press(14, "100"), QString("Betaling med Sagio-kort ble avbrutt"));
        QVERIFY(declined.f.payments().isEmpty());
        // With a null window the press gives a message and charges nothing.
        Purse none(false);
        QCOMPARE(none.f.press(14, "100"), QString("Sagio er ikke tilgjengelig"));
    }

    void thePagesAreOffWhileThePurseIsCharged_data()
    {
        QTest::addColumn<bool>("approve");
        QTest::newRow("approved") << true;
        QTest::newRow("declined") << false;
    }
    void thePagesAreOffWhileThePurseIsCharged()
    {
        QFETCH(bool, approve);
        Purse p;
        p.window.approve = approve;
        p.tender->SetTenderPagesEnabled = [&p](bool on) { p.f.screen->SetTenderPagesEnabled(on); };
        QList<bool> during;
        // The state is sampled inside Purchase, since after the press only the restored state can
        // be seen.
        p.window.charging = [&] { during.append(p.f.screen->TenderPagesEnabled); };
        p.f.press(14, "100");
        QCOMPARE(during, QList<bool>{false});
        // The pages must come back after a decline too, or the operator could not choose another
        // tender.
        QVERIFY(p.f.screen->TenderPagesEnabled);
    }
};

LUMORA_TEST_MAIN(TestSagioTender)
#include "tst_sagiotender.moc"
