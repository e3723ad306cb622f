/*
 * Fixes the field lists, reading and writing of the messages around a product order, and the
 * helpers that work on them: status ranges, paid and outstanding amounts, and the creation of till
 * orders. The field slots compare the list a type reports about itself with an expected list of
 * strings. The other slots read literal JSON or create a new object, then check members or the
 * written bytes. Because bytes are compared, the order of fields and the omission of values that
 * are not set are part of what is tested.
 */
#include "backoffice/model/CustomerRecordMessageProperties.h"
#include "backoffice/model/CustomReplenishmentOrderMessageProperties.h"
#include "backoffice/model/ProductOrderMessageProperties.h"
#include "backoffice/model/ProductOrderPaymentMessageProperties.h"
#include "backoffice/model/ProductOrderReasonMessageProperties.h"
#include "backoffice/model/RegionMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QStringList>
#include <QTest>

// Regions, order reasons, the product order with its lines, the customer record, and the payments, parcels
// and return fee that travel with orders.
class TestProductOrderMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The type is a template argument and cannot be chosen from a row at run time, so the actual
    // list is computed while the row is built and both lists travel as data. An entry reads as
    // name, kind and, where there is one, the default after an equals sign.
    void regionAndReasonFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("TapiRegionQueryRequest") << MessageTesting::fieldList<TapiRegionQueryRequest>()
                                                << QStringList{"includeActiveDepartments: boolean = false",
                                                               "activeDepartmentsOnly: boolean = false"};
        // List elements are reported by their interface name, IapiRegionDto, and not by the class
        // TapiRegionDto that has its own row below.
        QTest::newRow("TapiRegionQueryResponse") << MessageTesting::fieldList<TapiRegionQueryResponse>()
                                                 << QStringList{"regions: list of IapiRegionDto"};
        QTest::newRow("TapiRegionDto")
            << MessageTesting::fieldList<TapiRegionDto>()
            << QStringList{"id: integer = 0", "name: optional string", "code: optional string",
                           "departments: list of IapiDepartmentDto"};
        // The list has no default in its entry, and reasonMessages shows what follows: a new
        // request has no list at all, which is written differently from an empty one.
        QTest::newRow("TapiProductOrderReasonRequest")
            << MessageTesting::fieldList<TapiProductOrderReasonRequest>()
            << QStringList{"productOrderIds: list of integer"};
        QTest::newRow("TapiProductOrderReasonResponse")
            << MessageTesting::fieldList<TapiProductOrderReasonResponse>()
            << QStringList{"productOrderReasons: list of IapiProductOrderReasonDto",
                           "productOrderLineReasons: list of IapiProductOrderLineReasonDto"};
        QTest::newRow("TapiProductOrderReasonDto")
            << MessageTesting::fieldList<TapiProductOrderReasonDto>()
            << QStringList{"productOrderId: integer = 0", "posReasonId: integer = 0"};
        QTest::newRow("TapiProductOrderLineReasonDto")
            << MessageTesting::fieldList<TapiProductOrderLineReasonDto>()
            << QStringList{"productOrderLineId: integer = 0", "posReasonId: integer = 0"};
        QTest::newRow("TapiAddProductOrderLineReasonRequest")
            << MessageTesting::fieldList<TapiAddProductOrderLineReasonRequest>()
            << QStringList{"productOrderLineReasonDtos: list of IapiProductOrderLineReasonDto"};
        QTest::newRow("TapiAddProductOrderLineReasonResponse")
            << MessageTesting::fieldList<TapiAddProductOrderLineReasonResponse>()
            << QStringList{"success: boolean = false", "message: optional string"};
    }
    // The comparison depends on order, so moving a field within a message fails here just as
    // renaming it does. The same holds for the other field slots of this class.
    void regionAndReasonFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    void productOrderFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        // Entries without "optional" state the value a new order starts with, and
        // aNewOrderWritesItsRequiredValuesAndNoChildren expects the same values in the JSON.
        // Lists, nested messages and the raw data object have no default and start out absent.
        // dtoVersion is the exception among the optional fields: it starts at 5, so it is written
        // without being set.
        QTest::newRow("TapiProductOrderDto")
            << MessageTesting::fieldList<TapiProductOrderDto>()
            << QStringList{"id: integer = 0",
                           "customerId: integer = 0",
                           "statusId: integer = 0",
                           "typeId: integer = 0",
                           "typeExId: integer = 0",
                           "customerToId: optional integer",
                           "customerFromId: integer = 0",
                           "customerOwnerId: integer = 0",
                           "priceId: optional integer",
                           "employeeId: optional string",
                           "currencyId: optional string",
                           "currencyRate: double = 0",
                           "paymentId: optional string",
                           "shippingId: optional string",
                           "shippingCost: amount = 0",
                           "overrideShippingCalculation: boolean = false",
                           "shopReference: optional string",
                           "customerReference: optional string",
                           "info: optional string",
                           "internalInfo: optional string",
                           "vatCalculate: boolean = false",
                           "vat: percent = 0",
                           "invoiceId: optional integer",
                           "invoiceDate: optional date-time",
                           "dueDate: optional date-time",
                           "orderDate: date-time = \"1899-12-30T00:00:00.000\"",
                           "executedDate: date-time = \"1899-12-30T00:00:00.000\"",
                           "deliveryDateFrom: optional date-time",
                           "contactPhone: optional string",
                           "contactEmail: optional string",
                           "posEmployeeId: optional string",
                           "customerIdCollectAtStore: optional integer",
                           "customerIdRegisteredAt: optional integer",
                           "pickupPointId: optional string",
                           "pickupPointName: optional string",
                           "pickupPointAddress: IapiAddressDto",
                           "parcelCount: integer = 0",
                           "salesChannelId: optional integer",
                           "data: raw JSON object",
                           "customer: IapiCustomerDto",
                           "orderLines: list of IapiProductOrderLineDto",
                           "addresses: list of IapiAddressDto",
                           "payments: list of IapiProductOrderPaymentDto",
                           "isCustomerPurchaseOrder: optional boolean",
                           "shippingPackages: list of IapiShippingPackageDto",
                           "orderTotalOrderedExDiscountIncVat: amount = 0",
                           "orderTotalDeliveredExDiscountIncVat: amount = 0",
                           "orderTotalOrderedExDiscountExVat: amount = 0",
                           "orderTotalDeliveredExDiscountExVat: amount = 0",
                           "orderTotalOrderedIncDiscountIncVat: amount = 0",
                           "orderTotalDeliveredIncDiscountIncVat: amount = 0",
                           "orderTotalOrderedIncDiscountExVat: amount = 0",
                           "orderTotalDeliveredIncDiscountExVat: amount = 0",
                           "orderCurrencyTotalOrderedIncDiscountIncVat: amount = 0",
                           "dtoVersion: optional integer = 5"};
        // Here dtoVersion starts at 1, not at the order's 5, as the two messages are versioned
        // separately. It is also the last field, which the endsWith check in
        // lineDataTravelsUnchanged depends on.
        QTest::newRow("TapiProductOrderLineDto") << MessageTesting::fieldList<TapiProductOrderLineDto>()
                                                 << QStringList{"discountedPrice: amount = 0",
                                                                "discountedPriceIncVat: amount = 0",
                                                                "priceIncVat: amount = 0",
                                                                "currencyPriceIncVat: amount = 0",
                                                                "discountedCurrencyPrice: amount = 0",
                                                                "discountedCurrencyPriceIncVat: amount = 0",
                                                                "id: integer = 0",
                                                                "parentId: optional integer",
                                                                "orderId: integer = 0",
                                                                "itemId: optional string",
                                                                "price: amount = 0",
                                                                "discountPercent: optional percent",
                                                                "costPrice: optional amount",
                                                                "orderCount: double = 0",
                                                                "deliverCount: optional double",
                                                                "pickedCount: optional double",
                                                                "itemName: optional string",
                                                                "vatCalculate: boolean = false",
                                                                "vat: percent = 0",
                                                                "unitsPrItem: double = 0",
                                                                "unitName: optional string",
                                                                "currencyPrice: optional amount",
                                                                "data: raw JSON object",
                                                                "isShipping: boolean = false",
                                                                "dtoVersion: optional integer = 1"};
        // The request carries the ids of deleted lines beside the current lines; the response
        // below has no such list.
        QTest::newRow("TapiDisplayProductOrderRequestDto")
            << MessageTesting::fieldList<TapiDisplayProductOrderRequestDto>()
            << QStringList{"internalCustomerId: integer = 0", "deletedProductOrderLineIds: list of integer",
                           "productOrderLineDtos: list of IapiProductOrderLineDto"};
        QTest::newRow("TapiDisplayProductOrderResponseDto")
            << MessageTesting::fieldList<TapiDisplayProductOrderResponseDto>()
            << QStringList{"internalCustomerId: integer = 0",
                           "productOrderLineDtos: list of IapiProductOrderLineDto"};
    }
    void productOrderFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    void customerRecordFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        // The name vATNo comes from lowering just the first letter of the member VATNo, and the
        // JSON key must have this odd spelling to be read. birthDate is the one date here that is
        // not optional, so a customer without it cannot be read.
        QTest::newRow("TapiCustomerDto") << MessageTesting::fieldList<TapiCustomerDto>()
                                         << QStringList{"id: integer = 0",
                                                        "name: optional string",
                                                        "blocked: boolean = false",
                                                        "profileId: optional integer",
                                                        "priceId: integer = 0",
                                                        "typeId: integer = 0",
                                                        "paymentId: optional string",
                                                        "numberOfCreditDays: optional integer",
                                                        "shippingId: optional string",
                                                        "addVat: optional boolean",
                                                        "phoneNumber: optional string",
                                                        "mobilePhone: optional string",
                                                        "faxNumber: optional string",
                                                        "emailAddress: optional string",
                                                        "vatRegistrationId: optional string",
                                                        "organizationNumber: optional string",
                                                        "peppolId: optional string",
                                                        "vATNo: optional string",
                                                        "geoLocation: optional string",
                                                        "websiteUrl: optional string",
                                                        "birthDate: date-time = \"1899-12-30T00:00:00.000\"",
                                                        "postStreet: optional string",
                                                        "addressInfo: optional string",
                                                        "postCode: optional string",
                                                        "postCity: optional string",
                                                        "countryCode: optional string",
                                                        "languageId: optional string",
                                                        "organizationStructureId: optional string",
                                                        "industryTypeId: optional integer",
                                                        "invoiceEmailFormatId: integer = 0",
                                                        "invoiceEmailAddress: optional string",
                                                        "invoiceEmailProfileId: optional integer",
                                                        "debtCollectionTypeId: optional integer",
                                                        "invoiceReference: optional string",
                                                        "insertionDate: optional date-time",
                                                        "updatedDate: optional date-time",
                                                        "customerAliases: list of IapiCustomerAliasDto",
                                                        "internalCustomerId: optional integer",
                                                        "dtoVersion: optional integer = 2"};
        // The alias id is an optional string, unlike the integer ids of customers and orders, so
        // it has to be tested for a value before use.
        QTest::newRow("TapiCustomerAliasDto")
            << MessageTesting::fieldList<TapiCustomerAliasDto>()
            << QStringList{"customerId: integer = 0",          "id: optional string",
                           "customerAliasTypeId: integer = 0", "updatedBy: optional string",
                           "updated: optional date-time",      "email: optional string"};
    }
    void customerRecordFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    void paymentPackageAndReturnFeeFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        // The status is an enumeration that starts at 0 and is written as its number, which
        // paidAndLeftToPay checks with 5 and 0. The date inserted is required, so a payment
        // without it fails the order around it.
        QTest::newRow("TapiProductOrderPaymentDto")
            << MessageTesting::fieldList<TapiProductOrderPaymentDto>()
            << QStringList{"id: integer = 0",
                           "orderId: integer = 0",
                           "status: enumeration TapiProductOrderPaymentStatus = 0",
                           "amount: amount = 0",
                           "confirmedAmount: amount = 0",
                           "inserted: date-time = \"1899-12-30T00:00:00.000\"",
                           "notes: optional string"};
        // dtoVersion starts at 0 here, and a default of 0 still counts as a value:
        // parcelsAndReturnFees expects it in the written JSON.
        QTest::newRow("TapiShippingPackageDto")
            << MessageTesting::fieldList<TapiShippingPackageDto>()
            << QStringList{"id: optional string",         "orderId: integer = 0",
                           "shipmentId: optional string", "inserted: date-time = \"1899-12-30T00:00:00.000\"",
                           "carrierId: optional integer", "dtoVersion: optional integer = 0"};
        QTest::newRow("TapiProductOrderReturnFeeResponseDto")
            << MessageTesting::fieldList<TapiProductOrderReturnFeeResponseDto>()
            << QStringList{"productItemId: optional string", "name: optional string",
                           "currencyPriceExVat: amount = 0", "currencyPriceIncVat: amount = 0",
                           "vat: percent = 0"};
    }
    void paymentPackageAndReturnFeeFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    // The written form is given separately from the reply because the two differ: null entries
    // vanish, and required values missing from the reply are filled in with their defaults.
    void listsOfRegionsAndReasonsTravelBackAsTheyCame_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("written");
        // A null list is read as no list, and a list that is absent is left out when writing,
        // hence the bare object.
        QTest::newRow("no regions") << QByteArray(R"({"regions": null})") << QByteArray("{}");
        // Null and empty stay distinct through the round trip. Region 3 had null departments and
        // loses the key, while region 4 had an empty list and keeps it. The null region in front
        // is dropped.
        QTest::newRow("region without departments")
            << QByteArray(
                   R"({"regions": [null, {"id": 3, "departments": null}, {"id": 4, "departments": []}]})")
            << QByteArray(R"({"regions":[{"id":3},{"id":4,"departments":[]}]})");
        // The department id keeps its surrounding blanks, so reading does not trim text. The reply
        // gives just id and customerId; regionId, stockLevelFactor and the other required fields
        // are written with their defaults. The line break inside the raw literal falls between
        // JSON tokens, where whitespace is allowed.
        QTest::newRow("departments") << QByteArray(R"({"regions": [{"id": 3, "departments": [{"id": " 12 ",
                                                    "customerId": 5012}, null]}]})")
                                     << QByteArray(R"({"regions":[{"id":3,"departments":[{"id":" 12 ",)"
                                                   R"("customerId":5012,"regionId":0,"stockLevelFactor":0,)"
                                                   R"("isFranchise":false,"customerIdForStock":0,)"
                                                   R"("activeForWorkPlan":false,"priceCategoryId":0}]}]})");
    }
    void listsOfRegionsAndReasonsTravelBackAsTheyCame()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, written);
        QCOMPARE(MessageTesting::written(*MessageTesting::read<TapiRegionQueryResponse>(reply)), written);
    }

    // The flag that was not set must also be sent, as false, because required booleans are not
    // left out when they have their default.
    void regionQueryWritesBothFlags()
    {
        auto request = TapiRegionQueryRequest::Create();
        request->IncludeActiveDepartments = true;
        QCOMPARE(MessageTesting::written(*request),
                 QByteArray(R"({"includeActiveDepartments":true,"activeDepartmentsOnly":false})"));
    }

    void reasonMessages()
    {
        // A new request has no list and writes an empty object, while an assigned empty list is
        // written as []. Code that builds a query must therefore assign the list even when it has
        // no ids, if the key is to be sent.
        auto query = TapiProductOrderReasonRequest::Create();
        QCOMPARE(MessageTesting::written(*query), QByteArray("{}"));
        query->ProductOrderIds = QList<int>{};
        QCOMPARE(MessageTesting::written(*query), QByteArray(R"({"productOrderIds":[]})"));

        // One of the two lists is missing and stays null, the other loses its null entry and keeps
        // one reason. Each list has to be tested on its own before use.
        const auto reply = MessageTesting::read<TapiProductOrderReasonResponse>(
            R"({"productOrderLineReasons": [null, {"productOrderLineId": 41, "posReasonId": 3}]})");
        QVERIFY(!reply->ProductOrderReasons);
        QCOMPARE(reply->ProductOrderLineReasons->size(), 1);
        QCOMPARE(reply->ProductOrderLineReasons->at(0)->PosReasonId, 3);

        // A reason taken from a reply can be put into an add request as it is, and it is written
        // with the same two fields it was read with.
        auto add = TapiAddProductOrderLineReasonRequest::Create();
        add->productOrderLineReasonDtos =
            QList<IapiProductOrderLineReasonDto>{reply->ProductOrderLineReasons->at(0)};
        QCOMPARE(MessageTesting::written(*add),
                 QByteArray(R"({"productOrderLineReasonDtos":[{"productOrderLineId":41,"posReasonId":3}]})"));
        // A refusal may arrive without a text, so Message must be checked with HasValue before it
        // is shown.
        const auto refused =
            MessageTesting::read<TapiAddProductOrderLineReasonResponse>(R"({"success": false})");
        QVERIFY(!refused->Success);
        QVERIFY(!refused->Message.HasValue());
    }

    void aNewOrderWritesItsRequiredValuesAndNoChildren()
    {
        // Required fields appear with their defaults, in the order of the field list. Optional
        // ones are left out except dtoVersion, whose default of 5 is a value. The null lists, the
        // customer, the pickup address and the data object leave no key behind.
        QCOMPARE(
            MessageTesting::written(*TapiProductOrderDto::Create()),
            QByteArray(
                R"({"id":0,"customerId":0,"statusId":0,"typeId":0,"typeExId":0,"customerFromId":0,)"
                R"("customerOwnerId":0,"currencyRate":0,"shippingCost":0,)"
                R"("overrideShippingCalculation":false,"vatCalculate":false,"vat":0,)"
                R"("orderDate":"1899-12-30T00:00:00.000","executedDate":"1899-12-30T00:00:00.000",)"
                R"("parcelCount":0,"orderTotalOrderedExDiscountIncVat":0,)"
                R"("orderTotalDeliveredExDiscountIncVat":0,"orderTotalOrderedExDiscountExVat":0,)"
                R"("orderTotalDeliveredExDiscountExVat":0,"orderTotalOrderedIncDiscountIncVat":0,)"
                R"("orderTotalDeliveredIncDiscountIncVat":0,"orderTotalOrderedIncDiscountExVat":0,)"
                R"("orderTotalDeliveredIncDiscountExVat":0,"orderCurrencyTotalOrderedIncDiscountIncVat":0,)"
                R"("dtoVersion":5})"));
        // Assigning an empty list is enough to make the key appear. The expected text also fixes
        // its place: salesChannelId, data and customer lie between parcelCount and orderLines in
        // the field list, and none of them is written when unset.
        auto order = TapiProductOrderDto::Create();
        order->OrderLines = QList<IapiProductOrderLineDto>{};
        QVERIFY(MessageTesting::written(*order).contains(R"("parcelCount":0,"orderLines":[],)"));
    }

    void tillOrdersCarryTheLoggedInEmployee()
    {
        const auto order = CreateTillProductOrder(QStringLiteral("1042"));
        QCOMPARE(order->EmployeeId, TNullable<QString>(QStringLiteral("1042")));
        // The rate is set to 1 by CreateTillProductOrder; a plain new order starts at 0, which
        // would be no usable factor.
        QCOMPARE(order->CurrencyRate, 1.0);
        // The whole number 1.0 is written as 1. In the field list currencyId stands between these
        // two, so their being adjacent also shows that the helper leaves the currency unset.
        QVERIFY(MessageTesting::written(*order).contains(R"("employeeId":"1042","currencyRate":1,)"));
        QCOMPARE(order->DtoVersion, TNullable<int>(5));
    }

    void aMissingRequiredDateFailsTheOrder_data()
    {
        QTest::addColumn<QByteArray>("order");
        // Rows that test a nested message start from two valid order dates, so the nested date is
        // the one thing that can make the read fail.
        const QByteArray dates = R"("orderDate": "2024-03-01", "executedDate": "2024-03-02")";
        QTest::newRow("no order date") << QByteArray(R"({"executedDate": "2024-03-02"})");
        // For a required date, null is as bad as a missing key. The default date seen in new
        // orders applies to created objects and is not a fallback when reading.
        QTest::newRow("null executed date")
            << QByteArray(R"({"orderDate": "2024-03-01", "executedDate": null})");
        // The pieces join into one object: the opening brace, the two dates, then a literal that
        // begins with a comma and ends with the closing brace. The payment has an id but no
        // inserted date, and that fails the order it belongs to.
        QTest::newRow("payment without inserted") << "{" + dates + R"(, "payments": [{"id": 1}]})";
        QTest::newRow("parcel with null inserted")
            << "{" + dates + R"(, "shippingPackages": [{"inserted": null}]})";
        // The customer's required birthDate counts as well, so an order with an embedded customer
        // depends on that customer being complete.
        QTest::newRow("customer without birth date") << "{" + dates + R"(, "customer": {"id": 1}})";
    }
    void aMissingRequiredDateFailsTheOrder()
    {
        QFETCH(QByteArray, order);
        QVERIFY_THROWS_EXCEPTION(Exception, MessageTesting::read<TapiProductOrderDto>(order));
        // One bad order fails a reply of many.
        const QByteArray good = R"({"orderDate": "2024-03-01", "executedDate": "2024-03-02"})";
        // The valid order comes first in the list, so the exception shows that orders already read
        // are not returned as a partial result.
        QVERIFY_THROWS_EXCEPTION(Exception, MessageTesting::read<TapiCreateCustomReplenishmentOrderResponse>(
                                                R"({"orders": [)" + good + ", " + order + "]}"));
        // Reading the good order alone proves that the failure above came from the row's order and
        // not from its neighbour. It also shows that the two dates are enough for an order to be
        // read.
        QVERIFY(MessageTesting::read<TapiProductOrderDto>(good));
    }

    // The ids sit on both sides of the borders between readings: 3 and 4, 7 and 8, 63 and 64, 123
    // and 124. If a range is moved by one, a row fails.
    void statusIds_data()
    {
        QTest::addColumn<int>("statusId");
        QTest::addColumn<QString>("reading"); // open, executed, invoiced, offer, cancelled
        QTest::newRow("0") << 0 << QStringLiteral("open");
        QTest::newRow("3") << 3 << QStringLiteral("open");
        QTest::newRow("4") << 4 << QStringLiteral("executed");
        QTest::newRow("7") << 7 << QStringLiteral("executed");
        // From here the readings overlap: an invoiced order still counts as executed, so code that
        // tests for executed gets invoiced orders too.
        QTest::newRow("8") << 8 << QStringLiteral("executed invoiced");
        QTest::newRow("63") << 63 << QStringLiteral("executed invoiced");
        QTest::newRow("64") << 64 << QStringLiteral("offer");
        // This id belongs to none of the five readings. Callers cannot assume that one of the
        // tests will be true.
        QTest::newRow("123") << 123 << QString();
        QTest::newRow("124") << 124 << QStringLiteral("cancelled");
    }
    void statusIds()
    {
        QFETCH(int, statusId);
        QFETCH(QString, reading);
        // The checks run in the order in which the rows spell their words. Swapping the executed
        // and invoiced checks would give "invoiced executed" for id 8 and fail. With no match the
        // join gives an empty string, which equals the null QString of row 123.
        QStringList found;
        if (ProductOrderStatus::IsOpen(statusId))
            found << QStringLiteral("open");
        if (ProductOrderStatus::IsExecuted(statusId))
            found << QStringLiteral("executed");
        if (ProductOrderStatus::IsInvoiced(statusId))
            found << QStringLiteral("invoiced");
        if (ProductOrderStatus::IsOffer(statusId))
            found << QStringLiteral("offer");
        if (ProductOrderStatus::IsCancelled(statusId))
            found << QStringLiteral("cancelled");
        QCOMPARE(found.join(QLatin1Char(' ')), reading);
        // The order is read with each id, including 123, to show that an id outside the five
        // readings is accepted and kept. The two dates are there because an order cannot be read
        // without them.
        const auto order = MessageTesting::read<TapiProductOrderDto>(
            QStringLiteral(R"({"statusId": %1, "orderDate": "2024-03-01", "executedDate": "2024-03-01"})")
                .arg(statusId)
                .toLatin1());
        // The comma after the number closes it, so an id written with extra digits, such as 40 for
        // 4, would not pass.
        QVERIFY(MessageTesting::written(*order).contains(
            QStringLiteral(R"("statusId":%1,)").arg(statusId).toLatin1()));
    }

    void paidAndLeftToPay()
    {
        // The first payment has different amount and confirmedAmount values, so the results below
        // reveal which of the two is used. The second has another status, and the third entry is
        // null.
        const auto order = MessageTesting::read<TapiProductOrderDto>(R"({"orderDate": "2024-03-01",
            "executedDate": "2024-03-01", "orderCurrencyTotalOrderedIncDiscountIncVat": 1000.50,
            "payments": [{"status": 1, "amount": 400, "confirmedAmount": 300.25, "inserted": "2024-03-01"},
                         {"status": 5, "amount": 100, "confirmedAmount": 100, "inserted": "2024-03-01"},
                         null]})");
        QCOMPARE(order->Payments->size(), 2);
        // The sum takes amount and leaves out the payment with status 5: 400 from the first
        // payment and nothing from the second. With both counted it would be 500.
        QCOMPARE(PaidAmount(*order), Money::fromUnits(400));
        // The remainder uses confirmedAmount instead: 1000.50 - 300.25 = 700.25, given here as
        // 70025 with two decimals. The status 5 payment is left out again. Paid and left to pay
        // therefore need not add up to the order total; here they give 1100.25.
        QCOMPARE(AmountLeftToPay(*order), Money::fromDecimal(70025, 2));
        // The payment that the sums skip is still kept in the list and written back with its
        // number.
        QVERIFY(MessageTesting::written(*order->Payments->at(1)).contains(R"("status":5,)"));
        QVERIFY(MessageTesting::written(*TapiProductOrderPaymentDto::Create()).contains(R"("status":0,)"));
        // A new order has no payment list at all, and the sum must then be zero instead of
        // dereferencing null.
        QCOMPARE(PaidAmount(*TapiProductOrderDto::Create()), Money());
    }

    void lineDataTravelsUnchanged()
    {
        // The data object holds keys that the message type does not declare, with an object and a
        // mixed array nested inside, to show that content is carried along without being
        // interpreted.
        const auto line = MessageTesting::read<TapiProductOrderLineDto>(
            R"({"id": 4, "data": {"POS_Ol_Id": 3, "somethingElse": {"a": [1, "x"]}}})");
        // The result of find is dereferenced directly, which is valid because the literal contains
        // this key. Code reading arbitrary lines has to test both Data and the iterator first.
        QCOMPARE(line->Data->find(QStringLiteral("POS_Ol_Id"))->toInteger(), 3);
        QVERIFY(MessageTesting::written(*line).contains(
            R"("data":{"POS_Ol_Id":3,"somethingElse":{"a":[1,"x"]}},)"));
        // A missing key and a null value have the same effect: there is no object, and the key is
        // not written.
        for (const QByteArray& reply : {QByteArray("{}"), QByteArray(R"({"data": null})")}) {
            const auto without = MessageTesting::read<TapiProductOrderLineDto>(reply);
            QVERIFY(!without->Data);
            // Searching for the bare word works because no other field name of the line contains
            // "data" in lower case. A new field with such a name would break this check.
            QVERIFY(!MessageTesting::written(*without).contains("data"));
        }
        QVERIFY(MessageTesting::written(*TapiProductOrderLineDto::Create())
                    .endsWith(R"("isShipping":false,"dtoVersion":1})"));
    }

    void displayProductOrder()
    {
        // A reply without lines gives a null list, so the caller must test it before walking
        // through it.
        QVERIFY(!MessageTesting::read<TapiDisplayProductOrderResponseDto>(R"({"internalCustomerId": 5012})")
                     ->ProductOrderLineDtos);
        // The lines are not set and their key is missing from the JSON, so a request can report
        // deleted lines alone. The ids keep the order in which they were added.
        auto request = TapiDisplayProductOrderRequestDto::Create();
        request->InternalCustomerId = 5012;
        request->DeletedProductOrderLineIds = QList<int>{41, 42};
        QCOMPARE(MessageTesting::written(*request),
                 QByteArray(R"({"internalCustomerId":5012,"deletedProductOrderLineIds":[41,42]})"));
    }

    void aNewCustomerWritesItsRequiredValues()
    {
        // Once set, an optional value is written at its place in the field list, here after
        // typeId, and not at the end. The other optional fields stay out, apart from dtoVersion
        // with its default of 2.
        auto customer = TapiCustomerDto::Create();
        customer->AddVat = true;
        QCOMPARE(
            MessageTesting::written(*customer),
            QByteArray(R"({"id":0,"blocked":false,"priceId":0,"typeId":0,"addVat":true,)"
                       R"("birthDate":"1899-12-30T00:00:00.000","invoiceEmailFormatId":0,"dtoVersion":2})"));
        // Creating and reading differ here: a new customer gets the default birth date, but a
        // customer read from JSON must bring a real one.
        QVERIFY_THROWS_EXCEPTION(Exception, MessageTesting::read<TapiCustomerDto>(R"({"birthDate": null})"));
    }

    void customerAliases()
    {
        // The list has a null entry and an object whose id is null. The first is dropped, the
        // second remains as an alias without an id, so a size of 1 does not mean that there is an
        // id to use.
        const auto customer = MessageTesting::read<TapiCustomerDto>(
            R"({"birthDate": "1980-05-17", "vATNo": "NO123", "customerAliases": [null, {"id": null}]})");
        QCOMPARE(customer->VATNo, TNullable<QString>(QStringLiteral("NO123")));
        QCOMPARE(customer->CustomerAliases->size(), 1);
        QVERIFY(!customer->CustomerAliases->at(0)->Id.HasValue());
        // The null id is not written back, while the two required integers appear as 0 although
        // the reply did not contain them.
        QCOMPARE(MessageTesting::written(*customer->CustomerAliases->at(0)),
                 QByteArray(R"({"customerId":0,"customerAliasTypeId":0})"));
        // A null alias list is read as no list, not as an empty one, and does not make the
        // customer unreadable.
        QVERIFY(
            !MessageTesting::read<TapiCustomerDto>(R"({"birthDate": "1980-05-17", "customerAliases": null})")
                 ->CustomerAliases);
    }

    void parcelsAndReturnFees()
    {
        // A date without a time is accepted and read as midnight, so it is written back in the
        // full form with time and milliseconds. The null id disappears, and orderId and dtoVersion
        // are added with their defaults.
        const auto parcel =
            MessageTesting::read<TapiShippingPackageDto>(R"({"id": null, "inserted": "2024-03-01"})");
        QCOMPARE(MessageTesting::written(*parcel),
                 QByteArray(R"({"orderId":0,"inserted":"2024-03-01T00:00:00.000","dtoVersion":0})"));
        // The price without VAT stays 0 although the price with VAT is 49: reading fills in
        // defaults and does not derive one amount from the other. Product id and name are absent
        // and are not written.
        const auto fee =
            MessageTesting::read<TapiProductOrderReturnFeeResponseDto>(R"({"currencyPriceIncVat": 49})");
        QVERIFY(!fee->ProductItemId.HasValue());
        QCOMPARE(MessageTesting::written(*fee),
                 QByteArray(R"({"currencyPriceExVat":0,"currencyPriceIncVat":49,"vat":0})"));
    }
};

// As Q_OBJECT is used in a .cpp file, the generated .moc has to be included below the class; its
// name follows the name of this source file.
LUMORA_GUILESS_TEST_MAIN(TestProductOrderMessages)
#include "tst_productordermessages.moc"
