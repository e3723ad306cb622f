/*
 * Guards the reply messages against losing or changing data. A table pairs each route with a
 * function that reads a parsed reply into its message class and writes it out again. The test
 * loads the JSON file named after the route, runs it through that function and compares the result
 * with the same reply written directly. Since both sides come from the same writer, the layout of
 * the file doesn't matter, while a field dropped on the way does.
 */
#include "backoffice/model/CustomReplenishmentOrderMessages.h"
#include "backoffice/model/ProductOrderCommandMessages.h"
#include "backoffice/model/ProductOrderDeliveryMessages.h"
#include "backoffice/model/ProductOrderHistoryMessages.h"
#include "backoffice/model/ProductOrderQueryMessages.h"
#include "backoffice/model/ProductOrderReasonMessages.h"
#include "backoffice/model/RegionMessages.h"
#include "backoffice/model/ReplenishmentMessages.h"
#include "backoffice/model/ShippingOptionMessages.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTest>

namespace {

using FixtureReader = QByteArray (*)(const ApiJsonValue&);

// The reply read into its message and written again.
template <class Message> QByteArray ApiRoundTrip(const ApiJsonValue& reply)
{
    // Each instantiation is an ordinary function that fits FixtureReader, so a message class needs
    // only a static Deserialize() and a Serialize(). The temporary message and its JSON value live
    // until the end of the full expression, which is long enough for the writer.
    return ApiJsonWriter::write(*Message::Deserialize(reply)->Serialize());
}

// "ProductOrder/ClickAndCollectCompleteCancellation" answers with a bare boolean, no message.
QByteArray fixtureBareBoolean(const ApiJsonValue& reply)
{
    // Without this check the row could not fail, because the value is written back as it came and
    // any JSON would equal itself.
    if (reply.type() != ApiJsonValue::Type::Boolean)
        throw Exception(QStringLiteral("A boolean was expected"));
    return ApiJsonWriter::write(reply);
}

} // namespace

// The test table stores its cells through Qt's meta types, and this makes the function pointer
// type known to them. The macro specialises a Qt template, so it stands outside the unnamed
// namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(FixtureReader)

// Every reply that the stand-in back office serves for the product-order, replenishment and delivery routes
// is read by its message and written back to the same JSON text.
class TestBackOfficeReplyFixtures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new route needs a row here and a JSON file at the matching path; the route text is also
    // the row's name in the test output.
    void repliesTravelBackUnchanged_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<FixtureReader>("reader");
        // The typed parameter turns a template instance into exactly the FixtureReader that the
        // column was declared with. Streaming the bare function name would leave its type to
        // deduction.
        const auto row = [](const char* route, FixtureReader reader) {
            QTest::newRow(route) << QString::fromLatin1(route) << reader;
        };
        const FixtureReader bareBoolean = fixtureBareBoolean;
        row("ShippingOptions/GetShippingOptions", ApiRoundTrip<TapiShippingOptionResponseDto>);
        row("Replenishment/GetReplenishmentOrders", ApiRoundTrip<TapiReplenishmentResponse>);
        row("Replenishment/GetOrderDiscrepancies", ApiRoundTrip<TapiReplenishmentDiscrepanciesResponse>);
        row("Replenishment/GetReplenishmentOrderDetail", ApiRoundTrip<TapiReplenishmentDetailReponse>);
        // This and the next three routes share one reply class, but each has its own file, so a
        // difference in a single route's reply still shows.
        row("Replenishment/UpdateOrderReceived", ApiRoundTrip<TapiReplenishmentSuccessResponse>);
        row("Replenishment/UpdateOrderReceivedParcel", ApiRoundTrip<TapiReplenishmentSuccessResponse>);
        row("Replenishment/UpdateReceivedQuantity", ApiRoundTrip<TapiReplenishmentSuccessResponse>);
        row("Replenishment/SetAllLinesReceived", ApiRoundTrip<TapiReplenishmentSuccessResponse>);
        row("ProductOrder/CreateCustomReplenishmentOrder",
            ApiRoundTrip<TapiCreateCustomReplenishmentOrderResponse>);
        row("Region/Query", ApiRoundTrip<TapiRegionQueryResponse>);
        row("ProductOrderReason/Query", ApiRoundTrip<TapiProductOrderReasonResponse>);
        row("ProductOrderReason/AddProductOrderLineReasons",
            ApiRoundTrip<TapiAddProductOrderLineReasonResponse>);
        // From here to CreateReturn the routes answer with the product order itself rather than
        // with a response that wraps it.
        row("ProductOrder/Create", ApiRoundTrip<TapiProductOrderDto>);
        row("ProductOrder/CreateFromPOS", ApiRoundTrip<TapiProductOrderDto>);
        row("ProductOrder/Update", ApiRoundTrip<TapiProductOrderDto>);
        row("ProductOrder/UpdateFromPOS", ApiRoundTrip<TapiProductOrderDto>);
        row("ProductOrder/CreateReturn", ApiRoundTrip<TapiProductOrderDto>);
        row("ProductOrder/SaveDisplayProductOrder", ApiRoundTrip<TapiDisplayProductOrderResponseDto>);
        row("Customer/CreateFromPos", ApiRoundTrip<TapiCustomerDto>);
        row("Customer/Update", ApiRoundTrip<TapiCustomerDto>);
        row("ProductOrder/GetProductOrderReturnFee", ApiRoundTrip<TapiProductOrderReturnFeeResponseDto>);
        // Eight routes share this response class, among them Invoice and PaymentUpdated, which are
        // not queries by name. A change to the class has to hold for all eight files.
        row("ProductOrder/Query", ApiRoundTrip<TapiProductOrderQueryResponse>);
        row("ProductOrder/ClickAndCollectOrderQuery", ApiRoundTrip<TapiProductOrderQueryResponse>);
        row("ProductOrder/CustomerOrderQuery", ApiRoundTrip<TapiProductOrderQueryResponse>);
        row("ProductOrder/ShopInShopUnpaidQuery", ApiRoundTrip<TapiProductOrderQueryResponse>);
        row("ProductOrder/PickupInShopOrderQuery", ApiRoundTrip<TapiProductOrderQueryResponse>);
        row("ProductOrder/ClickAndCollectCompleteCancellationQuery",
            ApiRoundTrip<TapiProductOrderQueryResponse>);
        row("ProductOrder/Invoice", ApiRoundTrip<TapiProductOrderQueryResponse>);
        row("ProductOrder/PaymentUpdated", ApiRoundTrip<TapiProductOrderQueryResponse>);
        row("ProductOrder/GetRelatedOrders", ApiRoundTrip<TapiProductOrderRelationQueryResponse>);
        row("ProductOrder/ClickAndCollectStatusQuery", ApiRoundTrip<TapiClickAndCollectStatusQueryResponse>);
        row("ProductOrder/UpdateStatus", ApiRoundTrip<TapiProductOrderUpdateStatusResponse>);
        row("ProductOrder/AddPosPayment", ApiRoundTrip<TapiProductOrderPosPaymentResponse>);
        row("ProductOrder/CreateCreditReference", ApiRoundTrip<TapiProductOrderCreditReferenceDto>);
        // Not to be confused with the route ending in "CancellationQuery" above, which answers
        // with a query response; this one sends only true or false.
        row("ProductOrder/ClickAndCollectCompleteCancellation", bareBoolean);
        row("ProductOrder/ProcessPayment", ApiRoundTrip<TapiProductOrderProcessPaymentResponse>);
        row("ProductOrder/ExportProductOrderPicklist", ApiRoundTrip<TapiExportProductOrderPicklistResponse>);
        row("ProductOrderDelivery/AddDelivery", ApiRoundTrip<TapiAddDeliveryResponse>);
        row("ProductOrderDelivery/AddDeliveryFromOMS", ApiRoundTrip<TapiAddDeliveryResponse>);
        row("ProductOrderDelivery/SetDelivered", ApiRoundTrip<TapiProductOrderSetDeliveredResponse>);
        row("ProductOrderDelivery/SetDeliveryCompleted",
            ApiRoundTrip<TapiProductOrderSetDeliveryCompletedResponse>);
        row("ProductOrderDelivery/SendMessage", ApiRoundTrip<TapiProductOrderSendMessageResponse>);
        row("ProductOrderDelivery/QueryDeliveryCandidates",
            ApiRoundTrip<TapiProductOrderDeliveryCandidateResponse>);
        row("ProductOrderDelivery/QueryCustomerOrders", ApiRoundTrip<TapiQueryCustomerOrderResponse>);
        // Query and Create answer with the same history response.
        row("ProductOrderHistory/Query", ApiRoundTrip<TapiProductOrderHistoryResponse>);
        row("ProductOrderHistory/Create", ApiRoundTrip<TapiProductOrderHistoryResponse>);
    }
    void repliesTravelBackUnchanged()
    {
        QFETCH(QString, route);
        QFETCH(FixtureReader, reader);
        // The slash in the route becomes a directory: "Region/Query" is read from
        // tests/fixtures/backoffice/Region/Query.json under the source directory. Upper and lower
        // case must match on file systems that tell them apart.
        QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/backoffice/") + route +
                   QStringLiteral(".json"));
        // A missing file fails its own row and names the path, while the other rows still run.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const ApiJsonValue reply = ApiJsonParser::parse(file.readAll());
        // The expected text is the parsed reply written again, not the file's bytes, so
        // indentation and line breaks in the fixture are free.
        QCOMPARE(reader(reply), ApiJsonWriter::write(reply));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestBackOfficeReplyFixtures)
#include "tst_backofficereplyfixtures.moc"
