/*
 * Pins the JSON form of the receipt messages: which keys a type carries, in what order, which are
 * left out while unset, and how replies are read back. Two kinds of test share the work. The
 * table-driven ones pair a _data slot, which lists a type's fields and expected JSON, with a body
 * that hands the current row to MessageTesting::compareRow. The others build a message with
 * Create, set members and compare the bytes from written, or parse a literal with read and inspect
 * the result. The class holds no data members, so messages built in one slot are not carried into
 * another.
 */
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include "backoffice/model/DiscountCardMessageProperties.h"
#include "backoffice/model/ShopOrderLinkMessageProperties.h"
#include "backoffice/model/ShopOrderMessageProperties.h"
#include "backoffice/model/ShopOrderPaymentMessageProperties.h"
#include "backoffice/model/ShopOrderQueryMessageProperties.h"
#include "backoffice/model/ShopOrderQueryMessages.h"
#include "backoffice/model/ShopReimbursementMessageProperties.h"

#include <QDateTime>
#include <QList>
#include <QTest>

using MessageTesting::read;
using MessageTesting::written;

// The receipt as the back office keeps it, with its lines, payments, links, discount card and payout, and
// the queries that find receipts.
class TestShopOrderMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with reimbursementFieldLists by the _data suffix and runs that body
    // once for each row added here. Renaming one without the other breaks the pairing.
    void reimbursementFieldLists_data()
    {
        // Columns have to exist before the first row is added, so this call comes first in the
        // slot.
        MessageTesting::addColumns();
        // The field list is one string: adjacent literals are joined, and a bar separates the
        // entries, so an entry missing its bar would run into the next one. An entry is the key,
        // an "optional" mark where it applies, and the type. Of the fourteen fields here, id,
        // departmentId and status lack the mark, and exactly those three appear, as 0, in the
        // JSON.
        MessageTesting::addRow<TapiShopReimbursementDto>("TapiShopReimbursementDto",
                                                         "id integer|"
                                                         "departmentId integer|"
                                                         "cashPointId optional string|"
                                                         "shipmentNumber optional integer|"
                                                         "batchNumber optional integer|"
                                                         "customerName optional string|"
                                                         "accountNumber optional string|"
                                                         "voucherNumber optional integer|"
                                                         "phoneNumber optional string|"
                                                         "email optional string|"
                                                         "address optional string|"
                                                         "status integer|"
                                                         "transactionNumber optional integer|"
                                                         "reimbursementDate optional date-time",
                                                         R"({"id":0,"departmentId":0,"status":0})");
    }
    // compareRow takes no arguments and so relies on the row Qt Test has made current. It needs a
    // _data slot that has set up the columns through addColumns.
    void reimbursementFieldLists() { MessageTesting::compareRow(); }

    void shopOrderFieldLists_data()
    {
        MessageTesting::addColumns();
        // Lists and the nested discount card carry no "optional" mark, yet they are absent from
        // the expected JSON until something is assigned. The two order dates are not optional, so
        // they are written as 1899-12-30 at midnight instead of being left out. dtoVersion goes
        // the other way: it is marked optional but starts with the value 4, so it is written.
        // Raising that default means changing this row, freshShopOrder and dtoVersionOfAReply_data
        // together.
        MessageTesting::addRow<TapiShopOrderDto>(
            "TapiShopOrderDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "customerId integer|"
            "orderDate date-time|"
            "orderDateCompleted date-time|"
            "employeeId optional string|"
            "discountCardId optional string|"
            "discountEmployeeId optional string|"
            "statisticsEmployeeId optional string|"
            "requisition optional string|"
            "requisitionName optional string|"
            "requisitionId optional integer|"
            "postalCode optional string|"
            "phone optional string|"
            "status integer|"
            "reconcileId optional integer|"
            "shopOrderLineCollection list of IapiShopOrderLineDto|"
            "shopOrderPaymentCollection list of IapiShopOrderPaymentDto|"
            "shopOrderReturnCollection list of IapiShopOrderReturnDto|"
            "shopOrderReasonDtos list of IapiShopOrderReasonDto|"
            "shopOrderSignatureDtos list of IapiShopOrderSignatureDto|"
            "shopOrderConnectionDtos list of IapiShopOrderConnectionDto|"
            "orderTotalIncVat amount|"
            "orderTotalCurrencyIncVat amount|"
            "orderTotalExVat amount|"
            "receiptId optional string|"
            "orderTotalExDiscountIncVat amount|"
            "niuCustomerQrCode optional string|"
            "niuCouponCode optional string|"
            "isStocktaking boolean|"
            "productOrderId optional integer|"
            "barCode optional string|"
            "posDiscountCardDto IapiPosDiscountCardDto|"
            "simpleLogonUsed optional boolean|"
            "dtoVersion optional integer",
            R"({"id":0,"departmentId":0,"customerId":0,"orderDate":"1899-12-30T00:00:00.000","orderDateCompleted":"1899-12-30T00:00:00.000","status":0,"orderTotalIncVat":0,"orderTotalCurrencyIncVat":0,"orderTotalExVat":0,"orderTotalExDiscountIncVat":0,"isStocktaking":false,"dtoVersion":4})");
        // Key spelling matters here, as the names mix IncVat and InclVat: lineTotalInclVat and
        // lineTotalExDiscountIncVat belong to the same message. Making them uniform would change
        // the keys on the wire. upselling and viewItem are plain booleans and are written as
        // false, while deleted is optional and left out until set.
        MessageTesting::addRow<TapiShopOrderLineDto>(
            "TapiShopOrderLineDto",
            "id integer|"
            "customerId integer|"
            "posPointId optional string|"
            "orderId integer|"
            "itemId optional string|"
            "itemName optional string|"
            "orderCount quantity|"
            "priceIncVat amount|"
            "vat percent|"
            "discountPercent percent|"
            "costprice amount|"
            "deleted optional boolean|"
            "upselling boolean|"
            "status optional integer|"
            "lumoraOrderId optional integer|"
            "lumoraCustomerId optional integer|"
            "viewItem boolean|"
            "priceExVat amount|"
            "lineTotalDiscountExVat amount|"
            "lineTotalExVat amount|"
            "lineTotalInclVat amount|"
            "lineTotalDiscountInclVat amount|"
            "lineTotalExDiscountIncVat amount|"
            "currencyPriceIncVat amount|"
            "currencyPriceExVat amount|"
            "currencyLineTotalDiscountExVat amount|"
            "currencyLineTotalExVat amount|"
            "currencyLineTotalInclVat amount|"
            "currencyLineTotalDiscountInclVat amount|"
            "currencyLineTotalExDiscountIncVat amount|"
            "shopOrderLineReasonDtos list of IapiShopOrderLineReasonDto|"
            "shopOrderLineTextDtos list of IapiShopOrderLineTextDto|"
            "shopOrderLineCouponDtos list of IapiShopOrderLineCouponDto|"
            "uniqueId optional string",
            R"({"id":0,"customerId":0,"orderId":0,"orderCount":0,"priceIncVat":0,"vat":0,"discountPercent":0,"costprice":0,"upselling":false,"viewItem":false,"priceExVat":0,"lineTotalDiscountExVat":0,"lineTotalExVat":0,"lineTotalInclVat":0,"lineTotalDiscountInclVat":0,"lineTotalExDiscountIncVat":0,"currencyPriceIncVat":0,"currencyPriceExVat":0,"currencyLineTotalDiscountExVat":0,"currencyLineTotalExVat":0,"currencyLineTotalInclVat":0,"currencyLineTotalDiscountInclVat":0,"currencyLineTotalExDiscountIncVat":0})");
        // A text row has no id of its own in this list; it points to its line through orderLineId
        // together with departmentId and cashPointId.
        MessageTesting::addRow<TapiShopOrderLineTextDto>("TapiShopOrderLineTextDto",
                                                         "orderLineId integer|"
                                                         "departmentId integer|"
                                                         "cashPointId optional string|"
                                                         "name optional string",
                                                         R"({"orderLineId":0,"departmentId":0})");
        MessageTesting::addRow<TapiShopOrderLineReasonDto>(
            "TapiShopOrderLineReasonDto",
            "reasonId integer|"
            "orderLineId integer|"
            "departmentId integer|"
            "cashPointId optional string",
            R"({"reasonId":0,"orderLineId":0,"departmentId":0})");
        // activated is an integer and not a boolean, so its unset form is 0 and not false.
        // usedTimeStamp is optional and therefore missing from the JSON, unlike the order's own
        // dates, which are written with a default.
        MessageTesting::addRow<TapiShopOrderLineCouponDto>(
            "TapiShopOrderLineCouponDto",
            "couponId optional string|"
            "departmentId integer|"
            "cashPointId optional string|"
            "productItemSaleId integer|"
            "activated integer|"
            "initialCount integer|"
            "useCount integer|"
            "usedTimeStamp optional date-time|"
            "orderLineId integer",
            R"({"departmentId":0,"productItemSaleId":0,"activated":0,"initialCount":0,"useCount":0,"orderLineId":0})");
    }
    void shopOrderFieldLists() { MessageTesting::compareRow(); }

    void linkFieldLists_data()
    {
        MessageTesting::addColumns();
        // This type and the payment signature below differ in their first key alone, orderId
        // against paymentId. A change to the shared fields of one row probably has to be weighed
        // for the other as well.
        MessageTesting::addRow<TapiShopOrderSignatureDto>(
            "TapiShopOrderSignatureDto",
            "orderId integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "signatureId integer|"
            "signatureTypeId integer|"
            "shopSignature IapiShopSignatureDto",
            R"({"orderId":0,"departmentId":0,"signatureId":0,"signatureTypeId":0})");
        MessageTesting::addRow<TapiShopPaymentSignatureDto>(
            "TapiShopPaymentSignatureDto",
            "paymentId integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "signatureId integer|"
            "signatureTypeId integer|"
            "shopSignature IapiShopSignatureDto",
            R"({"paymentId":0,"departmentId":0,"signatureId":0,"signatureTypeId":0})");
        // The two sides of a return are typed differently: returnDepartmentId is a plain integer
        // and appears as 0, while originalDepartmentNumber is an optional string and is left out.
        MessageTesting::addRow<TapiShopOrderReturnDto>(
            "TapiShopOrderReturnDto",
            "id integer|"
            "returnOrderId integer|"
            "returnDepartmentId integer|"
            "returnCashPointId optional string|"
            "originalOrderId integer|"
            "originalDepartmentNumber optional string|"
            "originalCashPointId optional string",
            R"({"id":0,"returnOrderId":0,"returnDepartmentId":0,"originalOrderId":0})");
        MessageTesting::addRow<TapiShopOrderReasonDto>("TapiShopOrderReasonDto",
                                                       "id integer|"
                                                       "orderId integer|"
                                                       "departmentId integer|"
                                                       "cashPointId optional string",
                                                       R"({"id":0,"orderId":0,"departmentId":0})");
        // The keys here are internalCustomerId and posPointId, where the neighbouring link types
        // use departmentId and cashPointId, so a field list copied from those rows would not
        // match.
        MessageTesting::addRow<TapiShopOrderConnectionDto>(
            "TapiShopOrderConnectionDto",
            "posOrderId integer|"
            "internalCustomerId integer|"
            "posPointId optional string|"
            "lumoraOrderId integer|"
            "type optional string",
            R"({"posOrderId":0,"internalCustomerId":0,"lumoraOrderId":0})");
    }
    void linkFieldLists() { MessageTesting::compareRow(); }

    void paymentFieldLists_data()
    {
        MessageTesting::addColumns();
        // In "amount amount" the first word is the key and the second its type. exchangeRate is a
        // double and not an amount. The Vipps, Klarna and Swish children, the reimbursement and
        // both lists are all absent from a fresh payment, which leaves just the six plain fields.
        MessageTesting::addRow<TapiShopOrderPaymentDto>(
            "TapiShopOrderPaymentDto",
            "id integer|"
            "customerId integer|"
            "posPointId optional string|"
            "orderId integer|"
            "paymentOptionId integer|"
            "paymentOptionName optional string|"
            "basePaymentOptionId integer|"
            "amount amount|"
            "exchangeRate optional double|"
            "cardIssuerId optional integer|"
            "cardIssuerName optional string|"
            "bankTransactionRef optional string|"
            "info1 optional string|"
            "externalGiftcardOriginalAmount optional amount|"
            "externalGiftcardNumber optional string|"
            "bankInfoCollection list of IapiShopOrderPaymentBankInfoDto|"
            "vippsPayment IapiShopOrderVippsPaymentDto|"
            "klarnaPayment IapiShopOrderKlarnaPaymentDto|"
            "swishPayment IapiShopOrderSwishPaymentDto|"
            "shopPaymentSignatureDtos list of IapiShopPaymentSignatureDto|"
            "shopReimbursementDto IapiShopReimbursementDto",
            R"({"id":0,"customerId":0,"orderId":0,"paymentOptionId":0,"basePaymentOptionId":0,"amount":0})");
        // timestamp is declared as an optional string and not as a date-time, so its text is not
        // held to the date format used for fields such as orderDate.
        MessageTesting::addRow<TapiShopOrderPaymentBankInfoDto>(
            "TapiShopOrderPaymentBankInfoDto",
            "id integer|"
            "customerId integer|"
            "posPointId optional string|"
            "paymentId integer|"
            "orderId integer|"
            "cardIssuerId integer|"
            "cardData optional string|"
            "timestamp optional string|"
            "loyaltyInfo optional string|"
            "reconcileSessionId optional string|"
            "transactionId optional string|"
            "auth optional string",
            R"({"id":0,"customerId":0,"paymentId":0,"orderId":0,"cardIssuerId":0})");
        MessageTesting::addRow<TapiShopOrderVippsPaymentDto>("TapiShopOrderVippsPaymentDto",
                                                             "paymentId integer|"
                                                             "customerId integer|"
                                                             "posPointId optional string|"
                                                             "reference optional string|"
                                                             "orderNumber optional string",
                                                             R"({"paymentId":0,"customerId":0})");
        // Klarna carries a single klarnaOrderId where the Vipps and Swish messages carry the pair
        // reference and orderNumber, so the three rows are not interchangeable.
        MessageTesting::addRow<TapiShopOrderKlarnaPaymentDto>("TapiShopOrderKlarnaPaymentDto",
                                                              "paymentId integer|"
                                                              "customerId integer|"
                                                              "posPointId optional string|"
                                                              "klarnaOrderId optional string",
                                                              R"({"paymentId":0,"customerId":0})");
        MessageTesting::addRow<TapiShopOrderSwishPaymentDto>("TapiShopOrderSwishPaymentDto",
                                                             "paymentId integer|"
                                                             "customerId integer|"
                                                             "posPointId optional string|"
                                                             "reference optional string|"
                                                             "orderNumber optional string",
                                                             R"({"paymentId":0,"customerId":0})");
    }
    void paymentFieldLists() { MessageTesting::compareRow(); }

    void discountCardFieldLists_data()
    {
        MessageTesting::addColumns();
        // Several keys have irregular spelling that has to be kept letter for letter:
        // newsLetterStartDate has a capital L while newsletterEndDate has not, and the ra_Faarbarn
        // keys contain an underscore. active and onlyOnRetailPrice are integers, so they appear as
        // 0 and not false. discount is a plain percent and is written as 0, whereas
        // creditPercentage is optional and left out.
        MessageTesting::addRow<TapiPosDiscountCardDto>(
            "TapiPosDiscountCardDto",
            "id optional string|"
            "name optional string|"
            "validThrough optional date-time|"
            "discount percent|"
            "active integer|"
            "onlyOnRetailPrice integer|"
            "yearOfBirth optional integer|"
            "income optional integer|"
            "numberOfAdults optional integer|"
            "numberOfChildren optional integer|"
            "postCode optional string|"
            "countryCode optional string|"
            "customerId optional integer|"
            "loyaltyProgramSourceId optional integer|"
            "discountCardTypeId integer|"
            "address1 optional string|"
            "address2 optional string|"
            "email optional string|"
            "dateOfBirth optional date-time|"
            "mobile optional string|"
            "telephone optional string|"
            "ra_Faarbarn1 optional integer|"
            "ra_Faarbarn2 optional integer|"
            "ra_Faarbarn3 optional integer|"
            "ra_Faarbarn4 optional integer|"
            "newsLetterStartDate optional date-time|"
            "newsletterEndDate optional date-time|"
            "signupDate optional date-time|"
            "terminatedDate optional date-time|"
            "memberId optional string|"
            "sex optional boolean|"
            "useBackOfficeRules optional boolean|"
            "creditPercentage optional percent|"
            "updatedDate optional date-time|"
            "code optional string|"
            "signUpInternalCustomerId optional integer|"
            "updatedBy optional string|"
            "cardIssuedDate optional date-time",
            R"({"discount":0,"active":0,"onlyOnRetailPrice":0,"discountCardTypeId":0})");
    }
    void discountCardFieldLists() { MessageTesting::compareRow(); }

    void queryFieldLists_data()
    {
        MessageTesting::addColumns();
        // All six search fields are optional, so a fresh request is an empty object. An unset
        // criterion is thus missing from the request instead of being sent as 0 or an empty text.
        MessageTesting::addRow<TapiShopOrderQueryRequest>("TapiShopOrderQueryRequest",
                                                          "orderId optional integer|"
                                                          "departmentId optional integer|"
                                                          "cashPointId optional string|"
                                                          "customerId optional integer|"
                                                          "mobilePhone optional string|"
                                                          "barCode optional string",
                                                          R"({})");
        // Unlike the general query, orderId and departmentId are plain integers here, so both are
        // sent as 0 even when the caller has not set them.
        MessageTesting::addRow<TapiShopOrderQueryReturnRequest>("TapiShopOrderQueryReturnRequest",
                                                                "orderId integer|"
                                                                "departmentId integer|"
                                                                "cashPointId optional string",
                                                                R"({"orderId":0,"departmentId":0})");
        // The expected text is an empty object and not an empty array under shopOrders, because an
        // unassigned list is left out.
        MessageTesting::addRow<TapiShopOrderQueryResponse>("TapiShopOrderQueryResponse",
                                                           "shopOrders list of IapiShopOrderDto", R"({})");
    }
    void queryFieldLists() { MessageTesting::compareRow(); }

    // Checks the fresh order outside the table, against the same text as in its field-list row.
    // The comparison is byte for byte, so key order, the three millisecond digits and the lack of
    // spaces all count.
    void freshShopOrder()
    {
        QCOMPARE(
            MessageTesting::fresh<TapiShopOrderDto>(),
            QByteArray(R"({"id":0,"departmentId":0,"customerId":0,"orderDate":"1899-12-30T00:00:00.000",)"
                       R"("orderDateCompleted":"1899-12-30T00:00:00.000","status":0,"orderTotalIncVat":0,)"
                       R"("orderTotalCurrencyIncVat":0,"orderTotalExVat":0,"orderTotalExDiscountIncVat":0,)"
                       R"("isStocktaking":false,"dtoVersion":4})"));
    }

    // Covers how the default of 4 behaves when a reply is read. A missing key and an explicit null
    // both leave 4 in place, while a given number replaces it. The zero row shows that 0 counts as
    // a real value and does not fall back to the default.
    void dtoVersionOfAReply_data()
    {
        QTest::addColumn<QByteArray>("version"); // empty: no key
        QTest::addColumn<int>("expected");
        QTest::newRow("absent") << QByteArray() << 4;
        QTest::newRow("null") << QByteArray(R"(,"dtoVersion":null)") << 4;
        QTest::newRow("older") << QByteArray(R"(,"dtoVersion":3)") << 3;
        QTest::newRow("zero") << QByteArray(R"(,"dtoVersion":0)") << 0;
    }
    void dtoVersionOfAReply()
    {
        QFETCH(QByteArray, version);
        QFETCH(int, expected);
        // The fragment from the row starts with its own comma, so it can be placed straight after
        // the last date. For "older" the text ends in ,"dtoVersion":3} and for "absent" it simply
        // closes the object.
        const auto order = read<TapiShopOrderDto>(
            R"({"orderDate":"2024-03-01T12:00:00","orderDateCompleted":"2024-03-01T12:01:00")" + version +
            "}");
        // Comparing with a TNullable instead of a bare number also requires that the member holds
        // a value, so a cleared version would fail in the "null" row.
        QCOMPARE(order->DtoVersion, TNullable<int>(expected));
    }

    // Sets just some of a line's fields, then checks that the rest either show their default or
    // stay out. itemName, for example, is optional and unset, so no key appears between itemId and
    // orderCount.
    void lineAsTheUploadBuildsIt()
    {
        auto line = TapiShopOrderLineDto::Create();
        line->Id = 9001;
        line->CustomerId = 5012;
        line->PosPointId = QStringLiteral("3");
        line->OrderId = 70001;
        line->ItemId = QStringLiteral("1001");
        // The second argument is the number of decimals: -1500 with 3 gives -1.5. In the same way
        // 4990 with 2 gives 49.9 and 125 with 1 gives 12.5, and trailing zeros are dropped in the
        // JSON.
        line->OrderCount = Quantity::fromDecimal(-1500, 3);
        line->PriceIncVat = Money::fromDecimal(4990, 2);
        line->Vat = Percent::fromWhole(25);
        line->DiscountPercent = Percent::fromDecimal(125, 1);
        line->Costprice = Money::fromUnits(-1);
        // Assigning false gives the optional field a value, so "deleted":false is written. Without
        // this line the key would be missing.
        line->Deleted = false;
        QCOMPARE(
            written(line),
            QByteArray(
                R"({"id":9001,"customerId":5012,"posPointId":"3","orderId":70001,"itemId":"1001",)"
                R"("orderCount":-1.5,"priceIncVat":49.9,"vat":25,"discountPercent":12.5,"costprice":-1,)"
                R"("deleted":false,"upselling":false,"viewItem":false,"priceExVat":0,)"
                R"("lineTotalDiscountExVat":0,"lineTotalExVat":0,"lineTotalInclVat":0,)"
                R"("lineTotalDiscountInclVat":0,"lineTotalExDiscountIncVat":0,"currencyPriceIncVat":0,)"
                R"("currencyPriceExVat":0,"currencyLineTotalDiscountExVat":0,"currencyLineTotalExVat":0,)"
                R"("currencyLineTotalInclVat":0,"currencyLineTotalDiscountInclVat":0,)"
                R"("currencyLineTotalExDiscountIncVat":0})"));
        // An empty list is not the same as an unset one. After writing and reading, the texts are
        // still present with no elements, while the reasons, which were not assigned, have no list
        // at all. Code that reads these members has to test has_value before using the list.
        line->ShopOrderLineTextDtos = QList<IapiShopOrderLineTextDto>{};
        const auto back = read<TapiShopOrderLineDto>(written(line));
        QVERIFY(back->ShopOrderLineTextDtos.has_value() && back->ShopOrderLineTextDtos->isEmpty());
        QVERIFY(!back->ShopOrderLineReasonDtos.has_value());
        // The negative three-decimal quantity has to survive the round trip through the JSON
        // number -1.5 without change.
        QCOMPARE(back->OrderCount, Quantity::fromDecimal(-1500, 3));
    }

    // An unset optional date produces no key, not null and not the 1899 date that a fresh order
    // writes for its required dates.
    void couponWithoutUsedTime()
    {
        auto coupon = TapiShopOrderLineCouponDto::Create();
        coupon->CouponId = QStringLiteral("55");
        QCOMPARE(written(coupon),
                 QByteArray(R"({"couponId":"55","departmentId":0,"productItemSaleId":0,"activated":0,)"
                            R"("initialCount":0,"useCount":0,"orderLineId":0})"));
    }

    // Keys follow the order of the field list and not the order of assignment.
    void returnLinkWritesItsTextsInPlace()
    {
        auto link = TapiShopOrderReturnDto::Create();
        QCOMPARE(written(link),
                 QByteArray(R"({"id":0,"returnOrderId":0,"returnDepartmentId":0,"originalOrderId":0})"));
        // The original department is set first and the return cash point second, yet
        // returnCashPointId comes out ahead of originalOrderId and originalDepartmentNumber comes
        // last. Appending keys as they are assigned would fail the comparison below.
        link->OriginalDepartmentNumber = QStringLiteral("14");
        link->ReturnCashPointId = QStringLiteral("3");
        QCOMPARE(written(link), QByteArray(R"({"id":0,"returnOrderId":0,"returnDepartmentId":0,)"
                                           R"("returnCashPointId":"3","originalOrderId":0,)"
                                           R"("originalDepartmentNumber":"14"})"));
    }

    // The member is called Type_ with a trailing underscore while its key is plain "type", so the
    // mapping is checked in both directions.
    void connectionTypeUnderItsShortKey()
    {
        auto connection = TapiShopOrderConnectionDto::Create();
        QCOMPARE(written(connection),
                 QByteArray(R"({"posOrderId":0,"internalCustomerId":0,"lumoraOrderId":0})"));
        connection->Type_ = QStringLiteral("SALE");
        // Checking the end of the text is enough, since type is the last key in this message and
        // the integers before it were compared above.
        QVERIFY(written(connection).endsWith(R"("lumoraOrderId":0,"type":"SALE"})"));
        QCOMPARE(read<TapiShopOrderConnectionDto>(R"({"type":"X"})")->Type_,
                 TNullable<QString>(QStringLiteral("X")));
    }

    // Reads signature messages with most keys missing and follows the nested signature in its null
    // and filled forms.
    void signatureChildren()
    {
        const auto payment = read<TapiShopPaymentSignatureDto>(R"({"paymentId":7})");
        QCOMPARE(payment->PaymentId, 7);
        QVERIFY(!payment->CashPointId.HasValue());
        // A JSON null for a nested message gives an empty reference and not a default-built child,
        // so callers must test ShopSignature before going through it.
        QVERIFY(!read<TapiShopOrderSignatureDto>(R"({"shopSignature":null})")->ShopSignature);
        const auto order =
            read<TapiShopOrderSignatureDto>(R"({"signatureTypeId":5,"shopSignature":{"signatureId":2}})");
        QCOMPARE(order->ShopSignature->SignatureId, 2);
        // The message keeps the signature type as a plain integer, and the caller converts it.
        // Here 5 has to convert to sitCustomerSignedPackingList, so renumbering that enumerator
        // would change the meaning of values already sent.
        QCOMPARE(TSignatureType(order->SignatureTypeId), TSignatureType::sitCustomerSignedPackingList);
    }

    // Writes a payment with no children, checks two child messages separately, then attaches them
    // and reads the whole back. The byte comparisons come before the attachment, so they cover the
    // payment and its children one at a time.
    void paymentAsTheUploadBuildsIt()
    {
        auto payment = TapiShopOrderPaymentDto::Create();
        payment->Id = 300;
        payment->CustomerId = 5012;
        payment->PosPointId = QStringLiteral("3");
        payment->OrderId = 70001;
        payment->PaymentOptionId = 22;
        // -12550 with two decimals is -125.50, which is written as -125.5; the sign stays on the
        // number.
        payment->Amount = Money::fromDecimal(-12550, 2);
        QCOMPARE(written(payment),
                 QByteArray(R"({"id":300,"customerId":5012,"posPointId":"3","orderId":70001,)"
                            R"("paymentOptionId":22,"basePaymentOptionId":0,"amount":-125.5})"));
        // The child carries its own paymentId, set by hand to match the payment's Id. Its
        // customerId is not set and therefore stays 0 in the expected text, although the payment
        // has 5012.
        auto vipps = TapiShopOrderVippsPaymentDto::Create();
        vipps->PaymentId = 300;
        vipps->Reference = QStringLiteral("ref-1");
        vipps->OrderNumber = QStringLiteral("ord-1");
        QCOMPARE(written(vipps),
                 QByteArray(R"({"paymentId":300,"customerId":0,"reference":"ref-1","orderNumber":"ord-1"})"));
        auto bank = TapiShopOrderPaymentBankInfoDto::Create();
        QCOMPARE(written(bank),
                 QByteArray(R"({"id":0,"customerId":0,"paymentId":0,"orderId":0,"cardIssuerId":0})"));
        payment->VippsPayment = vipps;
        // The default-built bank entry still counts as an element, so the list read back has size
        // 1.
        payment->BankInfoCollection = QList<IapiShopOrderPaymentBankInfoDto>{bank};
        // The round trip has to bring back the nested message and the list, and also keep what was
        // not set as unset: no signature list and no exchange rate.
        const auto back = read<TapiShopOrderPaymentDto>(written(payment));
        QCOMPARE(back->VippsPayment->Reference, TNullable<QString>(QStringLiteral("ref-1")));
        QCOMPARE(back->BankInfoCollection->size(), 1);
        QVERIFY(!back->ShopPaymentSignatureDtos.has_value());
        QVERIFY(!back->ExchangeRate.HasValue());
        // An explicit null for a payment child reads the same as no child, which lets callers tell
        // the payment kind by testing these members.
        QVERIFY(!read<TapiShopOrderPaymentDto>(R"({"klarnaPayment":null})")->KlarnaPayment);
    }

    // Covers the text values that are easiest to get wrong: non-ASCII letters, an empty text in an
    // optional field, and a line break inside an address.
    void reimbursementAsTheUploadBuildsIt()
    {
        auto payout = TapiShopReimbursementDto::Create();
        payout->Id = 300;
        payout->DepartmentId = 5012;
        payout->CashPointId = QStringLiteral("3");
        payout->CustomerName = QStringLiteral("Åse Nilsen");
        // Even a null QString counts as an assigned value, so accountNumber is written as "" and
        // not left out. To omit the key the member has to remain untouched.
        payout->AccountNumber = QString();
        QCOMPARE(written(payout),
                 QByteArray(R"({"id":300,"departmentId":5012,"cashPointId":"3",)"
                            R"("customerName":"\u00c5se Nilsen","accountNumber":"","status":0})"));
        // In this ordinary literal \r is a real carriage return. In the raw string used for the
        // check it is a backslash and an r, the JSON escape. Reading has to turn the escape back
        // into the single character.
        payout->Address = QStringLiteral("Storgata 1\rLeil. 2");
        const QByteArray text = written(payout);
        QVERIFY(text.contains(R"("address":"Storgata 1\rLeil. 2")"));
        QCOMPARE(read<TapiShopReimbursementDto>(text)->Address, payout->Address);
    }

    // The card is compared twice, first with the optional date and flag unset and then with both
    // set, so the differences show where the added keys belong.
    void discountCardAsTheUploadBuildsIt()
    {
        auto card = TapiPosDiscountCardDto::Create();
        card->Id = QStringLiteral("RK-9");
        card->Name = QStringLiteral("Ansatt");
        card->Discount = Percent::fromWhole(15);
        card->Active = 1;
        QCOMPARE(written(card), QByteArray(R"({"id":"RK-9","name":"Ansatt","discount":15,"active":1,)"
                                           R"("onlyOnRetailPrice":0,"discountCardTypeId":0})"));
        // validThrough was assigned last but lands between name and discount, its place in the
        // field list. The date-time has no zone given, so it is local time, and the text carries
        // milliseconds but no offset.
        card->ValidThrough = QDateTime(QDate(2025, 12, 31), QTime(0, 0));
        card->UseBackOfficeRules = false;
        QCOMPARE(written(card),
                 QByteArray(R"({"id":"RK-9","name":"Ansatt","validThrough":"2025-12-31T00:00:00.000",)"
                            R"("discount":15,"active":1,"onlyOnRetailPrice":0,"discountCardTypeId":0,)"
                            R"("useBackOfficeRules":false})"));
    }

    // Key matching is case-sensitive. The first literal spells newsletterStartDate with a small l,
    // which is not the key of the start date, so that member stays empty, whereas
    // newsletterEndDate is spelled as declared and is read. The last check repeats the start date
    // with the capital L and finds it. The date-only texts are accepted for these date-time
    // fields.
    void discountCardNewsletterKeys()
    {
        const auto card = read<TapiPosDiscountCardDto>(
            R"({"sex":null,"newsletterStartDate":"2024-01-01","newsletterEndDate":"2024-02-01"})");
        QVERIFY(!card->Sex.HasValue());
        QVERIFY(!card->NewsLetterStartDate.HasValue());
        QVERIFY(card->NewsletterEndDate.HasValue());
        QVERIFY(read<TapiPosDiscountCardDto>(R"({"newsLetterStartDate":"2024-01-01"})")
                    ->NewsLetterStartDate.HasValue());
    }

    // Contrasts the two requests: the general query grows from an empty object by the criteria
    // that are set, while the return query starts with both of its ids at 0.
    void queryRequests()
    {
        auto query = TapiShopOrderQueryRequest::Create();
        QCOMPARE(written(query), QByteArray("{}"));
        query->MobilePhone = QStringLiteral("90000000");
        QCOMPARE(written(query), QByteArray(R"({"mobilePhone":"90000000"})"));
        auto returns = TapiShopOrderQueryReturnRequest::Create();
        QCOMPARE(written(returns), QByteArray(R"({"orderId":0,"departmentId":0})"));
        returns->CashPointId = QStringLiteral("3");
        QCOMPARE(written(returns), QByteArray(R"({"orderId":0,"departmentId":0,"cashPointId":"3"})"));
    }

    void queryReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("found"); // -1: no list
        const QByteArray order =
            R"({"id":70001,"orderDate":"2024-03-01T12:00:00","orderDateCompleted":"2024-03-01T12:00:00"})";
        // A missing key and an explicit null both mean there is no list, shown as -1, which an
        // empty array, shown as 0, must not be confused with.
        QTest::newRow("absent") << QByteArray("{}") << -1;
        QTest::newRow("null") << QByteArray(R"({"shopOrders":null})") << -1;
        QTest::newRow("empty") << QByteArray(R"({"shopOrders":[]})") << 0;
        // The array has three elements, null, one order and null. The expected 1 shows that nulls
        // are dropped while reading, so code looping over the list meets no empty entries from
        // them.
        QTest::newRow("null elements skipped")
            << QByteArray(R"({"shopOrders":[null,)" + order + ",null]}") << 1;
    }
    void queryReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, found);
        const auto response = read<TapiShopOrderQueryResponse>(reply);
        // Testing the optional first avoids reaching into a list that is not there. The cast keeps
        // the compared value an int, the type of the "found" column, since QCOMPARE wants both
        // sides to have the same type.
        QCOMPARE(response->ShopOrders ? int(response->ShopOrders->size()) : -1, found);
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the moc output included below has to follow
// it. It supplies the meta-object through which Qt Test finds the private slots.
LUMORA_GUILESS_TEST_MAIN(TestShopOrderMessages)
#include "tst_shopordermessages.moc"
