/*
 * Fixes the JSON shape of the backoffice product messages and a few rules of the functions built
 * on them. The field slots are data driven: a _data slot adds rows of class name and compact field
 * list, and its partner slot passes them to checkMessageFields with one shared registry. A message
 * therefore needs both a registry entry and a row. The other slots parse literal JSON, or build a
 * request and write it, and compare the outcome with exact values.
 */
#include "backoffice/model/CustomerPriceMessages.h"
#include "backoffice/model/ProductItemMessages.h"
#include "backoffice/model/ProductItemOfferMessages.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// The function-local static is built on the first call and then shared by the three field slots,
// so the returned reference stays valid for the whole run.
const MessageFieldCheckRegistry& productMessageRegistry()
{
    static const MessageFieldCheckRegistry registry{
        FIELD_CHECK_ENTRY(TapiProductItemStockRequestDto),
        FIELD_CHECK_ENTRY(TapiProductItemRequestDto),
        FIELD_CHECK_ENTRY(TapiProductItemDto),
        FIELD_CHECK_ENTRY(TapiProductItemResponseDto),
        FIELD_CHECK_ENTRY(TapiProductItemDeleteCandidateDto),
        FIELD_CHECK_ENTRY(TapiProductItemDeleteCandidatesResponseDto),
        FIELD_CHECK_ENTRY(TapiProductItemDeleteStatusDto),
        FIELD_CHECK_ENTRY(TapiProductItemDeleteStatusResponseDto),
        FIELD_CHECK_ENTRY(TapiProductItemCustomerPriceRequestLine),
        FIELD_CHECK_ENTRY(TapiProductItemCustomerPriceRequest),
        FIELD_CHECK_ENTRY(TapiProductItemCustomerPriceResponseLine),
        FIELD_CHECK_ENTRY(TapiProductItemCustomerPriceResponse),
        FIELD_CHECK_ENTRY(TapiProductItemOfferLineDto),
        FIELD_CHECK_ENTRY(TapiProductItemOfferInternalCustomerDto),
        FIELD_CHECK_ENTRY(TapiProductItemOfferDto),
        FIELD_CHECK_ENTRY(TapiProductItemOfferQueryResponse),
        FIELD_CHECK_ENTRY(TapiProductItemOfferQueryExternalResponse),
        FIELD_CHECK_ENTRY(TapiProductItemOfferImportExternalResponse),
    };
    return registry;
}

// The class name serves twice, as the row's tag and as its first column, so a failure names the
// message concerned. Both columns must already exist, in the order className, fields, because
// values are streamed by position.
void addProductFieldRow(const char* className, const char* fields)
{
    QTest::newRow(className) << QString::fromLatin1(className) << QString::fromLatin1(fields);
}

// Exceptions from parsing or reading pass straight through to the caller, which the bad VAT rate
// test relies on.
IapiProductItemCustomerPriceResponse customerPrices(const QByteArray& json)
{
    return TapiProductItemCustomerPriceResponse::Deserialize(ApiJsonParser::parse(json));
}

} // namespace

// The product-item, customer-price and offer messages: their field lists and the rules callers share.
class TestProductMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A field is written as its JSON name, a colon and a type code, with the class after a second
    // colon for lists and nested messages. A question mark marks a field that may be without a
    // value. Adding a field to a message means extending its row here.
    void productItemFields_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fields");
        addProductFieldRow("TapiProductItemStockRequestDto",
                           "getInternetStock:b,getExternalIncomingInOrderCount:b,aggregateOrderCount:b,"
                           "subtractLiveSales:b");
        // The string pieces are joined before use, so the comma at the end of a piece matters:
        // without it the last field of one piece and the first of the next would fuse into one.
        addProductFieldRow(
            "TapiProductItemRequestDto",
            "productItemIds:ls,language:s?,"
            "productItemStockRequest:c:TapiProductItemStockRequestDto,validSeasonDateRegular:d?,"
            "validSeasonDateInternet:d?,validProductItemCategoryDateRegular:d?,"
            "validProductItemCategoryDateInternet:d?");
        // dtoVersion is optional and still has a default, given after the equals sign.
        addProductFieldRow("TapiProductItemDto", "id:s?,name:s?,availableInternetStock:n?,"
                                                 "externalIncomingInOrderCount:n?,dtoVersion:i?=0");
        addProductFieldRow("TapiProductItemResponseDto",
                           "success:b,errorMessage:s?,productItems:l:TapiProductItemDto");
        addProductFieldRow("TapiProductItemDeleteCandidateDto",
                           "productItemId:s?,userId:s?,insertedDate:d,deletedDate:d?,priority:i?,message:s?");
        addProductFieldRow("TapiProductItemDeleteCandidatesResponseDto",
                           "productItemDeleteCandidates:l:TapiProductItemDeleteCandidateDto");
        addProductFieldRow("TapiProductItemDeleteStatusDto",
                           "productItemId:s?,message:s?,failedValidation:b");
        addProductFieldRow("TapiProductItemDeleteStatusResponseDto",
                           "productItemDeleteStatuses:l:TapiProductItemDeleteStatusDto");
    }
    // Qt runs this slot once per row. The variable names must equal the column names, since QFETCH
    // looks the values up by them.
    void productItemFields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(productMessageRegistry(), className, fields);
    }

    void productItemReplies()
    {
        // The reply holds two entries, but the null one is dropped while reading, so one item
        // remains and callers need not test list elements for null.
        const auto reply = TapiProductItemResponseDto::Deserialize(
            ApiJsonParser::parse(R"({"success":true,"productItems":[null,{"id":"1001"}]})"));
        QVERIFY(reply->Success);
        QCOMPARE(reply->ProductItems->size(), 1);
        // Item 1001 came without availableInternetStock, and the helper turns that into a default
        // Quantity instead of an optional value.
        QCOMPARE(ProductItemAvailableStock(reply->ProductItems->first()), Quantity());
        // A list absent from the reply stays null and does not become an empty list, so callers
        // must test it before dereferencing.
        QVERIFY(!TapiProductItemResponseDto::Deserialize(ApiJsonParser::parse(R"({"success":true})"))
                     ->ProductItems);
        // Text in a number field throws out of the whole reply. Unlike a null entry, a malformed
        // item is not skipped.
        QVERIFY_THROWS_EXCEPTION(Exception, TapiProductItemResponseDto::Deserialize(ApiJsonParser::parse(
                                                R"({"productItems":[{"availableInternetStock":"many"}]})")));
    }

    void customerPriceFields_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fields");
        addProductFieldRow("TapiProductItemCustomerPriceRequestLine", "productItemId:s?");
        addProductFieldRow(
            "TapiProductItemCustomerPriceRequest",
            "departmentCustomerId:i,customerId:i,lines:l:TapiProductItemCustomerPriceRequestLine");
        // vatRate has no question mark while both prices do: a line may lack a price, but a null
        // rate is an error, as customerPriceReplyFailsOnABadVatRate shows.
        addProductFieldRow("TapiProductItemCustomerPriceResponseLine",
                           "productItemId:s?,priceIncVat:n?,vatRate:n,priceExVat:n?");
        addProductFieldRow("TapiProductItemCustomerPriceResponse",
                           "lines:l:TapiProductItemCustomerPriceResponseLine");
    }
    void customerPriceFields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(productMessageRegistry(), className, fields);
    }

    void customerPriceRequestHasALinePerProduct()
    {
        // The customer id of 0 must still appear in the JSON, since required integers are written
        // even when zero. The lines keep the order of the product ids passed in.
        const auto request =
            CustomerPriceRequestFor(5012, 0, {QStringLiteral("1001"), QStringLiteral("2002")});
        QCOMPARE(ApiJsonWriter::write(*request->Serialize()),
                 QByteArray(R"({"departmentCustomerId":5012,"customerId":0,)"
                            R"("lines":[{"productItemId":"1001"},{"productItemId":"2002"}]})"));
        // With no products there is nothing to ask for, and the result is null. Callers must check
        // it before serializing.
        QVERIFY(!CustomerPriceRequestFor(5012, 7, {}));
    }

    void customerPriceLineForASaleLine_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("productItemId");
        QTest::addColumn<QString>("price"); // empty: no line prices the sale line
        // Both lines match product 1001 and both have a price, so position decides: 80 stands
        // before 90.
        QTest::newRow("first of two wins")
            << QByteArray(R"({"lines":[{"productItemId":"1001","priceIncVat":80,)"
                          R"("vatRate":25},{"productItemId":"1001","priceIncVat":90,)"
                          R"("vatRate":25}]})")
            << "1001"
            << "80";
        // The ids differ as raw text and match once both sides are trimmed. In the raw literal, \t
        // is a JSON escape that the parser turns into a tab; in the sale line's id, \r\n are C++
        // escapes.
        QTest::newRow("blanks and control characters around")
            << QByteArray(R"({"lines":[{"productItemId":" 1001\t","priceIncVat":80,"vatRate":25}]})")
            << "1001\r\n"
            << "80";
        // A matching id is not enough. The first line has no price, so the search goes on to the
        // second and finds 70.5.
        QTest::newRow("a line without a price is passed over")
            << QByteArray(R"({"lines":[{"productItemId":"1001","vatRate":25},)"
                          R"({"productItemId":"1001","priceIncVat":70.5,"vatRate":15}]})")
            << "1001"
            << "70.5";
        // A match without a price counts as no match, so the caller gets null and not a line whose
        // price is missing.
        QTest::newRow("only a line without a price")
            << QByteArray(R"({"lines":[{"productItemId":"1001","vatRate":25}]})") << "1001"
            << "";
        QTest::newRow("another product")
            << QByteArray(R"({"lines":[{"productItemId":"1002","priceIncVat":1,"vatRate":25}]})") << "1001"
            << "";
        // An empty object leaves the list of lines null, and the lookup has to cope with that as
        // well.
        QTest::newRow("no lines") << QByteArray("{}") << "1001"
                                  << "";
    }
    void customerPriceLineForASaleLine()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, productItemId);
        QFETCH(QString, price);
        const auto line = FindCustomerPriceLine(customerPrices(reply), productItemId);
        // A found line has a price, so Value() may be read without a check. The comparison is on
        // text, so 70.5 must print without extra zeros, and the null QString for a missing line
        // equals the empty column value.
        QCOMPARE(line ? line->PriceIncVat.Value().toPlainString() : QString(), price);
    }

    void customerPriceReplyFailsOnABadVatRate()
    {
        // A missing rate and a null rate differ: the first leaves the default Percent, the second
        // throws.
        QCOMPARE(customerPrices(R"({"lines":[{"productItemId":"1"}]})")->Lines->first()->VatRate, Percent());
        QVERIFY_THROWS_EXCEPTION(Exception, customerPrices(R"({"lines":[{"vatRate":null}]})"));
        // Being optional lets priceIncVat be absent but does not excuse text in its place.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 customerPrices(R"({"lines":[{"vatRate":25,"priceIncVat":"x"}]})"));
    }

    void offerFields_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fields");
        addProductFieldRow("TapiProductItemOfferLineDto",
                           "productItemOfferId:i,productItemId:s?,price:n,insertDate:d?,insertUserId:s?,"
                           "updateDate:d?,updateUserId:s?,isPoster1:b,isPoster2:b,costPrice:n?,"
                           "purchaseQuantitySuggestion:n?,distributionMaxFactor:n?,ordinaryPrice:n?,"
                           "mainProductItemGroup:s?,plannedProductItemOfferCategoryId:i?,"
                           "finalProductItemOfferCategoryId:i?,estimatedSaleQuantity:i?,quantity:i?,"
                           "distributionMinQuantity:i?,purchaseOrderId:i?,pageInCatalog:i?,"
                           "distributionRuleFactor:n?,introductoryOffer:i?,currencyPrice:n?,"
                           "fixedDiscountPercentage:n?,isDynamic:b?");
        addProductFieldRow("TapiProductItemOfferInternalCustomerDto",
                           "internalCustomerId:i,productItemOfferId:i");
        addProductFieldRow(
            "TapiProductItemOfferDto",
            "id:i,priceCateoryId:i,startDate:d?,endDate:d?,insertDate:d?,insertUserId:s?,"
            "updateDate:d?,updateUserId:s?,info:s?,permanent:b,distributionAdjustStartDate:d?,"
            "distributionAdjustEndDate:d?,updateProductItemExpired:i?,updateProductItemOnLists:i?,"
            "updateProductItemCampaign:i?,updateProductItemType:i?,period:s?,"
            "productItemOfferStatusId:i,statisticsUpdateDate:d?,totalRevenue:n?,name:s?,"
            "productItemOfferType:i,revenueRequirement:i?,pageCount:i?,useCampaignCode:b,"
            "calculationAlgorithm:i?,updatePriceOnPriceChange:b?,fixedDiscountPercentage:n?,"
            "includeAllDepartments:b?,dynamicFilter:s?,fixedPrice:n?,competitorAnalysisSourceId:i?,"
            "priceBelowLowestCompetitor:n?,priceAboveLowestCompetitor:n?,minimumMargin:n?,"
            "competitorAnalysisActive:b?,rounding:i?,externalLoyaltyProgram:b?,"
            "productItemOfferGroupId:i?,lines:l:TapiProductItemOfferLineDto,"
            "internalCustomers:l:TapiProductItemOfferInternalCustomerDto");
        // The two query replies have identical field lists but are separate classes, so each needs
        // its own row; a change to one does not show up in the other.
        addProductFieldRow("TapiProductItemOfferQueryResponse",
                           "productItemOffers:l:TapiProductItemOfferDto,errorMessage:s?");
        addProductFieldRow("TapiProductItemOfferQueryExternalResponse",
                           "productItemOffers:l:TapiProductItemOfferDto,errorMessage:s?");
        addProductFieldRow("TapiProductItemOfferImportExternalResponse",
                           "productItemOfferId:i,errorMessage:s?");
    }
    void offerFields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(productMessageRegistry(), className, fields);
    }
};

// The test class is declared in a .cpp file, so moc's output for it must be included here, after
// the class. Without that include the Q_OBJECT members have no definitions and linking fails.
LUMORA_GUILESS_TEST_MAIN(TestProductMessages)
#include "tst_productmessages.moc"
