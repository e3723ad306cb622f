/*
 * Runs the payment port with a view that shows nothing, and checks which tenders it would have
 * offered. Execute() makes the view through the factory given to the port; the view copies the
 * captions of the visible items into the test's list and reports that nothing was paid. The view
 * keeps references to the rules and the list, so both must outlive it.
 */
#include "payment/PaymentFakes.h"
#include "sales/window/BetalingScreenPort.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// The payment window of one run: notes the tenders it offers and is closed unpaid.
struct OfferedTendersView final : IBetalingView
{
    TfrmBetaling& rules;
    QStringList& offered;
    OfferedTendersView(TfrmBetaling& r, QStringList& o)
        : rules(r)
        , offered(o)
    {}
    bool ShowModal() override
    {
        for (const TPaymentItem& item : rules.items())
            if (item.visible)
                offered.append(item.caption);
        // False means closed unpaid, which is why the test expects Execute() to return false as
        // well.
        return false;
    }
    void Close(bool) override {}
    void Refresh() override {}
};

} // namespace

// The payment flow's payment screen: each run's screen is told what the sale allows.
class TestBetalingScreenPort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cashGoesBackOnlyWhereTheSaleLetsIt_data()
    {
        QTest::addColumn<bool>("canReturnCash");
        QTest::newRow("may") << true;
        QTest::newRow("may not") << false;
    }
    void cashGoesBackOnlyWhereTheSaleLetsIt()
    {
        QFETCH(bool, canReturnCash);
        PaymentFixture f;
        f.tenders.add(1, "KONTANT", 3);
        f.tenders.add(3, "TILGODELAPP", 3);
        // The total is negative, so money is owed to the customer and the question of returning
        // cash arises.
        f.total(-5000);
        QStringList offered;
        BetalingScreenPort port(
            BetalingServices{f.tenders, f.tenders, f.sale.numbers, f.surroundings, f.info, f.payoutDialog,
                             f.sale.prompter, f.sale.clock, f.handlers, f.cardBalance},
            PaymentSettings{},
            [&offered](TfrmBetaling& rules) { return std::make_unique<OfferedTendersView>(rules, offered); },
            QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // Must be set before Execute(), which is where the screen's tenders are settled.
        port.canReturnCash = [canReturnCash] { return canReturnCash; };

        QVERIFY(!port.Execute(PaymentScreenRequest{*f.ordre, nullptr, kr(-5000)}));

        // The cash tender has to be there when cash may go back and gone when it may not, so both
        // rows can fail.
        QCOMPARE(offered.contains(QStringLiteral("KONTANT")), canReturnCash);
        QCOMPARE(f.sale.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestBetalingScreenPort)
#include "tst_betalingscreenport.moc"
