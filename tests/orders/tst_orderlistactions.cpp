/*
 * Feeds single orders to OrderListActions::For and checks which buttons come back enabled and what
 * the hand-out button says. No window or server takes part: orderOf builds the order, the settings
 * supply the shop's and the transit customer's numbers, and the resulting states are compared one
 * by one. Several rows sit right beside a limit in status or amount, so moving that limit makes
 * them fail.
 */
#include "orders/OrderListActions.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// The order goes from 5014 to 5099, the numbers theStateDecidesTheActions uses for the shop and
// the transit customer. Amounts are parsed with the C locale, so "99.01" reads the same on a
// machine set to Norwegian.
ListedOrder orderOf(int statusId, int typeEx, const QString& sum, const QString& paid)
{
    ListedOrder order;
    order.Or_Id = 1;
    order.Or_StatusId = statusId;
    // Effected is 4 up to and including 63: 3 and 64 give false, 4 and 63 give true.
    order.Or_Effektuert = statusId >= 4 && statusId < 64;
    order.Or_OrdretypeEx = typeEx;
    order.Or_Fra_Ik_Ku_Id = 5014;
    order.Or_Til_Ik_Ku_Id = 5099;
    order.OrdreSum = Money::parse(sum, QLocale::c());
    order.Or_BetaltBelop = Money::parse(paid, QLocale::c());
    return order;
}

} // namespace

// The order list's rules for the focused order and the checked ones: the hand-out button's action, and
// the actions an effected, paid or delivered order no longer allows.
class TestOrderListActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theStateDecidesTheActions_data()
    {
        QTest::addColumn<int>("statusId");
        QTest::addColumn<int>("typeEx");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<int>("listType");
        QTest::addColumn<bool>("viaWebDepartment");
        QTest::addColumn<QString>("handOut");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("payment");
        QTest::addColumn<bool>("invoice");
        // For type 8 the balance picks the caption: 100.00 - 99.00 = 1.00 gives "Hent", while the
        // next row's 0.99 gives "Utlevering".
        QTest::newRow("click and collect owing 1.00: Hent")
            << 1 << 8 << "100.00"
            << "99.00" << 1 << false << "Hent" << false << true << false;
        QTest::newRow("click and collect owing 0.99: Utlevering")
            << 1 << 8 << "100.00"
            << "99.01" << 1 << false << "Utlevering" << false << true << false;
        QTest::newRow("paid 1.00: cancel allowed")
            << 1 << 9 << "50.00"
            << "1.00" << 2 << false << "Utlevering" << true << true << false;
        QTest::newRow("paid more than 1: no cancel")
            << 1 << 8 << "100.00"
            << "1.01" << 1 << false << "Hent" << false << true << false;
        QTest::newRow("status 3 customer order: its hand-out")
            << 3 << 9 << "50.00"
            << "50.00" << 2 << false << "Utlevering" << false << true << true;
        QTest::newRow("status 4 effected: nothing to hand out, no payment")
            << 4 << 9 << "50.00"
            << "50.00" << 2 << false << "" << false << false << true;
        // Status 63 is effected, yet the hand-out stays: the order goes to transit customer 5099
        // and the web department setting is on. The status 4 row above has the setting off and
        // gets no hand-out.
        QTest::newRow("effected to the transit customer via the web department")
            << 63 << 2 << "50.00"
            << "50.00" << 0 << true << "Utlevering" << false << false << true;
        QTest::newRow("status 64 offer is not effected")
            << 64 << 9 << "50.00"
            << "0.00" << 2 << false << "Utlevering" << true << true << false;
        // Differs from the status 4 row above in two things, nothing paid and list type 3, and the
        // button then has an action although the order is effected.
        QTest::newRow("nothing paid on Til betaling: Fullfør ordre")
            << 4 << 9 << "50.00"
            << "0.00" << 3 << false << "Fullfør ordre" << false << false << false;
        // 50.00 - 49.51 = 0.49, and the invoice is allowed as if nothing were owed; owing 0.99 in
        // the second row does not allow it.
        QTest::newRow("balance 0.49 counts as settled")
            << 4 << 9 << "50.00"
            << "49.51" << 2 << false << "" << false << false << true;
    }
    void theStateDecidesTheActions()
    {
        QFETCH(int, statusId);
        QFETCH(int, typeEx);
        QFETCH(QString, sum);
        QFETCH(QString, paid);
        QFETCH(int, listType);
        QFETCH(bool, viaWebDepartment);
        QFETCH(QString, handOut);
        QFETCH(bool, cancel);
        QFETCH(bool, payment);
        QFETCH(bool, invoice);
        OrderListActionSettings settings;
        settings.PosInternalCustomerId = 5014;
        settings.TransitInternalCustomerId = 5099;
        settings.PosCustomerOrderViaInternetDepartment = viaWebDepartment;
        const ListedOrder order = orderOf(statusId, typeEx, sum, paid);
        const OrderListActionStates states = OrderListActions::For(&order, 0, 1, 1, listType, settings);
        QCOMPARE(states.handOut == HandOutAction::None ? QString()
                                                       : OrderListActions::HandOutCaption(states.handOut),
                 handOut);
        QCOMPARE(states.handOutEnabled, !handOut.isEmpty());
        QCOMPARE(states.readyForPickup, handOut == QLatin1String("Hent"));
        QCOMPARE(states.cancel, cancel);
        QCOMPARE(states.payment, payment);
        QCOMPARE(states.createInvoice, invoice);
    }

    // Nothing checked: only the navigation and the invoice print wait for a checked order.
    void withNothingCheckedNoOrderActionIsEnabled()
    {
        const ListedOrder order = orderOf(1, 8, "100.00", "0.00");
        OrderListActionSettings settings;
        settings.PosInternalCustomerId = 5014;
        // The focused order is the second of three, which leaves room both ways, and the count of
        // checked orders is 0.
        const OrderListActionStates states = OrderListActions::For(&order, 1, 3, 0, 1, settings);
        QVERIFY(states.up && states.down);
        QVERIFY(!states.handOutEnabled && !states.cancel && !states.payment && !states.pickList &&
                !states.printInvoice && !states.createInvoice);
        // The caption still follows the focused order, type 8 owing 100.00, although the button is
        // disabled.
        QCOMPARE(OrderListActions::HandOutCaption(states.handOut), QStringLiteral("Hent"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestOrderListActions)
#include "tst_orderlistactions.moc"
