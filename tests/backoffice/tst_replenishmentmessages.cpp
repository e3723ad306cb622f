/*
 * Checks how the replenishment and custom replenishment order messages map to JSON. Three table
 * tests pin each message's field list, meaning key names, types, defaults and order, while the
 * remaining tests read JSON replies, build requests by hand and compare the bytes written. Between
 * them they fix the rules callers rely on: unset optional values and lists are left out, plain
 * numbers, flags and enumerations are written even at zero or false, and null list elements are
 * dropped. Each test builds its own messages, so no state passes from one to another and they can
 * run in any order.
 */
#include "backoffice/model/CustomReplenishmentOrderMessageProperties.h"
#include "backoffice/model/ReplenishmentMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTest>

// The replenishment messages (order list, discrepancies, detail, receiving reports) and the custom
// replenishment order.
class TestReplenishmentMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before replenishmentOrderFields and then calls that slot once per row.
    // Each row pairs the list that MessageTesting::fieldList derives from the type with a
    // hand-written one. Adding, renaming or reordering a field, or changing its default, therefore
    // has to be matched here.
    void replenishmentOrderFields_data()
    {
        // The column names and types must match the QFETCH calls in the test slot, because QFETCH
        // looks the value up by name at run time and not when compiling.
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("TapiGetReplenishmentRequest")
            << MessageTesting::fieldList<TapiGetReplenishmentRequest>()
            << QStringList{"productOrderId: optional integer", "internalCustomerId: integer = 0",
                           "status: enumeration TapiPosReplenishmentOrderStatusFilter = 0"};
        QTest::newRow("TapiReplenishmentRequest")
            << MessageTesting::fieldList<TapiReplenishmentRequest>()
            << QStringList{"productOrderId: integer = 0", "internalCustomerId: integer = 0"};
        QTest::newRow("TapiReplenishmentResponse")
            << MessageTesting::fieldList<TapiReplenishmentResponse>()
            << QStringList{"posReplenishments: list of IapiReplenishment"};
        // orderDate is a plain date-time, so it carries a default, while invoiceDate is optional
        // and has none. The same difference decides which of the two may be missing from a reply,
        // as anOrderWithoutAnOrderDateFailsTheWholeReply shows.
        QTest::newRow("TapiReplenishment")
            << MessageTesting::fieldList<TapiReplenishment>()
            << QStringList{"productOrderId: integer = 0",
                           "status: enumeration TapiPosReplenishmentOrderStatus = 0",
                           "orderDate: date-time = \"1899-12-30T00:00:00.000\"",
                           "invoiceDate: optional date-time",
                           "fromDepartmentCustomerId: integer = 0",
                           "fromDepartmentNo: optional string",
                           "fromDepartmentName: optional string",
                           "shippedParcelCount: integer = 0",
                           "receivedParcelCount: integer = 0",
                           "parcels: list of IapiReplenishmentParcel"};
        QTest::newRow("TapiReplenishmentParcel")
            << MessageTesting::fieldList<TapiReplenishmentParcel>()
            << QStringList{"wmsParcelId: integer = 0",         "shipmentNumber: optional string",
                           "trackingNumber: optional string",  "shippedDate: optional date-time",
                           "receivedDate: optional date-time", "isShipped: boolean = false",
                           "isReceived: boolean = false"};
        QTest::newRow("TapiReplenishmentDiscrepanciesResponse")
            << MessageTesting::fieldList<TapiReplenishmentDiscrepanciesResponse>()
            << QStringList{"posReplenishmentOrderDiscrepancies: list of IapiPosReplenishmentOrderDiscrepancy",
                           "useReceivedQuantity: boolean = false"};
        QTest::newRow("TapiPosReplenishmentOrderDiscrepancy")
            << MessageTesting::fieldList<TapiPosReplenishmentOrderDiscrepancy>()
            << QStringList{"orderLine: IapiPosReplenishmentOrderLineViewModel",
                           "productItemId: optional string",
                           "productItemAlias: optional string",
                           "productItemName: optional string",
                           "packedQuantity: double = 0",
                           "receivedQuantity: double = 0",
                           "discrepancyQuantity: double = 0"};
        // The first three entries are nested records, listed with neither a default nor the word
        // optional. A record such as these can be absent after reading, so it needs a check before
        // use; the discrepancy test reads one order line as null.
        QTest::newRow("TapiPosReplenishmentOrderLineViewModel")
            << MessageTesting::fieldList<TapiPosReplenishmentOrderLineViewModel>()
            << QStringList{"productOrderLine: IapiProductOrderLineCrud",
                           "productItem: IapiProductItemCrud",
                           "aliasModel: IapiProductItemAliasCrud",
                           "productOrderLineId: integer = 0",
                           "productOrderId: integer = 0",
                           "productItemId: optional string",
                           "productItemAlias: optional string",
                           "productItemName: optional string",
                           "orderedQuantity: double = 0",
                           "packedQuantity: double = 0",
                           "receivedQuantity: double = 0",
                           "innerUnitQuantity: double = 0",
                           "cartonQuantity: double = 0",
                           "receivedAsDelivered: boolean = false"};
    }
    // The comparison depends on order: two lists with the same entries in a different sequence
    // fail. Position matters because the keys are written in this sequence, which the byte
    // comparisons further down also rely on.
    void replenishmentOrderFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    // Works like replenishmentOrderFields_data, for the messages that report goods as received and
    // for the detail reply with its lines and parcels.
    void replenishmentReceivingFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("TapiReplenishmentSuccessResponse")
            << MessageTesting::fieldList<TapiReplenishmentSuccessResponse>()
            << QStringList{"success: boolean = false", "errorMessage: optional string"};
        QTest::newRow("TapiUpdateOrderReceivedRequest")
            << MessageTesting::fieldList<TapiUpdateOrderReceivedRequest>()
            << QStringList{"productOrderId: integer = 0", "correctionOrder: boolean = false",
                           "authenticatedUserId: integer = 0"};
        QTest::newRow("TapiUpdateOrderReceivedParcelRequest")
            << MessageTesting::fieldList<TapiUpdateOrderReceivedParcelRequest>()
            << QStringList{"productOrderId: integer = 0", "internalCustomerId: integer = 0",
                           "parcels: list of IapiReceivedParcel"};
        QTest::newRow("TapiReceivedParcel")
            << MessageTesting::fieldList<TapiReceivedParcel>()
            << QStringList{"wmsParcelId: integer = 0", "productItemId: optional string",
                           "quantity: double = 0"};
        QTest::newRow("TapiUpdateReceivedQuanityRequest")
            << MessageTesting::fieldList<TapiUpdateReceivedQuanityRequest>()
            << QStringList{"productOrderId: integer = 0", "internalCustomerId: integer = 0",
                           "productOrderLineId: integer = 0", "confirmedQuantity: double = 0"};
        // Here invoiceDate comes before orderDate, the reverse of TapiReplenishment, so the
        // expected entries can't be copied from one row to the other.
        QTest::newRow("TapiReplenishmentDetailReponse")
            << MessageTesting::fieldList<TapiReplenishmentDetailReponse>()
            << QStringList{"productOrderId: integer = 0",
                           "status: enumeration TapiPosReplenishmentOrderStatus = 0",
                           "invoiceDate: optional date-time",
                           "orderDate: date-time = \"1899-12-30T00:00:00.000\"",
                           "orderLines: list of IapiReplenishmentDetailOrderLine",
                           "parcels: list of IapiReplenishmentDetailParcel"};
        // These are the same eleven entries, in the same order, that end
        // TapiPosReplenishmentOrderLineViewModel; only its three nested records are absent here.
        QTest::newRow("TapiReplenishmentDetailOrderLine")
            << MessageTesting::fieldList<TapiReplenishmentDetailOrderLine>()
            << QStringList{"productOrderLineId: integer = 0",     "productOrderId: integer = 0",
                           "productItemId: optional string",      "productItemAlias: optional string",
                           "productItemName: optional string",    "orderedQuantity: double = 0",
                           "packedQuantity: double = 0",          "receivedQuantity: double = 0",
                           "innerUnitQuantity: double = 0",       "cartonQuantity: double = 0",
                           "receivedAsDelivered: boolean = false"};
        QTest::newRow("TapiReplenishmentDetailParcel")
            << MessageTesting::fieldList<TapiReplenishmentDetailParcel>()
            << QStringList{"wmsParcelId: integer = 0",
                           "productOrderParcelIndex: optional integer",
                           "shipmentNumber: optional string",
                           "trackingNumber: optional string",
                           "shippedDate: optional date-time",
                           "receivedDate: optional date-time",
                           "carrierStatusMessage: optional string",
                           "carrierStatusDate: optional date-time",
                           "carrierDeliveredDate: optional date-time",
                           "parcelLines: list of IapiReplenishmentDetailParcelLine",
                           "isShipped: boolean = false",
                           "isReceived: boolean = false",
                           "isCarrierDeliveredDate: boolean = false"};
        QTest::newRow("TapiReplenishmentDetailParcelLine")
            << MessageTesting::fieldList<TapiReplenishmentDetailParcelLine>()
            << QStringList{"productItemId: optional string", "productItemAlias: optional string",
                           "productItemName: optional string", "quantity: double = 0"};
    }
    void replenishmentReceivingFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    // Covers creating a custom order: the request, its lines, the response and the validation
    // events. The request has no field with a default, so an untouched one has nothing that must
    // be written.
    void customReplenishmentOrderFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("TapiCreateCustomReplenishmentOrderRequest")
            << MessageTesting::fieldList<TapiCreateCustomReplenishmentOrderRequest>()
            << QStringList{"cashierUserId: optional string", "comment: optional string",
                           "lines: list of IapiCreateCustomReplenishmentOrderRequestLine"};
        QTest::newRow("TapiCreateCustomReplenishmentOrderRequestLine")
            << MessageTesting::fieldList<TapiCreateCustomReplenishmentOrderRequestLine>()
            << QStringList{"productItemId: optional string", "quantity: double = 0"};
        QTest::newRow("TapiCreateCustomReplenishmentOrderResponse")
            << MessageTesting::fieldList<TapiCreateCustomReplenishmentOrderResponse>()
            << QStringList{"validationEvents: list of IapiCreateCustomReplenishmentOrderValidationEvent",
                           "orders: list of IapiProductOrderDto", "purchaseOrderIds: list of integer"};
        QTest::newRow("TapiCreateCustomReplenishmentOrderValidationEvent")
            << MessageTesting::fieldList<TapiCreateCustomReplenishmentOrderValidationEvent>()
            << QStringList{"eventType: enumeration TapiCreateCustomReplenishmentOrderValidationEventType = 0",
                           "productItemId: optional string", "message: optional string"};
    }
    void customReplenishmentOrderFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    // Each row gives a reply and the exact bytes expected after reading it and writing it again.
    // The result is normalised and not a copy of the input: whitespace goes, dates gain a time and
    // defaults appear.
    void orderListsTravelBackAsTheyCame_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("absent") << QByteArray("{}") << QByteArray("{}");
        // A null list ends up like an absent one, so both are written as {}. An empty list is a
        // separate state and survives as [], which the next row checks.
        QTest::newRow("null") << QByteArray(R"({"posReplenishments": null})") << QByteArray("{}");
        QTest::newRow("empty") << QByteArray(R"({"posReplenishments": []})")
                               << QByteArray(R"({"posReplenishments":[]})");
        // Nulls are dropped at both levels, leaving one order with one parcel. Order 7 gives only
        // an id and a date, so status and the counts are filled in as 0 and the date becomes
        // midnight, while unset optional fields such as invoiceDate and trackingNumber stay out of
        // the result.
        QTest::newRow("null element skipped")
            << QByteArray(R"({"posReplenishments": [null, {"productOrderId": 7, "orderDate": "2024-03-01",
                                                          "parcels": [null, {"wmsParcelId": 2}]}]})")
            << QByteArray(R"({"posReplenishments":[{"productOrderId":7,"status":0,)"
                          R"("orderDate":"2024-03-01T00:00:00.000","fromDepartmentCustomerId":0,)"
                          R"("shippedParcelCount":0,"receivedParcelCount":0,"parcels":[{"wmsParcelId":2,)"
                          R"("isShipped":false,"isReceived":false}]}]})");
    }
    void orderListsTravelBackAsTheyCame()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, written);
        // Reads and writes in a single expression, so a row fails if either direction changes.
        QCOMPARE(MessageTesting::written(*MessageTesting::read<TapiReplenishmentResponse>(reply)), written);
    }

    // Separates a required date from an optional one: orderDate must be present and not null,
    // while a null invoiceDate is accepted and reads as no value.
    void anOrderWithoutAnOrderDateFailsTheWholeReply_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<bool>("loads");
        QTest::newRow("absent") << QByteArray(R"({"productOrderId": 1})") << false;
        QTest::newRow("null") << QByteArray(R"({"orderDate": null})") << false;
        QTest::newRow("invoice date null")
            << QByteArray(R"({"orderDate": "2024-03-01", "invoiceDate": null})") << true;
    }
    void anOrderWithoutAnOrderDateFailsTheWholeReply()
    {
        QFETCH(QByteArray, order);
        QFETCH(bool, loads);
        // The same fragment is used twice, as an element of the order list and as a complete
        // detail reply, so both message types are held to the same rule. In the list, one bad
        // order makes the whole read throw; it is not skipped the way a null element is.
        const QByteArray list = R"({"posReplenishments": [)" + order + "]}";
        const QByteArray detail = order;
        if (!loads) {
            QVERIFY_THROWS_EXCEPTION(Exception, MessageTesting::read<TapiReplenishmentResponse>(list));
            QVERIFY_THROWS_EXCEPTION(Exception, MessageTesting::read<TapiReplenishmentDetailReponse>(detail));
            // The checks below read the same input again without expecting an exception, so rows
            // that must fail have to stop here.
            return;
        }
        QVERIFY(!MessageTesting::read<TapiReplenishmentResponse>(list)
                     ->PosReplenishments->at(0)
                     ->InvoiceDate.HasValue());
        QVERIFY(!MessageTesting::read<TapiReplenishmentDetailReponse>(detail)->InvoiceDate.HasValue());
    }

    // The first write shows status going out as 0 though nobody set it, while the unset
    // productOrderId is omitted. The second sets productOrderId after internalCustomerId yet
    // expects it first, since keys follow the field order and not the order of assignment. Transit
    // is written as its number, 2.
    void theOrderListRequestWritesItsStatusAlways()
    {
        auto request = TapiGetReplenishmentRequest::Create();
        request->internalCustomerId = 5012;
        QCOMPARE(MessageTesting::written(*request), QByteArray(R"({"internalCustomerId":5012,"status":0})"));
        request->productOrderId = 88;
        request->status = TapiPosReplenishmentOrderStatusFilter_Transit;
        QCOMPARE(MessageTesting::written(*request),
                 QByteArray(R"({"productOrderId":88,"internalCustomerId":5012,"status":2})"));
    }

    void statusTexts_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("Registrert");
        QTest::newRow("1") << 1 << QStringLiteral("Plukkes");
        QTest::newRow("2") << 2 << QStringLiteral("Under transport");
        QTest::newRow("3") << 3 << QStringLiteral("Mottatt");
        // A number outside the four named states must still load and get a fallback text, so a
        // reply with an unfamiliar status doesn't fail as a whole.
        QTest::newRow("4 names no state") << 4 << QStringLiteral("Ukjent");
    }
    void statusTexts()
    {
        QFETCH(int, ordinal);
        QFETCH(QString, text);
        // orderDate is there only because an order can't be read without it; the test itself
        // concerns status.
        const auto order = MessageTesting::read<TapiReplenishment>(
            QStringLiteral(R"({"status": %1, "orderDate": "2024-03-01"})").arg(ordinal).toLatin1());
        QCOMPARE(ReplenishmentOrderStatusText(order->Status), text);
        // The number must survive writing unchanged, even 4, which has no state of its own. The
        // comma in the pattern marks the end of the number, so a search for 1 can't match 10, and
        // it works because orderDate is written after status.
        QVERIFY(MessageTesting::written(*order).contains(
            QStringLiteral(R"("status":%1,)").arg(ordinal).toLatin1()));
    }

    // Reads one full discrepancy, a null element and one discrepancy without an order line, then
    // checks the nested records and what is written for the missing one.
    void discrepanciesCarryTheRecordsOfTheirLine()
    {
        const auto reply = MessageTesting::read<TapiReplenishmentDiscrepanciesResponse>(R"({
            "posReplenishmentOrderDiscrepancies": [
                {"orderLine": {"productOrderLineId": 4, "productOrderLine": {"id": 4, "receivedQuantity": 2.5},
                               "productItem": {"id": "1001", "expiring": null},
                               "aliasModel": {"aliasType": "EAN"}},
                 "packedQuantity": 3, "receivedQuantity": 2.5, "discrepancyQuantity": -0.5},
                null,
                {"orderLine": null, "discrepancyQuantity": 0}],
            "useReceivedQuantity": true})");
        QVERIFY(reply->UseReceivedQuantity);
        const auto& lines = *reply->PosReplenishmentOrderDiscrepancies;
        // The null element is dropped, so the third input element becomes lines[1]. QCOMPARE
        // leaves the test on a mismatch, which keeps the indexing below within the list.
        QCOMPARE(lines.size(), 2);
        // A shortage counts as a discrepancy even though its value is negative: 2.5 received
        // against 3 packed gives -0.5. The second element has 0 and doesn't count.
        QVERIFY(HasDiscrepancy(*lines[0]));
        QVERIFY(!HasDiscrepancy(*lines[1]));
        QCOMPARE(lines[0]->OrderLine->ProductOrderLine->ReceivedQuantity, TNullable<double>(2.5));
        QVERIFY(!lines[0]->OrderLine->ProductItem->Expiring.HasValue());
        // A null order line reads as a null pointer and its key is left out on writing, so code
        // that goes through OrderLine must check it first.
        QVERIFY(!lines[1]->OrderLine);
        QVERIFY(!MessageTesting::written(*lines[1]).contains("orderLine"));
    }

    // Builds the three receiving reports field by field. Ids, flags and quantities are written
    // even when left at 0 or false, whereas the parcel list appears only once it has been
    // assigned.
    void receivingReportsWriteTheirRequiredKeys()
    {
        auto whole = TapiUpdateOrderReceivedRequest::Create();
        whole->productOrderId = 88;
        QCOMPARE(MessageTesting::written(*whole),
                 QByteArray(R"({"productOrderId":88,"correctionOrder":false,"authenticatedUserId":0})"));

        auto parcels = TapiUpdateOrderReceivedParcelRequest::Create();
        parcels->ProductOrderId = 88;
        parcels->InternalCustomerId = 5012;
        QCOMPARE(MessageTesting::written(*parcels),
                 QByteArray(R"({"productOrderId":88,"internalCustomerId":5012})"));
        // Assigning an empty list changes the output from no parcels key to an empty array. It
        // also has to come before the append below, which reaches into the list and needs one to
        // exist.
        parcels->Parcels = QList<IapiReceivedParcel>{};
        QCOMPARE(MessageTesting::written(*parcels),
                 QByteArray(R"({"productOrderId":88,"internalCustomerId":5012,"parcels":[]})"));
        auto parcel = TapiReceivedParcel::Create();
        parcel->WmsParcelId = 3;
        parcel->Quantity = 1.5;
        parcels->Parcels->append(parcel);
        // Only the end is compared, as the leading ids were checked above. The parcel's
        // productItemId was never set, so its key is missing between wmsParcelId and quantity.
        QVERIFY(
            MessageTesting::written(*parcels).endsWith(R"("parcels":[{"wmsParcelId":3,"quantity":1.5}]})"));

        // Only the quantity is set, yet both order ids and the customer id are written as 0. The
        // double 2 is written as 2, without a decimal part, while 1.5 above keeps its fraction.
        auto quantity = TapiUpdateReceivedQuanityRequest::Create();
        quantity->ConfirmedQuantity = 2;
        QCOMPARE(MessageTesting::written(*quantity),
                 QByteArray(R"({"productOrderId":0,"internalCustomerId":0,)"
                            R"("productOrderLineId":0,"confirmedQuantity":2})"));
    }

    // Checks that the detail reply keeps an empty list apart from a missing one, and how dates
    // with and without a time or zone are read.
    void detailListsAndDates()
    {
        const auto detail =
            MessageTesting::read<TapiReplenishmentDetailReponse>(R"({"orderDate": "2024-03-01T08:00:00",
            "orderLines": [], "parcels": [{"parcelLines": null, "receivedDate": null, "shippedDate": "2024-02-28",
                                           "carrierStatusDate": "2024-02-29T12:00:00Z"}]})");
        // An empty orderLines array gives a list that exists and has no elements, while the null
        // parcelLines below gives no list at all. Callers must test for the list before asking for
        // its size.
        QVERIFY(detail->OrderLines && detail->OrderLines->isEmpty());
        const auto& parcel = detail->Parcels->at(0);
        QVERIFY(!parcel->ParcelLines);
        QVERIFY(!parcel->ReceivedDate.HasValue());
        // A date without a time is read as midnight at the start of that day, in local time.
        QCOMPARE(parcel->ShippedDate.Value(), QDateTime(QDate(2024, 2, 28), QTime(0, 0)));
        // The trailing Z marks UTC, and the expected value is built in local time: 12:00 UTC
        // becomes 13:00, an offset of one hour on that February date.
        QCOMPARE(parcel->CarrierStatusDate.Value(), QDateTime(QDate(2024, 2, 29), QTime(13, 0)));
        QVERIFY(
            !MessageTesting::read<TapiReplenishmentDetailReponse>(R"({"orderDate": "2024-03-01"})")->Parcels);

        // A failed report may come without any explanation, so code that shows ErrorMessage has to
        // cope with success being false and no text being present.
        const auto refused = MessageTesting::read<TapiReplenishmentSuccessResponse>(R"({"success": false})");
        QVERIFY(!refused->Success);
        QVERIFY(!refused->ErrorMessage.HasValue());
    }

    void customReplenishmentReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("events"); // -1: no list
        QTest::addColumn<bool>("ordersAssigned");
        // An expected list holding just -1 stands for no list, which keeps that case apart from an
        // empty one. It matches the value_or fallback in the test slot, so the two must change
        // together.
        QTest::addColumn<QList<int>>("purchaseOrderIds");
        QTest::newRow("nothing") << QByteArray("{}") << -1 << false << QList<int>{-1};
        QTest::newRow("success") << QByteArray(R"({"validationEvents": []})") << 0 << false << QList<int>{-1};
        // The null event is dropped, leaving one, and the null id is dropped, so 5, null, 7
        // becomes 5, 7. The orders array is empty but still counts as assigned.
        QTest::newRow("remarks") << QByteArray(
                                        R"({"validationEvents": [{"eventType": 1, "productItemId": "1001",
                                                  "message": "Utgått"}, null], "orders": [],
                                                  "purchaseOrderIds": [5, null, 7]})")
                                 << 1 << true << QList<int>{5, 7};
    }
    void customReplenishmentReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, events);
        QFETCH(bool, ordersAssigned);
        QFETCH(QList<int>, purchaseOrderIds);
        const auto response = MessageTesting::read<TapiCreateCustomReplenishmentOrderResponse>(reply);
        // The cast gives both branches the int type of the events column; the list's own size type
        // is wider on 64-bit platforms.
        QCOMPARE(response->ValidationEvents ? int(response->ValidationEvents->size()) : -1, events);
        QCOMPARE(response->Orders.has_value(), ordersAssigned);
        QCOMPARE(response->PurchaseOrderIds.value_or(QList<int>{-1}), purchaseOrderIds);
        // Only a row with at least one event may index the list. The expected values inside belong
        // to the remarks row, so another row with events would need these checks to be made
        // conditional.
        if (events > 0) {
            QCOMPARE(response->ValidationEvents->at(0)->EventType,
                     TapiCreateCustomReplenishmentOrderValidationEventType_Error);
            // Confirms that the reading rules carry over to writing: the empty orders list is kept
            // as [] and the null id doesn't come back.
            QVERIFY(MessageTesting::written(*response).endsWith(R"("orders":[],"purchaseOrderIds":[5,7]})"));
        }
    }

    // Fills the request step by step. Setting only the comment writes only that key, and the line
    // added later writes its quantity without the unset productItemId.
    void customReplenishmentRequest()
    {
        auto request = TapiCreateCustomReplenishmentOrderRequest::Create();
        request->Comment = QStringLiteral("Uke 12");
        QCOMPARE(MessageTesting::written(*request), QByteArray(R"({"comment":"Uke 12"})"));
        auto line = TapiCreateCustomReplenishmentOrderRequestLine::Create();
        line->Quantity = 4;
        request->Lines = QList<IapiCreateCustomReplenishmentOrderRequestLine>{line};
        QCOMPARE(MessageTesting::written(*request),
                 QByteArray(R"({"comment":"Uke 12","lines":[{"quantity":4}]})"));
        // A validation event with nothing set still writes eventType as 0, because the enumeration
        // has a default, while its optional item id and message are omitted.
        QCOMPARE(MessageTesting::written(*TapiCreateCustomReplenishmentOrderValidationEvent::Create()),
                 QByteArray(R"({"eventType":0})"));
    }
};

// The test class is declared in a .cpp and not in a header, so the moc file has to be included
// below it; without that include the meta-object code that Q_OBJECT declares would be undefined at
// link time.
LUMORA_GUILESS_TEST_MAIN(TestReplenishmentMessages)
#include "tst_replenishmentmessages.moc"
