#include "BackOfficeFixture.h"
#include "support/main/TestMain.h"

#include "backoffice/client/ProductOrderClient.h"
#include "backoffice/client/ShopOrderClient.h"
#include "frame/Exception.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The order queries' replies as the back office sends them: nulls and missing keys for what it does not
// know, times in UTC or with an offset and any number of fraction digits, amounts with their two decimals.
QByteArray shapeFixture(const QString& route)
{
    // The route has a slash in it, so "ProductOrder/Query" leads to Query-BackOfficeShape.json in
    // the folder ProductOrder. The directory macro must be a string literal, as it is joined to
    // "/" at compile time.
    QFile file(QStringLiteral(LUMORA_BACKOFFICE_FIXTURES_DIR "/") + route +
               QStringLiteral("-BackOfficeShape.json"));
    // A fixture that cannot be opened gives an empty body and no message here, so the test that
    // asked for it is the place where it shows.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixture with one key of its first order set to null.
QByteArray withNullInFirst(const QByteArray& fixture, const QString& list, const QString& key)
{
    // Qt's JSON objects and arrays are values: first and orders are copies, and a change to one
    // does not reach the object it was taken from. That is why each is put back into its parent
    // below, from the inside out.
    QJsonObject reply = QJsonDocument::fromJson(fixture).object();
    QJsonArray orders = reply.value(list).toArray();
    QJsonObject first = orders.first().toObject();
    first.insert(key, QJsonValue::Null);
    // The index must exist, so the fixture's list needs at least one order.
    orders.replace(0, first);
    reply.insert(list, orders);
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

// Builds the time in the local zone of the process, as no zone is passed to QDateTime. The
// expected values are Oslo times only when the test runs with Oslo as its zone.
QDateTime oslo(int year, int month, int day, int hour, int minute, int second, int ms)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms));
}

using Orders = TapiProductOrderQueryResponse;
using Receipts = TapiShopOrderQueryResponse;
using ReadTime = QDateTime (*)(const Orders&, const Receipts&);

// The reference points into the reply, so the reply has to outlive it. The list must be present
// and hold an order, because neither is checked here.
const TapiProductOrderDto& firstOrder(const Orders& orders)
{
    return *orders.Orders->at(0);
}

// Has the same conditions as firstOrder: the reply stays alive, the list is present and the index
// lies within it.
const TapiShopOrderDto& receipt(const Receipts& receipts, int index)
{
    return *receipts.ShopOrders->at(index);
}

} // namespace

// Makes the function pointer known to Qt's meta types so that it can be the type of a test column.
// The macro has to stand outside any namespace, hence its place after the unnamed one.
Q_DECLARE_METATYPE(ReadTime)

// The replies of "ProductOrder/Query" and "ShopOrder/Query" in the back office's own shape, fetched by the
// till's client from the stand-in back office and read into their messages.
class TestQueryReplyShapes : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class: initTestCase starts it and init clears it between them.
    BackOfficeFixture backOffice_;

    // The query's reply when the back office answers it with the body.
    template <class Client, class Request> auto fetch(const QString& route, const QByteArray& body)
    {
        if (!backOffice_.peer().setReply(QJsonObject{{"route", route}, {"body", QString::fromUtf8(body)}}))
            throw Exception(QStringLiteral("the back office took no reply"));
        // The client is a temporary, but it lives until the end of the full expression and so
        // lasts through the wait. Client and Request cannot be deduced from the arguments, so
        // callers name both.
        return Client(backOffice_.settings()).BeginQuery(Request::Create())->WaitForResult(10000);
    }
    // An error while the reply is fetched or read comes out as an exception;
    // aNullPlainDateTimeFailsTheReplyAndNamesIt relies on that.
    IapiProductOrderQueryResponse productOrders(const QByteArray& body)
    {
        return fetch<TapiProductOrderClient, TapiProductOrderQueryRequest>(
            QStringLiteral("ProductOrder/Query"), body);
    }
    IapiShopOrderQueryResponse shopOrders(const QByteArray& body)
    {
        return fetch<TapiShopOrderClient, TapiShopOrderQueryRequest>(QStringLiteral("ShopOrder/Query"), body);
    }

private Q_SLOTS:
    // When this fails, Qt Test runs none of the test functions, so they need not check for a
    // running back office.
    void initTestCase() { QVERIFY2(backOffice_.start(false), qPrintable(backOffice_.failure())); }
    // Qt Test calls this before each test function and again before each data row, so no reply set
    // for one row is left for the next.
    void init() { QVERIFY(backOffice_.peer().reset()); }

    // The first order is the filled one and the second the bare one; between them they cover
    // values, nulls, missing keys, and lists that are empty or absent.
    void productOrdersReadAsTheBackOfficeSendsThem()
    {
        const IapiProductOrderQueryResponse reply = productOrders(shapeFixture("ProductOrder/Query"));

        QVERIFY(reply->Orders);
        QCOMPARE(reply->Orders->size(), 2);
        const TapiProductOrderDto& paid = *reply->Orders->at(0);
        QVERIFY(!paid.CustomerToId.HasValue());
        QVERIFY(!paid.EmployeeId.HasValue());
        QVERIFY(!paid.InvoiceId.HasValue());
        QVERIFY(!paid.PosEmployeeId.HasValue());  // missing
        QVERIFY(!paid.SalesChannelId.HasValue()); // missing
        QVERIFY(!paid.IsCustomerPurchaseOrder.HasValue());
        QVERIFY(!paid.PickupPointAddress);
        QVERIFY(!paid.Data);
        QCOMPARE(paid.CurrencyId.Value(), QStringLiteral("NOK"));
        QCOMPARE(paid.Vat, Percent::fromWhole(25));
        QCOMPARE(paid.ShippingCost, Money());
        // The price of the jacket line below is 320 before VAT, and with 25 percent added it is
        // 400.
        QCOMPARE(paid.OrderCurrencyTotalOrderedIncDiscountIncVat, Money::fromUnits(500));

        QVERIFY(paid.Customer);
        QCOMPARE(paid.Customer->Name.Value(), QStringLiteral("Kåre Ås"));
        // A date-time that is not optional has no "no value" state. It holds the zero date
        // instead, while UpdatedDate, which is optional, can be without one.
        QCOMPARE(paid.Customer->BirthDate, ApiDateTime::zero());
        QVERIFY(!paid.Customer->UpdatedDate.HasValue());
        QVERIFY(!paid.Customer->CustomerAliases);

        QVERIFY(paid.OrderLines);
        QCOMPARE(paid.OrderLines->size(), 2);
        const TapiProductOrderLineDto& jacket = *paid.OrderLines->at(0);
        QVERIFY(!jacket.ParentId.HasValue());
        QVERIFY(!jacket.DiscountPercent.HasValue());
        QVERIFY(!jacket.CostPrice.HasValue());
        QVERIFY(!jacket.DeliverCount.HasValue());
        QCOMPARE(jacket.Price, Money::fromUnits(320));
        QCOMPARE(jacket.PriceIncVat, Money::fromUnits(400));
        QCOMPARE(jacket.OrderCount, 1.0);
        const TapiProductOrderLineDto& freight = *paid.OrderLines->at(1);
        QVERIFY(freight.IsShipping);
        // Zero is a value here: the freight line has a cost price of nothing, whereas the jacket's
        // cost price is unknown.
        QCOMPARE(freight.CostPrice.Value(), Money());
        QCOMPARE(freight.CurrencyPrice.Value(), Money::fromUnits(80));

        QVERIFY(paid.Addresses);
        // An empty list stays a list. The second order, further down, has no address list at all,
        // and the two must not be mixed up.
        QVERIFY(paid.Addresses->isEmpty());
        QVERIFY(paid.Payments);
        QCOMPARE(paid.Payments->size(), 2);
        QVERIFY(!paid.Payments->at(0)->Notes.HasValue());
        QCOMPARE(paid.Payments->at(1)->Status, TapiProductOrderPaymentStatus::Void);
        // The voided payment counts for nothing.
        QCOMPARE(AmountLeftToPay(paid), Money::fromUnits(400));
        QVERIFY(paid.ShippingPackages);
        QVERIFY(!paid.ShippingPackages->at(0)->Id.HasValue());
        QVERIFY(!paid.ShippingPackages->at(0)->CarrierId.HasValue());

        const TapiProductOrderDto& open = *reply->Orders->at(1);
        QVERIFY(!open.Customer);
        QVERIFY(!open.OrderLines);
        QVERIFY(!open.Addresses);
        QVERIFY(!open.Payments);
        QVERIFY(!open.ShippingPackages);
        QVERIFY(!open.CurrencyId.HasValue());
        QCOMPARE(open.ExecutedDate, ApiDateTime::zero());
        // With neither lines nor payments present, AmountLeftToPay must cope with the absent lists
        // and give zero.
        QCOMPARE(AmountLeftToPay(open), Money());
    }

    // The first receipt is paid in full by one payment and the second has card data. Child objects
    // and lists that are absent test as false, optional plain values through HasValue.
    void shopOrdersReadAsTheBackOfficeSendsThem()
    {
        const IapiShopOrderQueryResponse reply = shopOrders(shapeFixture("ShopOrder/Query"));

        QVERIFY(reply->ShopOrders);
        QCOMPARE(reply->ShopOrders->size(), 2);
        const TapiShopOrderDto& cash = *reply->ShopOrders->at(0);
        QVERIFY(!cash.DiscountCardId.HasValue());
        QVERIFY(!cash.ReconcileId.HasValue());
        QVERIFY(!cash.ProductOrderId.HasValue());
        QVERIFY(!cash.SimpleLogonUsed.HasValue());
        QVERIFY(!cash.PosDiscountCardDto);
        QVERIFY(!cash.ShopOrderReturnCollection);
        QVERIFY(cash.ShopOrderSignatureDtos);
        QVERIFY(cash.ShopOrderSignatureDtos->isEmpty());
        QCOMPARE(cash.OrderTotalIncVat, Money::fromUnits(100));
        // 100 with 15 percent VAT inside is 100 / 1.15 = 86.9565, which is 86.96 with two
        // decimals. The coffee line agrees with the total: 2 times 50 is 100.
        QCOMPARE(cash.OrderTotalExVat, Money::fromDecimal(8696, 2));
        QCOMPARE(cash.ReceiptId.Value(), QStringLiteral("5014-1-69001"));
        const TapiShopOrderLineDto& coffee = *cash.ShopOrderLineCollection->at(0);
        QCOMPARE(coffee.OrderCount, Quantity::fromUnits(2));
        QCOMPARE(coffee.PriceIncVat, Money::fromUnits(50));
        QCOMPARE(coffee.Vat, Percent::fromWhole(15));
        QVERIFY(!coffee.Deleted.HasValue());
        QVERIFY(!coffee.ShopOrderLineReasonDtos);
        QVERIFY(coffee.ShopOrderLineTextDtos->isEmpty());
        const TapiShopOrderPaymentDto& notes = *cash.ShopOrderPaymentCollection->at(0);
        QCOMPARE(notes.Amount, Money::fromUnits(100));
        QVERIFY(!notes.ExchangeRate.HasValue());
        QVERIFY(!notes.BankInfoCollection);
        QVERIFY(!notes.VippsPayment);
        QVERIFY(!notes.SwishPayment);
        QVERIFY(!notes.ShopReimbursementDto);

        const TapiShopOrderDto& card = *reply->ShopOrders->at(1);
        QVERIFY(!card.CashPointId.HasValue()); // missing
        QVERIFY(!card.ShopOrderReasonDtos);
        // 25050 with two decimals is 250.50, so the fraction of an amount has to survive the
        // reading.
        QCOMPARE(card.OrderTotalIncVat, Money::fromDecimal(25050, 2));
        const TapiShopOrderPaymentDto& payment = *card.ShopOrderPaymentCollection->at(0);
        QCOMPARE(payment.CardIssuerId.Value(), 3);
        QCOMPARE(payment.BankInfoCollection->size(), 1);
        QCOMPARE(payment.BankInfoCollection->at(0)->CardData.Value(), QStringLiteral("492500******5678"));
        QVERIFY(!payment.BankInfoCollection->at(0)->Timestamp.HasValue());
    }

    // In Oslo: UTC+1 until the last Sunday of March, UTC+2 after.
    void zonedTimesAreTheirInstantInTheTillsTime_data()
    {
        // A row holds a function that picks one date-time out of the replies, since the replies
        // themselves are not fetched until the row runs.
        QTest::addColumn<ReadTime>("read");
        QTest::addColumn<QDateTime>("expected");
        // The lambda is turned into a ReadTime by name because the column's type must match
        // exactly and a lambda has a type of its own. Winter time applies on 18 March 2024, so
        // 13:45:07 in Oslo is 12:45:07 UTC.
        QTest::newRow("Z, no fraction")
            << ReadTime([](const Orders& p, const Receipts&) { return firstOrder(p).OrderDate; })
            << oslo(2024, 3, 18, 13, 45, 7, 0);
        // One digit is tenths of a second: .1 means 100 ms, not 1 ms. In the next row .12 means
        // 120 ms.
        QTest::newRow("Z, one digit")
            << ReadTime([](const Orders& p, const Receipts&) { return firstOrder(p).ExecutedDate; })
            << oslo(2024, 3, 18, 13, 45, 7, 100);
        QTest::newRow("Z, two digits")
            << ReadTime([](const Orders& p, const Receipts&) { return firstOrder(p).InvoiceDate.Value(); })
            << oslo(2024, 3, 18, 13, 45, 7, 120);
        // On 17 April summer time applies, so 12:45:07 in Oslo is 10:45:07 UTC.
        QTest::newRow("offset, three digits")
            << ReadTime([](const Orders& p, const Receipts&) { return firstOrder(p).DueDate.Value(); })
            << oslo(2024, 4, 17, 12, 45, 7, 123);
        // From here on some fractions have more than three digits. QDateTime keeps whole
        // milliseconds, so 123 is what must be left of them.
        QTest::newRow("Z, four digits") << ReadTime([](const Orders& p, const Receipts&) {
            return firstOrder(p).DeliveryDateFrom.Value();
        }) << oslo(2024, 3, 20, 9, 0, 0, 123);
        QTest::newRow("Z, five digits") << ReadTime([](const Orders& p, const Receipts&) {
            return firstOrder(p).Payments->at(0)->Inserted;
        }) << oslo(2024, 3, 18, 13, 50, 0, 123);
        QTest::newRow("UTC offset, six digits") << ReadTime([](const Orders& p, const Receipts&) {
            return firstOrder(p).Payments->at(1)->Inserted;
        }) << oslo(2024, 3, 18, 13, 51, 0, 123);
        QTest::newRow("Z, seven digits") << ReadTime([](const Orders& p, const Receipts&) {
            return firstOrder(p).ShippingPackages->at(0)->Inserted;
        }) << oslo(2024, 3, 19, 8, 30, 0, 123);
        // On 2 November 2023 summer time is over: 09:15:30 in Oslo is 08:15:30 UTC. The date of
        // the value decides the offset, not the day on which the test runs.
        QTest::newRow("offset, seven digits, in winter") << ReadTime([](const Orders& p, const Receipts&) {
            return firstOrder(p).Customer->InsertionDate.Value();
        }) << oslo(2023, 11, 2, 9, 15, 30, 123);
        QTest::newRow("receipt, Z, seven digits")
            << ReadTime([](const Orders&, const Receipts& s) { return receipt(s, 0).OrderDate; })
            << oslo(2024, 3, 18, 10, 15, 0, 123);
        QTest::newRow("receipt, UTC offset, two digits")
            << ReadTime([](const Orders&, const Receipts& s) { return receipt(s, 0).OrderDateCompleted; })
            << oslo(2024, 3, 18, 10, 16, 0, 120);
        // On 1 July the offset is two hours, so noon in Oslo is 10:00 UTC.
        QTest::newRow("receipt, offset, no fraction, in summer")
            << ReadTime([](const Orders&, const Receipts& s) { return receipt(s, 1).OrderDate; })
            << oslo(2024, 7, 1, 12, 0, 0, 0);
        QTest::newRow("receipt, Z, one digit, in summer")
            << ReadTime([](const Orders&, const Receipts& s) { return receipt(s, 1).OrderDateCompleted; })
            << oslo(2024, 7, 1, 12, 0, 1, 100);
        QTest::newRow("coupon, UTC offset, six digits") << ReadTime([](const Orders&, const Receipts& s) {
            return receipt(s, 1)
                .ShopOrderLineCollection->at(0)
                ->ShopOrderLineCouponDtos->at(0)
                ->UsedTimeStamp.Value();
        }) << oslo(2024, 7, 1, 12, 0, 0, 123);
    }
    // Both replies are fetched for each row, although a row reads from one of them, because
    // ReadTime takes both. They are held in locals so that they are still alive when read follows
    // its pointers.
    void zonedTimesAreTheirInstantInTheTillsTime()
    {
        QFETCH(ReadTime, read);
        QFETCH(QDateTime, expected);
        const IapiProductOrderQueryResponse orders = productOrders(shapeFixture("ProductOrder/Query"));
        const IapiShopOrderQueryResponse receipts = shopOrders(shapeFixture("ShopOrder/Query"));
        QCOMPARE(read(*orders, *receipts), expected);
    }

    // A date-time the till cannot do without, sent as null, fails the whole reply and says where.
    void aNullPlainDateTimeFailsTheReplyAndNamesIt_data()
    {
        // These are text columns filled from plain literals; Qt Test turns a literal into a
        // QString when it is streamed into a row.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("key");
        QTest::newRow("product order") << "ProductOrder/Query"
                                       << "orders"
                                       << "orderDate";
        QTest::newRow("receipt") << "ShopOrder/Query"
                                 << "shopOrders"
                                 << "orderDateCompleted";
    }
    // Works on the real fixture with a single key changed, so the null is the one difference from
    // a reply that reads without error.
    void aNullPlainDateTimeFailsTheReplyAndNamesIt()
    {
        QFETCH(QString, route);
        QFETCH(QString, list);
        QFETCH(QString, key);
        const QByteArray body = withNullInFirst(shapeFixture(route), list, key);
        try {
            // The list's name decides which client is used. A third kind of reply would need a
            // branch of its own, or it would be fetched as a shop order.
            if (list == QLatin1String("orders"))
                productOrders(body);
            else
                shopOrders(body);
            // Reached when no exception was thrown; without it a reply that reads despite the null
            // would pass unnoticed.
            QFAIL("the reply was read");
        } catch (const Exception& e) {
            // For the first row the whole text is: Invalid value for "orders[0].orderDate": "null"
            // is not a date and time. The index counts from zero and points at the order that
            // withNullInFirst changed.
            QCOMPARE(e.message(),
                     QStringLiteral("Invalid value for \"%1[0].%2\": \"null\" is not a date and time")
                         .arg(list, key));
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestQueryReplyShapes)
#include "tst_queryreplyshapes.moc"
