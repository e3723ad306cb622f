/*
 * Checks the JSON of the settlement messages, in two steps. Tables first compare each message's
 * field list and the text of a fresh message with what is written out here; compareRow does the
 * checking for the three field tables. The other tests then fill or read single messages to show
 * how images, lists, child objects, dates, strings and decimals travel. The thread through them is
 * the difference between a plain value, which is written even when untouched, and an optional
 * value, list or child, which is written once it is set. The tests share no state and need no back
 * office.
 */
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include "backoffice/model/ReconciliationDocumentMessageProperties.h"
#include "backoffice/model/ShopReconciliationMessageProperties.h"
#include "backoffice/model/ShopReconciliationMessages.h"
#include "backoffice/model/ShopSignatureMessageProperties.h"

#include <QTest>

using MessageTesting::read;
using MessageTesting::written;

// The settlement, its documents and the signatures given at it: field lists, and the shapes the upload
// sends and the queries read.
class TestReconciliationMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row has the type's name, its fields as "name type" parted by bars, and the JSON of a
    // message in which nothing is set. signatureContent is not called optional, yet the fresh
    // message leaves it out, as an empty image has no key.
    void signatureFieldLists_data()
    {
        MessageTesting::addColumns();
        MessageTesting::addRow<TapiShopSignatureDto>("TapiShopSignatureDto",
                                                     "departmentId integer|"
                                                     "cashPointId optional string|"
                                                     "signatureId integer|"
                                                     "signatureContent bytes",
                                                     R"({"departmentId":0,"signatureId":0})");
        MessageTesting::addRow<TapiShopSignatureQueryResponse>(
            "TapiShopSignatureQueryResponse", "shopSignatures list of IapiShopSignatureDto", R"({})");
    }
    // The columns come from addColumns and are read by compareRow, so a table checked this way has
    // to be filled with addRow.
    void signatureFieldLists() { MessageTesting::compareRow(); }

    // In the JSON of each row just the plain values appear, as zeros or the zero date. Optional
    // values, lists and the child object are left out. A field changed from optional to plain
    // therefore alters both texts of its row.
    void settlementFieldLists_data()
    {
        MessageTesting::addColumns();
        // The key posCashWitdrawalDtos is spelled without the first "h" of "Withdrawal", unlike
        // the type of its elements. That spelling is the one the message uses;
        // withdrawalsOnlyUnderTheirOwnSpelling holds it in place.
        MessageTesting::addRow<TapiShopReconciliationDto>(
            "TapiShopReconciliationDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "employeeId optional string|"
            "startTime date-time|"
            "collectedByLumoraTime optional date-time|"
            "synchronizedDate optional date-time|"
            "typeOfReconciliation optional string|"
            "status integer|"
            "endTime optional date-time|"
            "customerCount optional integer|"
            "comment optional string|"
            "cashBagId optional string|"
            "orderIdList list of IapiShopOrderIdDto|"
            "reconciliationPayments list of IapiShopReconciliationPaymentDto|"
            "reconciliationLines list of IapiShopReconciliationLineDto|"
            "shopExtraEmployeeReconciliationDtos list of IapiShopExtraEmployeeReconciliationDto|"
            "shopLogDtos list of IapiShopLogDto|"
            "shopAttachmentDtos list of IapiShopAttachmentDto|"
            "shopReconciliationSignatureDtos list of IapiShopReconciliationSignatureDto|"
            "shopGoodsReceiptDtos list of IapiShopGoodsReceiptDto|"
            "shopPurchaseOrderDtos list of IapiShopPurchaseOrderDto|"
            "posCashWitdrawalDtos list of IapiPosCashWithdrawalDto",
            R"({"id":0,"departmentId":0,"startTime":"1899-12-30T00:00:00.000","status":0})");
        MessageTesting::addRow<TapiShopOrderIdDto>("TapiShopOrderIdDto",
                                                   "id integer|"
                                                   "departmentId integer|"
                                                   "cashPointId optional string",
                                                   R"({"id":0,"departmentId":0})");
        MessageTesting::addRow<TapiShopReconciliationPaymentDto>(
            "TapiShopReconciliationPaymentDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "paymentOptionId integer|"
            "amount amount|"
            "amountCounted amount|"
            "amountInLocalCurrency optional amount|"
            "amountCountedInLocalCurrency optional amount",
            R"({"id":0,"departmentId":0,"paymentOptionId":0,"amount":0,"amountCounted":0})");
        // The three amounts are quantities, not money, and are plain values, so each is written as
        // 0 from the start.
        MessageTesting::addRow<TapiShopReconciliationLineDto>(
            "TapiShopReconciliationLineDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "reconciliationId integer|"
            "monetaryUnitId integer|"
            "changeAmount quantity|"
            "countedAmount quantity|"
            "actualAmount quantity",
            R"({"id":0,"departmentId":0,"reconciliationId":0,"monetaryUnitId":0,"changeAmount":0,"countedAmount":0,"actualAmount":0})");
        // shopSignature is a single child message and not a list. While it is unset its key is
        // missing from the JSON, not null.
        MessageTesting::addRow<TapiShopReconciliationSignatureDto>(
            "TapiShopReconciliationSignatureDto",
            "reconciliationId integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "signatureId integer|"
            "signatureTypeId integer|"
            "shopSignature IapiShopSignatureDto",
            R"({"reconciliationId":0,"departmentId":0,"signatureId":0,"signatureTypeId":0})");
        MessageTesting::addRow<TapiShopReconciliationQueryRequest>("TapiShopReconciliationQueryRequest",
                                                                   "id integer|"
                                                                   "departmentId integer|"
                                                                   "cashPointId optional string",
                                                                   R"({"id":0,"departmentId":0})");
        MessageTesting::addRow<TapiShopReconciliationQueryResponse>(
            "TapiShopReconciliationQueryResponse", "shopReconciliations list of IapiShopReconciliationDto",
            R"({})");
        // This message has no fields, so its list is the empty text and its JSON an empty object.
        MessageTesting::addRow<TapiAccumulatePosDataResponse>("TapiAccumulatePosDataResponse", "", R"({})");
    }
    void settlementFieldLists() { MessageTesting::compareRow(); }

    // The date fields differ between documents: the log and the goods receipt have a plain date,
    // which a fresh message writes as 1899-12-30, while that of the purchase order is optional and
    // is left out.
    void documentFieldLists_data()
    {
        MessageTesting::addColumns();
        MessageTesting::addRow<TapiShopExtraEmployeeReconciliationDto>(
            "TapiShopExtraEmployeeReconciliationDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "employeeId optional string|"
            "reconciliationId optional integer|"
            "issuingEmployeeId optional string|"
            "name optional string|"
            "date date-time",
            R"({"id":0,"departmentId":0,"date":"1899-12-30T00:00:00.000"})");
        MessageTesting::addRow<TapiShopLogDto>(
            "TapiShopLogDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "employeeId optional string|"
            "logTypeId integer|"
            "reconciliationId optional integer|"
            "date date-time|"
            "remarks optional string",
            R"({"id":0,"departmentId":0,"logTypeId":0,"date":"1899-12-30T00:00:00.000"})");
        MessageTesting::addRow<TapiShopAttachmentDto>("TapiShopAttachmentDto",
                                                      "id integer|"
                                                      "reconciliationId integer|"
                                                      "departmentId integer|"
                                                      "cashPointId optional string|"
                                                      "filename optional string|"
                                                      "content optional string",
                                                      R"({"id":0,"reconciliationId":0,"departmentId":0})");
        MessageTesting::addRow<TapiShopGoodsReceiptDto>(
            "TapiShopGoodsReceiptDto",
            "id integer|"
            "employeeId optional string|"
            "reconciliationId integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "date date-time|"
            "reference optional string|"
            "setOffDate optional date-time|"
            "status optional integer|"
            "shopGoodsReceiptLineDtos list of IapiShopGoodsReceiptLineDto",
            R"({"id":0,"reconciliationId":0,"departmentId":0,"date":"1899-12-30T00:00:00.000"})");
        MessageTesting::addRow<TapiShopGoodsReceiptLineDto>(
            "TapiShopGoodsReceiptLineDto",
            "id integer|"
            "shopGoodsReceiptId integer|"
            "reconciliationId integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "productItemId optional string|"
            "amount optional quantity|"
            "price optional amount|"
            "packListAmount optional quantity",
            R"({"id":0,"shopGoodsReceiptId":0,"reconciliationId":0,"departmentId":0})");
        MessageTesting::addRow<TapiShopPurchaseOrderDto>(
            "TapiShopPurchaseOrderDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "reconciliationId integer|"
            "employeeId optional string|"
            "date optional date-time|"
            "reference optional string|"
            "status optional integer|"
            "shopPurchaseOrderLineDtos list of IapiShopPurchaseOrderLineDto",
            R"({"id":0,"departmentId":0,"reconciliationId":0})");
        MessageTesting::addRow<TapiShopPurchaseOrderLineDto>(
            "TapiShopPurchaseOrderLineDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "productItemId optional string|"
            "shopPurchaseOrderId integer|"
            "orderId optional integer|"
            "amount optional quantity",
            R"({"id":0,"departmentId":0,"shopPurchaseOrderId":0})");
        MessageTesting::addRow<TapiPosCashWithdrawalDto>(
            "TapiPosCashWithdrawalDto",
            "id integer|"
            "internalCustomerId integer|"
            "cashPointId optional string|"
            "reconcileId optional integer|"
            "employeeId optional string|"
            "orderDate date-time|"
            "amount amount",
            R"({"id":0,"internalCustomerId":0,"orderDate":"1899-12-30T00:00:00.000","amount":0})");
    }
    void documentFieldLists() { MessageTesting::compareRow(); }

    // The image is sent as base64 in lines of 76 characters, each full line followed by a line
    // break. 57 bytes make one such line, as 57 / 3 * 4 = 76, so sizes 57 and 58 sit on either
    // side of the edge.
    void signatureImages_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("expectedContent"); // empty: no key
        QTest::newRow("empty image") << 0 << QByteArray();
        // The break is there although nothing follows the line. The doubled backslashes stand for
        // the escapes as they appear in the JSON text, four characters in all, not for a real
        // carriage return and line feed.
        QTest::newRow("one whole line") << 57 << QByteArray(QByteArray(57, '\xff').toBase64() + "\\r\\n");
        // The 58th byte begins a second line of four characters, "/w==". A line that is not full
        // gets no break after it.
        QTest::newRow("a line and a bit")
            << 58
            << QByteArray(QByteArray(57, '\xff').toBase64() + "\\r\\n" + QByteArray(1, '\xff').toBase64());
    }
    void signatureImages()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, expectedContent);
        auto signature = TapiShopSignatureDto::Create();
        signature->DepartmentId = 5012;
        signature->CashPointId = QStringLiteral("3");
        signature->SignatureId = 77;
        // The byte 0xff is written as slashes in base64, so the comparison also shows that a slash
        // goes into the JSON without a backslash.
        signature->SignatureContent = QByteArray(size, '\xff');
        QByteArray expected = R"({"departmentId":5012,"cashPointId":"3","signatureId":77)";
        // An empty expectation means that the key itself must be missing, not that it holds an
        // empty string.
        if (!expectedContent.isEmpty())
            expected += ",\"signatureContent\":\"" + expectedContent + '"';
        QCOMPARE(written(signature), expected + '}');
    }

    // Sends a longer image through writing and reading, so that the line breaks put in on the way
    // out have to be dropped again on the way in.
    void signatureImageReadBack()
    {
        QByteArray picture;
        // As 7 and 256 have no common factor, the bytes run through all 256 values before they
        // repeat, zero bytes and those above 127 included.
        for (int i = 0; i < 3000; ++i)
            picture += char(i * 7);
        auto signature = TapiShopSignatureDto::Create();
        signature->SignatureContent = picture;
        const QByteArray text = written(signature);
        // 3000 bytes give 4000 characters, and 4000 / 76 is 52 in whole numbers. The last 48
        // characters form a line that is not full and adds no break.
        QVERIFY(text.count("\\r\\n") == 3000 * 4 / 3 / 76);
        QCOMPARE(read<TapiShopSignatureDto>(text)->SignatureContent, picture);
        // A reply without the key gives an empty image and no error.
        QVERIFY(read<TapiShopSignatureDto>(R"({"signatureId":1})")->SignatureContent.isEmpty());
    }

    // A list has three states that must survive a round trip: not set, set but empty, and filled.
    // This test covers the first two.
    void settlementListsTravelAsTheyCame()
    {
        auto settlement = TapiShopReconciliationDto::Create();
        settlement->Id = 412;
        QCOMPARE(written(settlement),
                 QByteArray(R"({"id":412,"departmentId":0,"startTime":"1899-12-30T00:00:00.000",)"
                            R"("status":0})"));
        // Setting an empty list is enough to make its key appear as []. A list never touched stays
        // out of the text.
        settlement->OrderIdList = QList<IapiShopOrderIdDto>{};
        settlement->PosCashWitdrawalDtos = QList<IapiPosCashWithdrawalDto>{};
        const QByteArray text = written(settlement);
        QVERIFY(text.endsWith(R"("status":0,"orderIdList":[],"posCashWitdrawalDtos":[]})"));
        const auto back = read<TapiShopReconciliationDto>(text);
        // The empty list must come back as present and empty. If it were read as not set, the
        // second writing would lose the key.
        QVERIFY(back->OrderIdList.has_value() && back->OrderIdList->isEmpty());
        QVERIFY(!back->ReconciliationPayments.has_value());
        // Writing what was read gives the same bytes, so neither keys nor their order change on
        // the way.
        QCOMPARE(written(back), text);
    }

    // The reader matches the key letter by letter. The usual spelling counts as an unknown key: it
    // raises no error, and the list stays unset.
    void withdrawalsOnlyUnderTheirOwnSpelling()
    {
        // Left open on purpose, ending in a comma, so that each reply below adds its own list and
        // the closing brace.
        const QByteArray common = R"({"startTime":"2024-03-01T21:00:00",)";
        QVERIFY(!read<TapiShopReconciliationDto>(common + R"("posCashWithdrawalDtos":[{"id":1}]})")
                     ->PosCashWitdrawalDtos.has_value());
        QCOMPARE(read<TapiShopReconciliationDto>(
                     common +
                     R"("posCashWitdrawalDtos":[{"id":1,"orderDate":"2024-03-01T12:00:00","amount":500}]})")
                     ->PosCashWitdrawalDtos->first()
                     ->Amount,
                 Money::fromUnits(500));
    }

    // Whether the key is missing or null makes no difference to the child; an object, even one
    // with a single key, makes it present.
    void settlementSignatureChild_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("held");
        QTest::newRow("absent") << QByteArray(R"({"signatureId":3})") << false;
        QTest::newRow("null") << QByteArray(R"({"signatureId":3,"shopSignature":null})") << false;
        QTest::newRow("object") << QByteArray(R"({"signatureId":3,"shopSignature":{"signatureId":3}})")
                                << true;
    }
    void settlementSignatureChild()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, held);
        const auto signature = read<TapiShopReconciliationSignatureDto>(reply);
        QCOMPARE(bool(signature->ShopSignature), held);
        // A child that came in as null is not written back as null: its key is left out, just as
        // when it was missing.
        QCOMPARE(written(signature).contains("shopSignature"), held);
    }

    // A null among the settlements is passed over and takes no place in the list, so callers need
    // not check the elements for it.
    void queryReplySkipsNullSettlements()
    {
        // The start of an object without its closing brace; each use adds an id and closes it.
        const QByteArray start = R"({"startTime":"2024-03-01T21:00:00.000")";
        const auto reply = read<TapiShopReconciliationQueryResponse>(
            R"({"shopReconciliations":[)" + start + R"(,"id":1},null,)" + start + R"(,"id":2}]})");
        QCOMPARE(reply->ShopReconciliations->size(), 2);
        // Of three entries two are left, in the order they came, so the settlement with id 2 moves
        // from index 2 to index 1.
        QCOMPARE(reply->ShopReconciliations->at(1)->Id, 2);
        // A null in place of the whole list reads as no list, which is not the same as an empty
        // one.
        QVERIFY(!read<TapiShopReconciliationQueryResponse>(R"({"shopReconciliations":null})")
                     ->ShopReconciliations.has_value());
    }

    // The message has no fields, so whatever the reply holds is skipped and nothing of it can be
    // written back.
    void accumulateReplyIsAlwaysEmpty()
    {
        const auto reply = read<TapiAccumulatePosDataResponse>(R"({"id":5,"anything":[1,2]})");
        QCOMPARE(written(reply), QByteArray("{}"));
    }

    // Compares whole texts, so that both the values and the places at which optional keys slip in
    // between the plain ones are fixed.
    void documentsWriteTheirPlainValuesAlways()
    {
        QCOMPARE(MessageTesting::fresh<TapiShopLogDto>(),
                 QByteArray(R"({"id":0,"departmentId":0,"logTypeId":0,"date":"1899-12-30T00:00:00.000"})"));
        auto receipt = TapiShopGoodsReceiptDto::Create();
        // Once set, status comes after the date as in the field list, and the empty line list is
        // written as [].
        receipt->Status = 1;
        receipt->ShopGoodsReceiptLineDtos = QList<IapiShopGoodsReceiptLineDto>{};
        QCOMPARE(written(receipt), QByteArray(R"({"id":0,"reconciliationId":0,"departmentId":0,)"
                                              R"("date":"1899-12-30T00:00:00.000","status":1,)"
                                              R"("shopGoodsReceiptLineDtos":[]})"));
        auto order = TapiShopPurchaseOrderDto::Create();
        // No other key of a fresh purchase order has "date" in it, so searching for the bare word
        // is enough.
        QVERIFY(!written(order).contains("date"));
        order->Date = QDateTime(QDate(2024, 3, 1), QTime(9, 15));
        // The date comes directly after reconciliationId because employeeId, which stands between
        // them in the field list, is not set. The time is written with seconds and three fraction
        // digits, although 09:15 was all that was given.
        QVERIFY(written(order).endsWith(R"("reconciliationId":0,"date":"2024-03-01T09:15:00.000"})"));
    }

    // In contrast to the signature's image, the content is a plain string: it is not put into
    // base64, and its line breaks are those it was given.
    void attachmentContentTravelsAsOneString()
    {
        auto attachment = TapiShopAttachmentDto::Create();
        attachment->Filename = QStringLiteral("C:\\Kasse\\telling.txt");
        QVERIFY(!written(attachment).contains("content"));
        const QString content = QStringLiteral("Linje 1\r\nSa \"hei\" på Tromsø\tSlutt\n");
        attachment->Content = content;
        const QByteArray text = written(attachment);
        QVERIFY(
            text.contains(R"("filename":"C:\\Kasse\\telling.txt","content":"Linje 1\r\nSa \"hei\" p\u00e5)"));
        // Reading undoes the escapes, so the tab, both kinds of line end and the Norwegian letters
        // must be the same as before.
        QCOMPARE(read<TapiShopAttachmentDto>(text)->Content, TNullable<QString>(content));
    }

    // Decimals are written without trailing zeros: 2500 with three decimals is 2.5, 1990 with two
    // is 19.9, and three whole units are 3 with no point.
    void goodsReceiptLineAmountsExactly()
    {
        auto line = TapiShopGoodsReceiptLineDto::Create();
        line->Amount = Quantity::fromDecimal(2500, 3);
        line->Price = Money::fromDecimal(1990, 2);
        line->PackListAmount = Quantity::fromUnits(3);
        QVERIFY(written(line).endsWith(R"("amount":2.5,"price":19.9,"packListAmount":3})"));
    }
};

// As in the other tests, the .moc include must follow the class, because the generated code refers
// to its full definition.
LUMORA_GUILESS_TEST_MAIN(TestReconciliationMessages)
#include "tst_reconciliationmessages.moc"
