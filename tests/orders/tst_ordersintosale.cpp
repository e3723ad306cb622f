/*
 * Checks the sale lines that OrdersIntoSale makes from orders, and whether a selection of several
 * orders may go into one sale. The line makers are static and return name and value pairs, which
 * the tests look up with field; nothing is written to a sale here. ConfirmSeveralOrders needs an
 * object with a prompter, and a scripted one stands in for the clerk, so a question and its answer
 * have to be scripted before the call.
 */
#include "frame/Exception.h"
#include "orders/OrdersIntoSale.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QTest>

namespace {

// Looks a column up by name and gives the first match. A column that is not there gives the text
// "<missing>" instead of a null value, so a test can tell a column left out from one set to null.
QVariant field(const ReceiptHeadValues& values, const QString& name)
{
    for (const auto& [key, value] : values)
        if (key == name)
            return value;
    return QVariant(QStringLiteral("<missing>"));
}

ListedOrder customerOrder(int Or_Id, int Ku_Id)
{
    ListedOrder order;
    order.Or_Id = Or_Id;
    order.Or_Ku_Id = Ku_Id;
    return order;
}

} // namespace

// The lines the order list hands to a sale, and which selections it takes.
class TestOrdersIntoSale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPaymentIsOneLineOfThePaymentProduct_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("extraLines");
        // The sign moves from the amount to the quantity: -150 becomes -1 at 150, so the price
        // stays positive and the line still sums to -150.
        QTest::newRow("refund") << "-150" << -1 << "150"
                                << "Tilbakebetaling" << QVariant(" ordre 4711");
        QTest::newRow("zero counts as a refund") << "0" << -1 << "0"
                                                 << "Tilbakebetaling" << QVariant(" ordre 4711");
        // A payment has its order number in the name, so Ol_EkstraBongLinjer is expected to be
        // left out altogether.
        QTest::newRow("payment") << "150" << 1 << "150"
                                 << "Bet. ordre 4711" << QVariant("<missing>");
        QTest::newRow("one øre") << "0.01" << 1 << "0.01"
                                 << "Bet. ordre 4711" << QVariant("<missing>");
    }
    void aPaymentIsOneLineOfThePaymentProduct()
    {
        QFETCH(QString, amount);
        QFETCH(int, quantity);
        QFETCH(QString, price);
        QFETCH(QString, name);
        QFETCH(QVariant, extraLines);
        const ReceiptHeadValues line =
            OrdersIntoSale::PaymentLine(QStringLiteral("9990"), 4711, Money::parse(amount, QLocale::c()));
        QCOMPARE(field(line, "Ol_Va_Id").toString(), QStringLiteral("9990"));
        QCOMPARE(field(line, "Ol_Antall").value<Quantity>(), Quantity::fromUnits(quantity));
        QCOMPARE(field(line, "Ol_Salgspris").value<Money>(), Money::parse(price, QLocale::c()));
        QCOMPARE(field(line, "Ol_Navn").toString(), name);
        QCOMPARE(field(line, "Ol_Mvasats").value<Percent>(), Percent());
        QCOMPARE(field(line, "Ol_EkstraBongLinjer"), extraLines);
    }

    void whatWasPaidAheadIsTakenOffTheSale_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("price");
        // The sign is the reverse of PaymentLine's: 100 paid ahead becomes -1 at 100 and lowers
        // the sale by 100, while -20 becomes 1 at 20 and raises it.
        QTest::newRow("paid 100 ahead") << "100" << -1 << "100";
        QTest::newRow("paid back more than taken") << "-20" << 1 << "20";
    }
    void whatWasPaidAheadIsTakenOffTheSale()
    {
        QFETCH(QString, paid);
        QFETCH(int, quantity);
        QFETCH(QString, price);
        const ReceiptHeadValues line =
            OrdersIntoSale::PaidAheadLine(QStringLiteral("9990"), 801, Money::parse(paid, QLocale::c()));
        QCOMPARE(field(line, "Ol_Va_Id").toString(), QStringLiteral("9990"));
        QCOMPARE(field(line, "Ol_Navn").toString(), QStringLiteral("Betalt tidligere, ordre 801"));
        QCOMPARE(field(line, "Ol_Antall").value<Quantity>(), Quantity::fromUnits(quantity));
        QCOMPARE(field(line, "Ol_Salgspris").value<Money>(), Money::parse(price, QLocale::c()));
    }

    void aCollectedLineTakesThePickedQuantityOncePicked_data()
    {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QVariant>("pickedCount");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<bool>("deleted");
        // The count of 2 is there but ErPlukket is false, so it is ignored.
        QTest::newRow("not picked: the ordered 3") << false << QVariant(2) << 3 << false;
        QTest::newRow("picked 2 of 3") << true << QVariant(2) << 2 << false;
        QTest::newRow("picked 0: deleted") << true << QVariant(0) << 0 << true;
        // An order marked picked whose line has no count is treated as picked 0; the ordered 3 is
        // not used as a fallback.
        QTest::newRow("picked, line without count: deleted") << true << QVariant() << 0 << true;
    }
    void aCollectedLineTakesThePickedQuantityOncePicked()
    {
        QFETCH(bool, picked);
        QFETCH(QVariant, pickedCount);
        QFETCH(int, quantity);
        QFETCH(bool, deleted);
        ListedOrder order = customerOrder(801, 52001);
        order.ErPlukket = picked;
        ListedOrderLine line;
        line.Ol_Va_Id = QStringLiteral("4001");
        line.Ol_Navn = QStringLiteral("Regnjakke");
        line.Ol_Bestilt = Quantity::fromUnits(3);
        if (pickedCount.isValid())
            line.Ol_Plukket = Quantity::fromUnits(pickedCount.toInt());
        line.Ol_Pris = Money::fromUnits(100);
        line.Ol_Rabatt = Percent::fromWhole(10);
        line.Ol_Mvasats = Percent::fromWhole(25);
        const ReceiptHeadValues values =
            OrdersIntoSale::CollectedLine(order, line, Money::fromUnits(129), std::nullopt);
        QCOMPARE(field(values, "Ol_Antall").value<Quantity>(), Quantity::fromUnits(quantity));
        QCOMPARE(field(values, "Ol_Deleted").toBool(), deleted);
        // The order's own 100 is kept as the price; the 129 passed beside it ends up in
        // Ol_VeilPris and does not replace it. The 10 % discount is carried as a rate and not
        // worked into the price.
        QCOMPARE(field(values, "Ol_Salgspris").value<Money>(), Money::fromUnits(100));
        QCOMPARE(field(values, "Ol_Utgangspris").value<Money>(), Money::fromUnits(100));
        QCOMPARE(field(values, "Ol_VeilPris").value<Money>(), Money::fromUnits(129));
        // The text "<missing>" would fail isNull, so the column must be in the result, holding
        // null, when nullopt is passed.
        QVERIFY(field(values, "Ol_GjeldendePris").isNull());
        QCOMPARE(field(values, "Ol_Rabatt").value<Percent>(), Percent::fromWhole(10));
        QCOMPARE(field(values, "Ol_ManuellPris").toBool(), true);
    }

    void ordersOfDifferentCustomersAreRefusedBeforeAnyQuestion()
    {
        ScriptedPrompter prompter;
        OrdersIntoSale sales({}, prompter);
        try {
            // The customers 52001 and 52002 differ, and the refusal comes as an exception instead
            // of false, which is the result when the clerk answers no.
            sales.ConfirmSeveralOrders({customerOrder(801, 52001), customerOrder(802, 52002)});
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Du kan ikke velge flere ordre med ulike kunder"));
        }
        QCOMPARE(prompter.problems(), QString());
    }

    void severalOrdersAreCollectedOnlyWhenTheClerkGoesOn_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("goesOn");
        // The answer column has no effect for one order, as no question is scripted there; the
        // selection still goes on.
        QTest::newRow("one order: no question") << 1 << false << true;
        QTest::newRow("two, Ja") << 2 << true << true;
        QTest::newRow("three, Nei") << 3 << false << false;
    }
    void severalOrdersAreCollectedOnlyWhenTheClerkGoesOn()
    {
        QFETCH(int, count);
        QFETCH(bool, answer);
        QFETCH(bool, goesOn);
        ScriptedPrompter prompter;
        if (count > 1)
            prompter.expectQuestion(
                QStringLiteral("Du har valgt mer enn èn ordre (%1 stk). Vil du fortsette?").arg(count),
                answer);
        QList<ListedOrder> selected;
        // The customer is the same throughout, so the check on differing customers cannot be what
        // stops the selection.
        for (int i = 0; i < count; ++i)
            selected << customerOrder(801 + i, 52001);
        OrdersIntoSale sales({}, prompter);
        QCOMPARE(sales.ConfirmSeveralOrders(selected), goesOn);
        QCOMPARE(prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestOrdersIntoSale)
#include "tst_ordersintosale.moc"
