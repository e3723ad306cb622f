/*
 * Checks the JSON form of three back-office record messages: the names, order, types and defaults
 * of their keys, and what a record holds and writes in chosen cases. Qt Test runs the private
 * slots as tests; a slot whose name ends in _data fills a table, and its namesake runs once for
 * each row. The field tables set the list MessageTesting takes from a message type against one
 * written out by hand. The later tests read small JSON objects, look at single members and write
 * the record back. The tests share no state, so each can be run alone.
 */
#include "backoffice/model/ProductItemRecordMessageProperties.h"
#include "backoffice/model/ProductOrderLineRecordMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>

// The back office's full records of product items, their aliases and product-order lines, which the till
// carries unread.
class TestProductRecordMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One string stands for one key: its name, then its type, with "optional" in front or a
    // default after the equals sign. The lists are compared in order, so a key that is added,
    // renamed, moved or given another type or default has to be changed here too.
    void productItemRecordFields_data()
    {
        // QFETCH finds a column by this name and type, so both must match the calls in the test
        // itself, and the columns have to exist before the first row is added.
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        // 29 of these entries carry a default and are not optional. Together with a set id they
        // make the 30 keys counted in aProductItemWithOnlyItsIdWritesTheRequiredKeys, so a further
        // entry with a default moves that number as well.
        QTest::newRow("TapiProductItemCrud")
            << MessageTesting::fieldList<TapiProductItemCrud>()
            << QStringList{"id: optional string",
                           "paymentOptionId: optional string",
                           "supplierId: integer = 0",
                           "shippingOptionId: optional string",
                           "currencyId: optional string",
                           "productItemGroupId: optional string",
                           "productId: optional string",
                           "countryId: optional string",
                           "replaceId: optional string",
                           "alternativeEAN: optional string",
                           "name: optional string",
                           "info1: optional string",
                           "info2: optional string",
                           "expired: boolean = false",
                           "unitName: optional string",
                           "printPriceTag: boolean = false",
                           "catalogPageNumber: optional integer",
                           "minStock: integer = 0",
                           "maxStock: integer = 0",
                           "maxStockMainWarehouse: integer = 0",
                           "minStockMainWarehouse: integer = 0",
                           "purchaseOrderPrice: amount = 0",
                           "lastGoodsReceivalDate: optional date-time",
                           "lastSaleDate: optional date-time",
                           "customsDutyPercentage: percent = 0",
                           "costPrice: amount = 0",
                           "sendToPOS: boolean = false",
                           "includeInLists: boolean = false",
                           "processingSupplier: optional string",
                           "processingPrice: amount = 0",
                           "insertUserId: optional string",
                           "insertDate: optional date-time",
                           "updateUserId: optional string",
                           "updateDate: optional date-time",
                           "firstGoodsReceivalDate: optional date-time",
                           "promptForSerialNumber: boolean = false",
                           "externalWarehouse: boolean = false",
                           "distributionPackQuantity: double = 0",
                           "weightInGrams: double = 0",
                           "displayOnInternet: integer = 0",
                           "campaign: integer = 0",
                           "miscCost: amount = 0",
                           "m3PerUnit: double = 0",
                           "collectionName: optional string",
                           "type: integer = 0",
                           "customsTariffCode: optional string",
                           "fixedContributionMarginRatio: optional double",
                           "customsTariffCode2: optional string",
                           "quotaCost: amount = 0",
                           "costPriceFactor: double = 0",
                           "productItemFeeId: optional integer",
                           "productItemCategoryId: optional integer",
                           "priceGroupId: optional integer",
                           "takeAway: integer = 0",
                           "leadTime: optional integer",
                           "manufacturerId: optional integer",
                           "info3: optional string",
                           "initialDistributionQuantity: optional integer",
                           "minPurchasingQty: optional double",
                           "expiring: optional boolean",
                           "distributionStartDate: optional date-time",
                           "firstDistributionDate: optional date-time",
                           "lastDistributionDate: optional date-time",
                           "productItemTrademarkId: optional integer",
                           "maxDiscountPercentage: optional integer",
                           "sortingValue: optional integer",
                           "batchNumber: optional integer",
                           "unitQuantity: optional double",
                           "cartonQuantity: double = 0",
                           "salesPriceMarkup: optional double",
                           "displayAsOnSaleFromDate: optional date-time",
                           "poster: optional string",
                           "salesText: optional string",
                           "maintenanceText: optional string",
                           "mainInternetCategoryId: optional integer",
                           "deleted: optional boolean",
                           "internetTitle: optional string",
                           "internetDescription: optional string",
                           "internetURL: optional string",
                           "sellOnInternet: optional boolean",
                           "infoToSupplier: optional string",
                           "weightedCostPrice: optional amount",
                           "seasonId: optional integer",
                           "styleId: optional integer",
                           "internetDistributionFromDate: optional date-time",
                           "lastApprovedSentDate: optional date-time",
                           "priceRoleId: optional integer",
                           "previousGoodsReceivalCurrencyRate: optional double",
                           "autostore: boolean = false",
                           "withoutStock: boolean = false",
                           "hasExpiryDate: optional boolean",
                           "roundingQuantity: optional integer",
                           "originalSizeIdPart: optional string",
                           "originalColorIdPart: optional string",
                           "contentDeclaration: optional string",
                           "calculatedStock: optional boolean",
                           "overrideCalculatedCostPrice: optional boolean",
                           "isStackable: boolean = false"};
        // All five keys are optional, which is why a fresh alias writes an empty object in
        // anAliasWritesOnlyWhatItHolds.
        QTest::newRow("TapiProductItemAliasCrud")
            << MessageTesting::fieldList<TapiProductItemAliasCrud>()
            << QStringList{"productItemId: optional string", "id: optional string",
                           "aliasType: optional string", "updateUserId: optional string",
                           "updateDate: optional date-time"};
    }
    // Runs once per row. A failing row ends that run only, so the alias row is still compared when
    // the product item row differs.
    void productItemRecordFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        // For two string lists QCOMPARE names the first index at which they differ, which points
        // straight at the key that moved or changed.
        QCOMPARE(actual, expected);
    }

    // Has the same two columns as the product item table. The row stands in a table of its own, so
    // the order line's list can be run and can fail apart from the other two records.
    void productOrderLineRecordFields_data()
    {
        QTest::addColumn<QStringList>("actual");
        QTest::addColumn<QStringList>("expected");
        // Twelve entries carry a default: id, productOrderId, the ordered, delivered and confirmed
        // quantities, priceExVat, discountPercentage, costPrice, calculateVat, print, vatRate and
        // frakt. anOrderLineRecordLoadsFromAnEmptyObject counts on that number. The spelling and
        // case of keys such as samle_Ol_ID belong to the message and must stay as they are.
        QTest::newRow("TapiProductOrderLineCrud")
            << MessageTesting::fieldList<TapiProductOrderLineCrud>()
            << QStringList{"id: integer = 0",
                           "productOrderId: integer = 0",
                           "productItemId: optional string",
                           "parentOrderLineId: optional integer",
                           "name: optional string",
                           "orderedQuantity: double = 0",
                           "deliveredQuantity: double = 0",
                           "priceExVat: amount = 0",
                           "discountPercentage: percent = 0",
                           "costPrice: amount = 0",
                           "orderLineStatusId: optional integer",
                           "calculateVat: boolean = false",
                           "insertDate: optional date-time",
                           "insertUserId: optional string",
                           "updateDate: optional date-time",
                           "updateUserId: optional string",
                           "print: boolean = false",
                           "vatRate: percent = 0",
                           "pickedByUser: optional string",
                           "miljoavgift: optional amount",
                           "pickedDate: optional date-time",
                           "mergeReferenceProductOrderId: optional integer",
                           "dpakQuantity: optional double",
                           "enhet: optional string",
                           "currencyPriceExVat: optional amount",
                           "data: optional string",
                           "samle_Ol_ID: optional integer",
                           "requestedDeliveryDate: optional date-time",
                           "pickedQuantity: optional double",
                           "frakt: boolean = false",
                           "externalId: optional string",
                           "confirmedQuantity: double = 0",
                           "accountingEntityCostPrice: optional amount",
                           "accountingEntityShippingCost: optional amount",
                           "accountingEntityCustomsCost: optional amount",
                           "salesAccount: optional string",
                           "accountingEntityCostpriceTPMarkup: optional double",
                           "externalCostprice: optional amount",
                           "externalCostPriceCurrencyId: optional string",
                           "receivedQuantity: optional double"};
    }
    void productOrderLineRecordFields()
    {
        QFETCH(QStringList, actual);
        QFETCH(QStringList, expected);
        QCOMPARE(actual, expected);
    }

    // Shows the two kinds of key side by side: one with a default is written even when the reply
    // never named it, while an optional one without a value is left out.
    void aProductItemWithOnlyItsIdWritesTheRequiredKeys()
    {
        // The null is deliberate: for an optional boolean it has to read as no value, which is
        // something other than false.
        const auto item = MessageTesting::read<TapiProductItemCrud>(R"({"id": "1001", "expiring": null})");
        QVERIFY(!item->Expiring.HasValue());
        const ApiJsonObjectPtr written = item->Serialize();
        // 29 keys with a default plus the id that was read give 30. The null "expiring" adds
        // nothing to the count.
        QCOMPARE(written->size(), 30);
        // The members keep the order of the field list, where id comes first.
        QCOMPARE(written->members().at(0).first, QStringLiteral("id"));
        // "expired" was not in the JSON read above, so this false is the default from the field
        // list.
        QCOMPARE(written->find(QStringLiteral("expired"))->text(), QStringLiteral("false"));
        // An optional key that came in as null is dropped on writing, not sent back as null.
        // "deleted", which never came in, is treated the same way.
        QVERIFY(!written->find(QStringLiteral("expiring")));
        QVERIFY(!written->find(QStringLiteral("deleted")));
    }

    // Guards the number format: an optional integer must come back out as 30, not as 30.0 or as a
    // string.
    void wholePercentagesAndCountsStayIntegers()
    {
        const auto item = MessageTesting::read<TapiProductItemCrud>(
            R"({"maxDiscountPercentage": 30, "roundingQuantity": 6})");
        QCOMPARE(item->MaxDiscountPercentage, TNullable<int>(30));
        // The comma is part of the check. Without it 300 or 30.5 would match too. One does follow,
        // because keys with a default, such as cartonQuantity, come later in the record.
        QVERIFY(MessageTesting::written(*item).contains(R"("maxDiscountPercentage":30,)"));
        // Here the comma comes from isStackable, the last key of the record, which has a default
        // and is therefore written.
        QVERIFY(MessageTesting::written(*item).contains(R"("roundingQuantity":6,)"));
    }

    // The alias has no key with a default, so its text consists of the values it was given and
    // nothing else.
    void anAliasWritesOnlyWhatItHolds()
    {
        const auto alias = MessageTesting::read<TapiProductItemAliasCrud>(
            R"({"productItemId": "1001", "aliasType": "EAN"})");
        // The whole text is compared, so the order counts too: productItemId, then aliasType, with
        // the unset id between them skipped.
        QCOMPARE(MessageTesting::written(*alias),
                 QByteArray(R"({"productItemId":"1001","aliasType":"EAN"})"));
        // With nothing set, what remains is an empty object and not five nulls.
        QCOMPARE(MessageTesting::written(*TapiProductItemAliasCrud::Create()), QByteArray("{}"));
    }

    // None of the twelve keys with a default has to be present for the record to load, and an
    // optional key may be null or missing with the same result.
    void anOrderLineRecordLoadsFromAnEmptyObject()
    {
        // receivedQuantity is sent as null and parentOrderLineId is not sent at all. Both must end
        // up without a value.
        const auto line = MessageTesting::read<TapiProductOrderLineCrud>(R"({"receivedQuantity": null})");
        QVERIFY(!line->ReceivedQuantity.HasValue());
        QVERIFY(!line->ParentOrderLineId.HasValue());
        // Twelve is the number of entries with a default in the field list above; the null
        // receivedQuantity is not among them.
        QCOMPARE(line->Serialize()->size(), 12);
        const auto received =
            MessageTesting::read<TapiProductOrderLineCrud>(R"({"receivedQuantity": 2, "priceExVat": 99.95})");
        // receivedQuantity is last in the field list, so it closes the text. The double 2 is
        // written as 2, without a decimal point.
        QVERIFY(MessageTesting::written(*received).endsWith(R"("receivedQuantity":2})"));
        // 99.95 is 9995 with two decimals. Comparing Money built that way shows that the amount is
        // read exactly, with no binary rounding left in it.
        QCOMPARE(received->PriceExVat, Money::fromDecimal(9995, 2));
    }

    // Leaving such a key out is accepted, as the test above shows; sending it with a value that
    // does not fit is not.
    void nullInARequiredKeyFailsTheRecord_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("print") << QByteArray(R"({"print": null})");
        QTest::newRow("vatRate") << QByteArray(R"({"vatRate": null})");
        // This row has a quoted number where the others have null: the text "2" is not accepted
        // for a double.
        QTest::newRow("confirmedQuantity") << QByteArray(R"({"confirmedQuantity": "2"})");
    }
    void nullInARequiredKeyFailsTheRecord()
    {
        QFETCH(QByteArray, reply);
        // Passes when an Exception, or a type derived from it, is thrown. A record that loads
        // fails the row, and so does an exception of another type.
        QVERIFY_THROWS_EXCEPTION(Exception, MessageTesting::read<TapiProductOrderLineCrud>(reply));
    }
};

// The .moc include after this line holds the meta-object code that Q_OBJECT needs when the class
// is defined in a .cpp file.
LUMORA_GUILESS_TEST_MAIN(TestProductRecordMessages)
#include "tst_productrecordmessages.moc"
