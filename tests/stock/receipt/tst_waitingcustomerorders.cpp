/*
 * Checks how the back office's product orders are narrowed down to those that wait for goods in a
 * receipt, and how the request for them is filled in. line() and order() build the back office's
 * messages, Kept() sets them against the received quantities by product number, and the tests read
 * the orders that remain.
 */
#include "backoffice/model/AddressMessages.h"
#include "backoffice/model/CustomerRecordMessages.h"
#include "backoffice/model/ProductOrderMessages.h"
#include "stock/receipt/WaitingCustomerOrders.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// The product number is passed on untouched, so a test can give it blanks around it.
IapiProductOrderLineDto line(const QString& product, double ordered, double delivered)
{
    auto made = std::make_shared<TapiProductOrderLineDto>();
    made->ItemId = product;
    made->ItemName = product + QStringLiteral(" navn");
    made->OrderCount = ordered;
    made->DeliverCount = delivered;
    return made;
}

// No address is set, so the customer's own name is the one to be used unless a test adds an
// address.
IapiProductOrderDto order(int id, QList<IapiProductOrderLineDto> lines)
{
    auto made = std::make_shared<TapiProductOrderDto>();
    made->Id = id;
    made->OrderDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    made->OrderLines = lines;
    made->ContactPhone = QStringLiteral("91234567");
    made->Customer = std::make_shared<TapiCustomerDto>();
    made->Customer->Name = QStringLiteral("Ola Kunde");
    return made;
}

} // namespace

// The customer orders that wait for a receipt's goods, out of the back office's answer.
class TestWaitingCustomerOrders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyOrdersWithAReceivedProductAreKept()
    {
        // Order 1 has only product 2001, which was not received, and falls away. Order 2 stays
        // because of 1001, which must match despite the blanks around it.
        const QMap<QString, Quantity> received{{QStringLiteral("1001"), Quantity::fromUnits(2)}};
        const auto kept = WaitingCustomerOrders::Kept(
            {order(1, {line(QStringLiteral("2001"), 1, 0)}),
             order(2, {line(QStringLiteral(" 1001 "), 3, 1), line(QStringLiteral("3001"), 1, 0)})},
            received);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().Or_Id, 2);
        QCOMPARE(kept.first().Or_Dato, QDate(2026, 3, 1));
        QCOMPARE(kept.first().Ku_Navn, QString("Ola Kunde"));
        // A kept order keeps all its lines. Product 3001 is not in the receipt, so its received
        // quantity is 0.
        QCOMPARE(kept.first().lines.size(), 2);
        QCOMPARE(kept.first().lines.first().ReceivedNow.toPlainString(), QString("2"));
        QCOMPARE(kept.first().lines.last().ReceivedNow.toPlainString(), QString("0"));
    }

    void theFirstAddressNamesTheCustomer()
    {
        IapiProductOrderDto withAddress = order(3, {line(QStringLiteral("1001"), 1, 0)});
        auto address = std::make_shared<TapiAddressDto>();
        address->Address1 = QStringLiteral("Kari Mottaker");
        // The order now has both a customer named Ola Kunde and an address; the address's first
        // line must win.
        withAddress->Addresses = QList<IapiAddressDto>{address};
        const auto kept =
            WaitingCustomerOrders::Kept({withAddress}, {{QStringLiteral("1001"), Quantity::fromUnits(1)}});
        QCOMPARE(kept.first().Ku_Navn, QString("Kari Mottaker"));
    }

    void theRequestAsksForTheShopsOpenCustomerOrders()
    {
        const IapiProductOrderQueryRequest request = WaitingCustomerOrders::Request(TNullable<int>(5014));
        QCOMPARE(request->CustomerIdRegisteredAt.GetValueOrDefault(), 5014);
        // The default is true, the opposite of what is expected, so a flag that was never set
        // fails here. The same goes for the next flag, and for the empty list in the check of
        // TypeExIds.
        QCOMPARE(request->IsOrderStatusOffer.GetValueOrDefault(true), false);
        QCOMPARE(request->IsOrderStatusEffected.GetValueOrDefault(true), false);
        QCOMPARE(request->TypeExIds.value_or(QList<int>()), QList<int>{9});
        QVERIFY(request->IncludeCustomer && request->IncludeOrderLines && request->IncludePayments);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestWaitingCustomerOrders)
#include "tst_waitingcustomerorders.moc"
