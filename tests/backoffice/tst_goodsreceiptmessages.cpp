/*
 * Checks the goods receipt messages and the search for the candidate that a receipt belongs to.
 * The field tests hold each listed class against its registry entry. The search tests parse one
 * fixed reply, GoodsReceiptCandidates, and look in it either by despatch advice number or by
 * purchase order id; the expected ids follow from the order and content of that text. Two further
 * tests pin the written JSON, one for the spelling of a key and one for optional fields that are
 * left out.
 */
#include "backoffice/model/GoodsReceiptMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// A function-local static, so the registry is built once, when first asked for, and the reference
// stays valid for later rows.
const MessageFieldCheckRegistry& goodsReceiptMessageRegistry()
{
    static const MessageFieldCheckRegistry registry{
        FIELD_CHECK_ENTRY(TapiSupplierDto),
        FIELD_CHECK_ENTRY(TapiQueryGoodsReceiptCandidatesRequest),
        FIELD_CHECK_ENTRY(TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder),
        FIELD_CHECK_ENTRY(TapiPurchaseOrderGoodsReceiptCandidateLine),
        FIELD_CHECK_ENTRY(TapiPurchaseOrderGoodsReceiptCandidate),
        FIELD_CHECK_ENTRY(TapiGoodsReceiptCandidatesResponse),
        FIELD_CHECK_ENTRY(TapiPostGoodsReceiptLine),
        FIELD_CHECK_ENTRY(TapiPostGoodsReceiptRequest),
        FIELD_CHECK_ENTRY(TapiPostGoodsReceiptResponse),
    };
    return registry;
}

// Adjacent literals that the compiler joins into one JSON text. Number D1 appears on purchase
// order 11 and on goods receipts 21 and 22, and receipt 20 has no number; the rows of
// candidateOfAReceipt_data() rest on this, so changing an id, a number or the order changes their
// results. The dates come both with and without a time, and both forms have to parse.
const char* const GoodsReceiptCandidates =
    R"({"purchaseOrders":[{"purchaseOrderId":10,"purchaseOrderDate":"2024-03-01T00:00:00.000","expectedTotalCount":3},)"
    R"({"purchaseOrderId":11,"despatchAdviceNumber":"D1","purchaseOrderDate":"2024-03-01","expectedTotalCount":1}],)"
    R"("goodsReceipts":[{"purchaseOrderId":20,"purchaseOrderDate":"2024-03-02","expectedTotalCount":1},)"
    R"({"purchaseOrderId":21,"despatchAdviceNumber":"D1","purchaseOrderDate":"2024-03-02","expectedTotalCount":1},)"
    R"({"purchaseOrderId":22,"despatchAdviceNumber":"D1","purchaseOrderDate":"2024-03-02","expectedTotalCount":1}],)"
    R"("acceptAutomaticGoodsReceipt":true})";

} // namespace

// Goods receipt through the back office: field lists and how the candidate of a receipt is found.
class TestGoodsReceiptMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fields");
        QTest::newRow("TapiSupplierDto") << "TapiSupplierDto"
                                         << "id:i,name:s?";
        // The two ids marked with a question mark are the ones that queryWithTheDepartmentOnly()
        // leaves unset and expects to be absent from the text.
        QTest::newRow("TapiQueryGoodsReceiptCandidatesRequest")
            << "TapiQueryGoodsReceiptCandidatesRequest"
            << "internalCustomerId:i,supplierId:i?,purchaseOrderId:i?";
        QTest::newRow("TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder")
            << "TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder"
            << "productOrderId:i,productOrderDate:d,productItemId:s?,orderedCount:n,deliveredCount:n,"
               "customerId:i,"
               "customerName:s?";
        QTest::newRow("TapiPurchaseOrderGoodsReceiptCandidateLine")
            << "TapiPurchaseOrderGoodsReceiptCandidateLine"
            << "purchaseOrderLineId:i,purchaseOrderGoodsReceiptLineId:i?,productItemId:s?,productItemName:s?,"
               "expectedCount:n,receivedCount:n,customerOrders:l:"
               "TapiPurchaseOrderGoodsReceiptCandidateCustomerOrder";
        // Nested messages are covered one level at a time: this row names the supplier and line
        // classes, the line row names the customer order class, and each of these has a row and a
        // registry entry of its own.
        QTest::newRow("TapiPurchaseOrderGoodsReceiptCandidate")
            << "TapiPurchaseOrderGoodsReceiptCandidate"
            << "purchaseOrderId:i,purchaseOrderGoodsReceiptId:i?,despatchAdviceNumber:s?,purchaseOrderDate:d,"
               "expectedDeliveryDate:d?,expectedTotalCount:n,supplier:c:TapiSupplierDto,"
               "lines:l:TapiPurchaseOrderGoodsReceiptCandidateLine";
        QTest::newRow("TapiGoodsReceiptCandidatesResponse")
            << "TapiGoodsReceiptCandidatesResponse"
            << "purchaseOrders:l:TapiPurchaseOrderGoodsReceiptCandidate,"
               "goodsReceipts:l:TapiPurchaseOrderGoodsReceiptCandidate,acceptAutomaticGoodsReceipt:b";
        // The key purchasOrderGoodsReceiptLineId is spelt this way on the wire;
        // postedLineKeepsItsKeyAsSpelt() guards it. Correcting the spelling here would break the
        // match with the message.
        QTest::newRow("TapiPostGoodsReceiptLine")
            << "TapiPostGoodsReceiptLine"
            << "purchaseOrderId:i,purchaseOrderLineId:i?,purchasOrderGoodsReceiptLineId:i?,productItemId:s?,"
               "receivedCount:n,controlledCount:n,comment:s?";
        QTest::newRow("TapiPostGoodsReceiptRequest") << "TapiPostGoodsReceiptRequest"
                                                     << "lines:l:TapiPostGoodsReceiptLine";
        QTest::newRow("TapiPostGoodsReceiptResponse") << "TapiPostGoodsReceiptResponse"
                                                      << "success:b";
    }
    void fields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(goodsReceiptMessageRegistry(), className, fields);
    }

    void candidateOfAReceipt_data()
    {
        QTest::addColumn<bool>("byDespatchAdvice");
        QTest::addColumn<TNullable<QString>>("despatchAdvice");
        QTest::addColumn<int>("purchaseOrderId");
        QTest::addColumn<int>("found"); // 0: none
        // D1 is also on purchase order 11 and on receipt 22. The result 21 shows that only the
        // goodsReceipts list is searched and that the first match in list order wins.
        QTest::newRow("the first delivery of the number")
            << true << TNullable<QString>(QStringLiteral("D1")) << 0 << 21;
        // A null number is a value to match, not a wildcard: it finds receipt 20, the first one
        // without a number.
        QTest::newRow("no number matches a delivery without one") << true << TNullable<QString>() << 0 << 20;
        QTest::newRow("an unknown number") << true << TNullable<QString>(QStringLiteral("D9")) << 0 << 0;
        // The comparison is case-sensitive, so d1 does not find D1.
        QTest::newRow("the number differs in case")
            << true << TNullable<QString>(QStringLiteral("d1")) << 0 << 0;
        QTest::newRow("a purchase order of the list") << false << TNullable<QString>() << 11 << 11;
        // Id 20 does occur in the reply, but under goodsReceipts. The search by purchase order
        // looks in purchaseOrders alone and so finds nothing.
        QTest::newRow("a purchase order not listed") << false << TNullable<QString>() << 20 << 0;
    }
    void candidateOfAReceipt()
    {
        QFETCH(bool, byDespatchAdvice);
        QFETCH(TNullable<QString>, despatchAdvice);
        QFETCH(int, purchaseOrderId);
        QFETCH(int, found);
        const auto reply =
            TapiGoodsReceiptCandidatesResponse::Deserialize(ApiJsonParser::parse(GoodsReceiptCandidates));
        // Only one of the two search values counts in a row; the other is a filler, 0 or null, for
        // the search that is not run.
        const auto candidate = byDespatchAdvice ? FindDespatchAdviceCandidate(reply, despatchAdvice)
                                                : FindPurchaseOrderCandidate(reply, purchaseOrderId);
        // A null candidate is turned into 0, which is free for this use because no order in the
        // reply has that id.
        QCOMPARE(candidate ? candidate->PurchaseOrderId : 0, found);
    }

    void postedLineKeepsItsKeyAsSpelt()
    {
        auto line = TapiPostGoodsReceiptLine::Create();
        line->PurchasOrderGoodsReceiptLineId = 42;
        const QByteArray written = ApiJsonWriter::write(*line->Serialize());
        QVERIFY(written.contains(R"("purchasOrderGoodsReceiptLineId":42)"));
        // Also rules out the correctly spelt key, so writing both spellings would not pass.
        QVERIFY(!written.contains("purchaseOrderGoodsReceiptLineId"));
    }

    // The whole text is compared, so an unset supplier or purchase order must leave no key, not a
    // 0 or a null.
    void queryWithTheDepartmentOnly()
    {
        auto query = TapiQueryGoodsReceiptCandidatesRequest::Create();
        query->InternalCustomerId = 5012;
        QCOMPARE(ApiJsonWriter::write(*query->Serialize()), QByteArray(R"({"internalCustomerId":5012})"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestGoodsReceiptMessages)
#include "tst_goodsreceiptmessages.moc"
