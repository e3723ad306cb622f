/*
 * Pins the JSON form of the product-order messages. The first four table tests compare the field
 * list derived from a message type with a literal list, so a renamed, moved, added or retyped
 * field shows up as a difference. The later tests either fill a message and compare the text
 * written, or read JSON and look at the members that result. Between them they fix how unset,
 * null, empty and default values are told apart. The class holds no data of its own, so the tests
 * share no messages and do not depend on their order.
 */
#include "backoffice/model/ProductOrderCommandMessageProperties.h"
#include "backoffice/model/ProductOrderDeliveryMessageProperties.h"
#include "backoffice/model/ProductOrderHistoryMessageProperties.h"
#include "backoffice/model/ProductOrderQueryMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTest>

// The product-order queries, commands, deliveries and history.
class TestProductOrderQueryMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs productOrderQueryFields once for each row added here. An entry gives the JSON
    // name and the type, with "optional" where a plain value may be unset, and after the equals
    // sign the value a new message starts with.
    void productOrderQueryFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        // The order of the entries matters, as it is also the order in which the fields are
        // written; queryFiltersAndLists shows this with actual output. dtoVersion is optional but
        // starts at 4, so a fresh query still sends it.
        QTest::newRow("TapiProductOrderQueryRequest")
            << MessageTesting::fieldList<TapiProductOrderQueryRequest>()
            << QStringList{"productOrderId: optional integer",
                           "productOrderIds: list of integer",
                           "orderStartDate: optional date-time",
                           "orderEndDate: optional date-time",
                           "customerId: optional integer",
                           "customerNameContains: optional string",
                           "customerNameContainsIncludeAddress: optional boolean",
                           "internalInfoContains: optional string",
                           "pickupDepartmentNumber: optional string",
                           "pickupDepartmentCustomerId: optional integer",
                           "ownerDepartmentNumber: optional string",
                           "customerFromId: optional integer",
                           "customerToId: optional integer",
                           "customerIdRegisteredAt: optional integer",
                           "creditNotesForProductOrderId: optional integer",
                           "includeCustomer: boolean = false",
                           "includeOrderLines: boolean = false",
                           "includeAddresses: boolean = false",
                           "includePayments: boolean = false",
                           "includeShippingPackages: boolean = false",
                           "orderTypeId: optional integer",
                           "isOrderStatusPickupListPrinted: optional boolean",
                           "isOrderStatusPacked: optional boolean",
                           "isOrderStatusEffected: optional boolean",
                           "isOrderStatusInvoiced: optional boolean",
                           "isOrderStatusJournaled: optional boolean",
                           "isOrderStatusSentToAccounting: optional boolean",
                           "isOrderStatusOffer: optional boolean",
                           "typeExIds: list of integer",
                           "excludeTypeExIds: list of integer",
                           "dtoVersion: optional integer = 4"};
        // List elements are named by their Iapi type, which is also the element type of the C++
        // list, as in QList<IapiAddDeliveryRequestLine> further down.
        QTest::newRow("TapiProductOrderQueryResponse")
            << MessageTesting::fieldList<TapiProductOrderQueryResponse>()
            << QStringList{"orders: list of IapiProductOrderDto"};
        // The comparison is case-sensitive, so the capital P in unPaidOnly is part of what is
        // pinned. dtoVersion starts at 0 here, which is a set value and not the same as unset;
        // versionZeroIsWritten relies on that.
        QTest::newRow("TapiClickAndCollectOrderQueryRequest")
            << MessageTesting::fieldList<TapiClickAndCollectOrderQueryRequest>()
            << QStringList{"departmentNumber: optional string",  "cashpointNumber: optional string",
                           "unPaidOnly: boolean = false",        "includeCustomer: boolean = false",
                           "includeOrderLines: boolean = false", "includeAddresses: boolean = false",
                           "includePayments: boolean = false",   "includeShippingPackages: boolean = false",
                           "dtoVersion: optional integer = 0"};
        QTest::newRow("TapiCustomerOrderQueryRequest")
            << MessageTesting::fieldList<TapiCustomerOrderQueryRequest>()
            << QStringList{
                   "productOrderId: optional integer",         "customerNameContains: optional string",
                   "departmentNumber: optional string",        "cashpointNumber: optional string",
                   "includeCustomer: boolean = false",         "includeOrderLines: boolean = false",
                   "includeAddresses: boolean = false",        "includePayments: boolean = false",
                   "includeShippingPackages: boolean = false", "dtoVersion: optional integer = 0"};
        // This request has four include flags where the other order queries have five: there is no
        // includePayments.
        QTest::newRow("TapiShopInShopUnpaidOrderQueryRequest")
            << MessageTesting::fieldList<TapiShopInShopUnpaidOrderQueryRequest>()
            << QStringList{"productOrderId: optional integer",  "departmentNumber: optional string",
                           "cashpointNumber: optional string",  "customerNameContains: optional string",
                           "includeCustomer: boolean = false",  "includeOrderLines: boolean = false",
                           "includeAddresses: boolean = false", "includeShippingPackages: boolean = false",
                           "dtoVersion: optional integer = 0"};
        // The id is a plain integer here, unlike the optional one in the customer and shop-in-shop
        // queries, so it has no unset state and starts at 0.
        QTest::newRow("TapiProductOrderRelationQueryRequest")
            << MessageTesting::fieldList<TapiProductOrderRelationQueryRequest>()
            << QStringList{"productOrderId: integer = 0", "dtoVersion: optional integer = 0"};
        QTest::newRow("TapiProductOrderRelationQueryResponse")
            << MessageTesting::fieldList<TapiProductOrderRelationQueryResponse>()
            << QStringList{"orderRelations: list of IapiProductOrderRelationDto"};
        // The relation itself starts at version 1, while the request that asks for relations
        // starts at 0. The two defaults are independent.
        QTest::newRow("TapiProductOrderRelationDto")
            << MessageTesting::fieldList<TapiProductOrderRelationDto>()
            << QStringList{"typeId: integer = 0", "typeName: optional string", "orderId1: integer = 0",
                           "orderId2: integer = 0", "dtoVersion: optional integer = 1"};
        QTest::newRow("TapiClickAndCollectStatusQueryRequest")
            << MessageTesting::fieldList<TapiClickAndCollectStatusQueryRequest>()
            << QStringList{"customerPickupId: integer = 0"};
        // Of the three fields only the date can be missing. clickAndCollectStatusWithoutALastDate
        // reads such a reply.
        QTest::newRow("TapiClickAndCollectStatusQueryResponse")
            << MessageTesting::fieldList<TapiClickAndCollectStatusQueryResponse>()
            << QStringList{"orderCount: integer = 0", "lastOrderDate: optional date-time",
                           "departmentCustomerId: integer = 0"};
    }
    void productOrderQueryFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        // Comparing whole lists checks their length and order as well as the texts, so two swapped
        // fields fail just as a missing one does.
        QCOMPARE(actual, expected);
    }

    void productOrderCommandFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        // The seven flags are optional, so a request can tell "set to false" from "not mentioned".
        // statusUpdatesWriteOnlyTheFlagsSet depends on this.
        QTest::newRow("TapiProductOrderUpdateStatusRequest")
            << MessageTesting::fieldList<TapiProductOrderUpdateStatusRequest>()
            << QStringList{"productOrderId: integer = 0",          "isPickupListPrinted: optional boolean",
                           "isPacked: optional boolean",           "isEffected: optional boolean",
                           "isInvoiced: optional boolean",         "isJournaled: optional boolean",
                           "isSentToAccounting: optional boolean", "isOffer: optional boolean"};
        // Here the same seven flags are plain booleans, so the reply states each of them. With the
        // two ids that makes nine fields, the number statusUpdatesWriteOnlyTheFlagsSet expects
        // from a fresh response.
        QTest::newRow("TapiProductOrderUpdateStatusResponse")
            << MessageTesting::fieldList<TapiProductOrderUpdateStatusResponse>()
            << QStringList{"productOrderId: integer = 0",
                           "statusId: integer = 0",
                           "isPickupListPrinted: boolean = false",
                           "isPacked: boolean = false",
                           "isEffected: boolean = false",
                           "isInvoiced: boolean = false",
                           "isJournaled: boolean = false",
                           "isSentToAccounting: boolean = false",
                           "isOffer: boolean = false"};
        // The amount has a type name of its own, neither integer nor double. In C++ it is filled
        // with a Money value, and it starts at 0 instead of unset.
        QTest::newRow("TapiProductOrderPosPaymentRequest")
            << MessageTesting::fieldList<TapiProductOrderPosPaymentRequest>()
            << QStringList{"productOrderId: integer = 0", "posOrderId: integer = 0", "amount: amount = 0",
                           "notes: optional string"};
        QTest::newRow("TapiProductOrderPosPaymentResponse")
            << MessageTesting::fieldList<TapiProductOrderPosPaymentResponse>()
            << QStringList{"productOrderId: integer = 0", "productOrderStatusId: integer = 0"};
        QTest::newRow("TapiProductOrderCreditReferenceDto")
            << MessageTesting::fieldList<TapiProductOrderCreditReferenceDto>()
            << QStringList{"orderId: integer = 0", "creditOrderId: integer = 0", "info: optional string",
                           "isReturn: boolean = false"};
        QTest::newRow("TapiClickAndCollectCompleteCancellationRequest")
            << MessageTesting::fieldList<TapiClickAndCollectCompleteCancellationRequest>()
            << QStringList{"orderId: integer = 0", "departmentEmployeeId: optional string",
                           "departmentNumber: optional string"};
        // This reply and the picklist reply below have the same two fields, which lets
        // tillPaymentsAndCommands check both against one expected text.
        QTest::newRow("TapiProductOrderProcessPaymentResponse")
            << MessageTesting::fieldList<TapiProductOrderProcessPaymentResponse>()
            << QStringList{"success: boolean = false", "errorMessage: optional string"};
        QTest::newRow("TapiExportProductOrderPicklistResponse")
            << MessageTesting::fieldList<TapiExportProductOrderPicklistResponse>()
            << QStringList{"success: boolean = false", "errorMessage: optional string"};
    }
    void productOrderCommandFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    void productOrderDeliveryFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        // deliveryDate is not optional: a request that never sets it still carries the 1899 start
        // value. signatureJpg and lines show no default, and both are left out of the JSON until
        // they are filled.
        QTest::newRow("TapiAddDeliveryRequest")
            << MessageTesting::fieldList<TapiAddDeliveryRequest>()
            << QStringList{"productOrderId: integer = 0",
                           "deliveryDate: date-time = \"1899-12-30T00:00:00.000\"", "signatureJpg: bytes",
                           "departmentEmployeeId: optional string",
                           "lines: list of IapiAddDeliveryRequestLine"};
        // The quantity is a double while the line id is an integer, so a part of a unit can be
        // handed out.
        QTest::newRow("TapiAddDeliveryRequestLine")
            << MessageTesting::fieldList<TapiAddDeliveryRequestLine>()
            << QStringList{"productOrderLineId: integer = 0", "deliveredQuantity: double = 0"};
        QTest::newRow("TapiAddDeliveryResponse")
            << MessageTesting::fieldList<TapiAddDeliveryResponse>()
            << QStringList{"success: boolean = false", "effected: boolean = false",
                           "errorMessage: optional string"};
        QTest::newRow("TapiProductOrderSetDeliveredRequest")
            << MessageTesting::fieldList<TapiProductOrderSetDeliveredRequest>()
            << QStringList{"productOrderId: integer = 0", "departmentEmployeeId: optional string"};
        QTest::newRow("TapiProductOrderSetDeliveryCompletedResponse")
            << MessageTesting::fieldList<TapiProductOrderSetDeliveryCompletedResponse>()
            << QStringList{"success: boolean = false", "errorMessage: optional string"};
        QTest::newRow("TapiProductOrderDeliveryCandidateResponse")
            << MessageTesting::fieldList<TapiProductOrderDeliveryCandidateResponse>()
            << QStringList{"candidates: list of IapiProductOrderDeliveryCandidate"};
        // The order entry is not marked optional, yet it can be null: object and list members
        // carry no such mark. deliveryCandidates reads a null order and expects the key to be gone
        // when the candidate is written again.
        QTest::newRow("TapiProductOrderDeliveryCandidate")
            << MessageTesting::fieldList<TapiProductOrderDeliveryCandidate>()
            << QStringList{"order: IapiProductOrderDto",
                           "history: list of IapiProductOrderHistoryDto",
                           "orderAddresses: list of IapiAddressDto",
                           "orderDeliveryType: optional string",
                           "emailsSent: list of IapiProductOrderHistoryDto",
                           "textsSent: list of IapiProductOrderHistoryDto",
                           "orderId: integer = 0",
                           "orderStatus: integer = 0",
                           "parcelCount: integer = 0",
                           "paymentOptionId: optional string",
                           "paymentOptionName: optional string",
                           "customerName: optional string",
                           "customerAddress: optional string",
                           "customerPostCode: optional string",
                           "customerPostOffice: optional string",
                           "customerCountryId: optional string",
                           "phoneNumber: optional string",
                           "mobilePhone: optional string",
                           "email: optional string"};
        // An empty expected list still tests something: the row fails as soon as the type gets a
        // field. The same holds for the next row.
        QTest::newRow("TapiProductOrderSetDeliveredResponse")
            << MessageTesting::fieldList<TapiProductOrderSetDeliveredResponse>() << QStringList{};
        QTest::newRow("TapiProductOrderSendMessageResponse")
            << MessageTesting::fieldList<TapiProductOrderSendMessageResponse>() << QStringList{};
    }
    void productOrderDeliveryFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    void productOrderHistoryFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("TapiProductOrderHistoryDto")
            << MessageTesting::fieldList<TapiProductOrderHistoryDto>()
            << QStringList{
                   "id: integer = 0",          "orderId: integer = 0",  "historyType: optional string",
                   "date: optional date-time", "user: optional string", "description: optional string"};
        // In types the elements themselves are optional, not just the list, so an element without
        // a value can be put in. historyRequests shows that writing such a list throws.
        QTest::newRow("TapiProductOrderHistoryRequest")
            << MessageTesting::fieldList<TapiProductOrderHistoryRequest>()
            << QStringList{"productOrderId: optional integer", "productOrderIds: list of integer",
                           "returnCount: optional integer", "type: optional string",
                           "types: list of optional string"};
        QTest::newRow("TapiProductOrderHistoryResponse")
            << MessageTesting::fieldList<TapiProductOrderHistoryResponse>()
            << QStringList{"history: list of IapiProductOrderHistoryDto"};
        QTest::newRow("TapiQueryCustomerOrderResponse")
            << MessageTesting::fieldList<TapiQueryCustomerOrderResponse>()
            << QStringList{"entries: list of IapiQueryCustomerOrderResponseEntry"};
        QTest::newRow("TapiQueryCustomerOrderResponseEntry")
            << MessageTesting::fieldList<TapiQueryCustomerOrderResponseEntry>()
            << QStringList{"productItemId: optional string", "customerOrders: list of IapiProductOrderDto"};
    }
    void productOrderHistoryFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    void aFreshQueryWritesItsIncludeFlagsAndVersion()
    {
        // Unset optional values and unset lists are left out, so of the 31 fields only the five
        // plain booleans and the preset version remain. The adjacent raw strings are joined by the
        // compiler into one JSON text.
        QCOMPARE(MessageTesting::written(*TapiProductOrderQueryRequest::Create()),
                 QByteArray(R"({"includeCustomer":false,"includeOrderLines":false,"includeAddresses":false,)"
                            R"("includePayments":false,"includeShippingPackages":false,"dtoVersion":4})"));
    }

    // The messages are written while the rows are being built, since a test data column has one
    // type and the four requests are different classes. The test itself then only sees bytes.
    void versionZeroIsWritten_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("click and collect")
            << MessageTesting::written(*TapiClickAndCollectOrderQueryRequest::Create());
        QTest::newRow("customer orders") << MessageTesting::written(*TapiCustomerOrderQueryRequest::Create());
        QTest::newRow("shop in shop")
            << MessageTesting::written(*TapiShopInShopUnpaidOrderQueryRequest::Create());
        QTest::newRow("relations") << MessageTesting::written(
            *TapiProductOrderRelationQueryRequest::Create());
    }
    void versionZeroIsWritten()
    {
        QFETCH(QByteArray, written);
        // The leading comma requires a field before the version, and the closing brace requires
        // the version to come last. A writer that skipped values equal to 0 would fail here.
        QVERIFY(written.endsWith(R"(,"dtoVersion":0})"));
    }

    void queryFiltersAndLists()
    {
        auto query = TapiProductOrderQueryRequest::Create();
        query->CreditNotesForProductOrderId = 88;
        query->OrderTypeId = 2;
        // A false that was assigned is a value, so it has to be written; only an unset flag is
        // left out.
        query->IsOrderStatusOffer = false;
        // An empty list is likewise different from an unset one: it is written as [], while
        // productOrderIds, never assigned, does not appear at all.
        query->TypeExIds = QList<int>{};
        // Midnight has to come out with its full time part, down to three digits of milliseconds
        // and without a time zone offset.
        query->OrderStartDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
        // The output follows the field order of the type, not the order of the assignments above:
        // orderTypeId was set second but comes after the include flags, and orderStartDate was set
        // last but comes first.
        QCOMPARE(
            MessageTesting::written(*query),
            QByteArray(R"({"orderStartDate":"2024-03-01T00:00:00.000","creditNotesForProductOrderId":88,)"
                       R"("includeCustomer":false,"includeOrderLines":false,"includeAddresses":false,)"
                       R"("includePayments":false,"includeShippingPackages":false,"orderTypeId":2,)"
                       R"("isOrderStatusOffer":false,"typeExIds":[],"dtoVersion":4})"));
    }

    void orderRepliesKeepTheirLists_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("orders"); // -1: no list
        // A missing key and an explicit null give the same result, no list at all, while [] gives
        // a list of size 0.
        QTest::newRow("absent") << QByteArray("{}") << -1;
        QTest::newRow("null") << QByteArray(R"({"orders": null})") << -1;
        QTest::newRow("empty") << QByteArray(R"({"orders": []})") << 0;
        // Null elements are dropped on reading, so the two elements in the JSON leave a list of
        // one.
        QTest::newRow("null element") << QByteArray(R"({"orders": [null, {"orderDate": "2024-03-01",
                                                   "executedDate": "2024-03-01"}]})")
                                      << 1;
    }
    void orderRepliesKeepTheirLists()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, orders);
        const auto response = MessageTesting::read<TapiProductOrderQueryResponse>(reply);
        // The list has to be tested before its size is read, because it may be unset. Using -1 for
        // that case keeps it apart from the 0 of an empty list.
        QCOMPARE(response->Orders ? int(response->Orders->size()) : -1, orders);
    }

    void clickAndCollectStatusWithoutALastDate()
    {
        const auto status = MessageTesting::read<TapiClickAndCollectStatusQueryResponse>(
            R"({"orderCount": 3, "lastOrderDate": null, "departmentCustomerId": 5012})");
        QCOMPARE(status->OrderCount, 3);
        // A null date must read as "no value", not as some default date that a caller could take
        // for a real one.
        QVERIFY(!status->LastOrderDate.HasValue());
        QCOMPARE(status->DepartmentCustomerId, 5012);
    }

    void statusUpdatesWriteOnlyTheFlagsSet()
    {
        auto request = TapiProductOrderUpdateStatusRequest::Create();
        request->ProductOrderId = 88;
        request->IsEffected = true;
        // The id is a plain integer and is written anyway; of the seven optional flags only the
        // one assigned appears.
        QCOMPARE(MessageTesting::written(*request), QByteArray(R"({"productOrderId":88,"isEffected":true})"));
        // Counts the entries of the serialized object. The flags of the response are written even
        // when false, so two ids and seven flags give 9.
        QCOMPARE(TapiProductOrderUpdateStatusResponse::Create()->Serialize()->size(), 9);
    }

    void tillPaymentsAndCommands()
    {
        auto payment = TapiProductOrderPosPaymentRequest::Create();
        payment->ProductOrderId = 88;
        payment->PosOrderId = 1201;
        // The amount was not assigned, but as a plain value it is written as 0. The optional notes
        // are left out.
        QCOMPARE(MessageTesting::written(*payment),
                 QByteArray(R"({"productOrderId":88,"posOrderId":1201,"amount":0})"));
        // The second argument is the number of decimals: 49950 with 2 decimals is 499.50. It is
        // written as the number 499.5, without the trailing zero.
        payment->Amount = Money::fromDecimal(49950, 2);
        payment->Notes = QStringLiteral("Kort");
        QCOMPARE(MessageTesting::written(*payment),
                 QByteArray(R"({"productOrderId":88,"posOrderId":1201,"amount":499.5,"notes":"Kort"})"));

        // Both replies are read and written back. success must survive although false is also its
        // default, and the absent errorMessage must not come back as null or as an empty text.
        for (const QByteArray& written :
             {MessageTesting::written(
                  *MessageTesting::read<TapiProductOrderProcessPaymentResponse>(R"({"success": false})")),
              MessageTesting::written(
                  *MessageTesting::read<TapiExportProductOrderPicklistResponse>(R"({"success": false})"))})
            QCOMPARE(written, QByteArray(R"({"success":false})"));
    }

    void handOutsWithAndWithoutSignature()
    {
        auto delivery = TapiAddDeliveryRequest::Create();
        delivery->ProductOrderId = 88;
        // Without a signature there is no signatureJpg key, and without lines no lines key, but
        // the unassigned date is written with its start value.
        QCOMPARE(MessageTesting::written(*delivery),
                 QByteArray(R"({"productOrderId":88,"deliveryDate":"1899-12-30T00:00:00.000"})"));
        // The 123 milliseconds check that the time is written in full and not cut to seconds.
        delivery->DeliveryDate = QDateTime(QDate(2024, 3, 1), QTime(13, 45, 7, 123));
        delivery->DepartmentEmployeeId = QStringLiteral("1042");
        delivery->Lines = QList<IapiAddDeliveryRequestLine>{};
        QCOMPARE(MessageTesting::written(*delivery),
                 QByteArray(R"({"productOrderId":88,"deliveryDate":"2024-03-01T13:45:07.123",)"
                            R"("departmentEmployeeId":"1042","lines":[]})"));

        // The size matters: 100 bytes become 136 base64 characters, more than the 76 that fit on
        // one line, so the text has to be wrapped. A much shorter signature would not reach the
        // line break checked below.
        QByteArray jpeg(100, '\0');
        // The bytes run from 0xFF down to 0x9C without a repeat, so lost or reordered bytes show
        // up in the comparison after reading back.
        for (int i = 0; i < jpeg.size(); ++i)
            jpeg[i] = char(0xFF - i);
        delivery->SignatureJpg = jpeg;
        const QByteArray written = MessageTesting::written(*delivery);
        // The first 76 characters must be followed by a carriage return and line feed, which JSON
        // writes as the escapes \r\n. The doubled backslashes make C++ look for those four
        // characters, not for real control characters.
        QVERIFY(written.contains(",\"signatureJpg\":\"" + jpeg.toBase64().left(76) + "\\r\\n"));
        // Reading has to skip the line break inside the base64 text and return the same 100 bytes.
        QCOMPARE(MessageTesting::read<TapiAddDeliveryRequest>(written)->SignatureJpg, jpeg);
    }

    void emptyRepliesAcceptAnyObject()
    {
        // An unknown key is accepted and then forgotten: it does not come back when the message is
        // written.
        QCOMPARE(MessageTesting::written(
                     *MessageTesting::read<TapiProductOrderSetDeliveredResponse>(R"({"anything": [1]})")),
                 QByteArray("{}"));
        QCOMPARE(MessageTesting::written(*MessageTesting::read<TapiProductOrderSendMessageResponse>("{}")),
                 QByteArray("{}"));
    }

    void deliveryCandidates()
    {
        // Puts the different kinds of nothing side by side: a null object, a null among list
        // elements, a list holding only null, an empty list and a null list.
        const auto reply = MessageTesting::read<TapiProductOrderDeliveryCandidateResponse>(R"({"candidates": [
            {"order": null, "history": [null, {"id": 1, "historyType": "SMS"}], "orderAddresses": [null],
             "emailsSent": [], "textsSent": null, "orderId": 88}]})");
        // The reference points into the list owned by reply, so reply has to stay alive as long as
        // candidate is used.
        const auto& candidate = reply->Candidates->at(0);
        QVERIFY(!candidate->Order);
        QCOMPARE(candidate->History->size(), 1);
        // Dropping the only element leaves an empty list, not an unset one. A null in place of the
        // list, as with textsSent, does leave it unset.
        QVERIFY(candidate->OrderAddresses->isEmpty());
        QVERIFY(!candidate->TextsSent);
        // The closing quote is part of the search text, so the keys orderId and orderAddresses do
        // not match it.
        QVERIFY(!MessageTesting::written(*candidate).contains("\"order\""));
    }

    void historyRequests()
    {
        auto several = TapiProductOrderHistoryRequest::Create();
        several->ProductOrderIds = QList<int>{12, 15};
        QCOMPARE(MessageTesting::written(*several), QByteArray(R"({"productOrderIds":[12,15]})"));
        auto one = TapiProductOrderHistoryRequest::Create();
        one->ProductOrderId = 12;
        QCOMPARE(MessageTesting::written(*one), QByteArray(R"({"productOrderId":12})"));
        // The second element has no value. The list accepts it, and the trouble only shows when
        // the message is written.
        one->Types = QList<TNullable<QString>>{QStringLiteral("SMS"), TNullable<QString>()};
        try {
            one->Serialize();
            // Reached only if Serialize did not throw. QFAIL records the failure and returns from
            // the test, so the steps below are skipped.
            QFAIL("written");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid operation, TNullable type has no value"));
        }
        // Taking out the element without a value makes the same message writable again, so the
        // failed attempt must not have changed its other fields.
        one->Types->removeLast();
        // Type_ is the member behind the JSON key "type", separate from the list in types. Both
        // can be set together, and both are then written.
        one->Type_ = QStringLiteral("EMAIL");
        QCOMPARE(MessageTesting::written(*one),
                 QByteArray(R"({"productOrderId":12,"type":"EMAIL","types":["SMS"]})"));
    }

    void historyTypesAreComparedExactly_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("textMessage");
        QTest::newRow("SMS") << QByteArray(R"({"historyType": "SMS"})") << true;
        // The comparison must not ignore case: "sms" is a different type from "SMS".
        QTest::newRow("small letters") << QByteArray(R"({"historyType": "sms"})") << false;
        // An entry without a type has to answer false, not throw because its optional value is
        // missing.
        QTest::newRow("unset") << QByteArray("{}") << false;
    }
    void historyTypesAreComparedExactly()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, textMessage);
        const auto history = MessageTesting::read<TapiProductOrderHistoryDto>(entry);
        QCOMPARE(IsHistoryOfType(*history, TapiProductOrderHistoryType::Sms), textMessage);
        // No row has this type, so the answer must be false every time. This catches a comparison
        // that says yes to whatever it is given.
        QVERIFY(!IsHistoryOfType(*history, TapiProductOrderHistoryType::DeliveredInShop));
    }

    void historyReplies()
    {
        // An absent history leaves the list unset, while the [] in the next check gives a list
        // that exists and is empty. A caller has to test for the list before using it.
        QVERIFY(!MessageTesting::read<TapiProductOrderHistoryResponse>("{}")->History);
        QVERIFY(
            MessageTesting::read<TapiProductOrderHistoryResponse>(R"({"history": []})")->History->isEmpty());
        const auto entries = MessageTesting::read<TapiQueryCustomerOrderResponse>(
            R"({"entries": [{"productItemId": "1001", "customerOrders": [null]}]})");
        // Null elements are also dropped in a list nested inside another: the entry itself stays,
        // and its customerOrders becomes an empty list.
        QVERIFY(entries->Entries->at(0)->CustomerOrders->isEmpty());
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in the .cpp file
// itself; without that include its meta-object code would be missing at link time.
LUMORA_GUILESS_TEST_MAIN(TestProductOrderQueryMessages)
#include "tst_productorderquerymessages.moc"
