/*
 * Checks the control unit's messages in both directions. On the way out, greenGateReceipt() makes
 * a receipt, GreenGateSendReceiptRequest() turns it into a message, and the written JSON is
 * compared for totals, VAT entries and trimmed texts. On the way back, a reply is parsed by
 * sendReceiptReply() and GreenGateControlCodeOf() either yields the code or throws and logs. The
 * field lists are held against a registry of the same message classes. Nothing is sent here; the
 * tests work on text and objects alone.
 */
#include "backoffice/model/GreenGateMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>

namespace {

// Created on first use and shared by the rows of fields(); the reference remains valid until the
// program ends.
const MessageFieldCheckRegistry& greenGateMessageRegistry()
{
    static const MessageFieldCheckRegistry registry{
        FIELD_CHECK_ENTRY(TapiCheckStatusRequest),
        FIELD_CHECK_ENTRY(TapiCheckStatusResponse),
        FIELD_CHECK_ENTRY(TapiGreenGateReceiptVatEntryDto),
        FIELD_CHECK_ENTRY(TapiGreenGateReceiptDataDto),
        FIELD_CHECK_ENTRY(TapiSendReceiptRequest),
        FIELD_CHECK_ENTRY(TapiGreenGateSendReceiptResultDto),
        FIELD_CHECK_ENTRY(TapiSendReceiptResponse),
    };
    return registry;
}

// Row i has i percent and an amount of i times 10, so an entry shows by its values which row it
// came from: row 4 has 4 percent and 40. The organisation number carries blanks and the time
// carries milliseconds, so that receiptRegistration() sees the first trimmed and the second kept.
TGreenGateReceipt greenGateReceipt(Money total, int vatRows)
{
    TGreenGateReceipt receipt;
    receipt.type = TapiGreenGateReceiptTypeDto_ReceiptCopy;
    receipt.date = QDateTime(QDate(2024, 3, 1), QTime(13, 45, 7, 123));
    receipt.receiptId = 4711;
    receipt.taxSwedenPosId = QStringLiteral("POS1");
    receipt.organisationNumber = QStringLiteral(" 556677-8899 ");
    receipt.total = total;
    for (int i = 1; i <= vatRows; ++i)
        receipt.vatRows.append({Percent::fromWhole(i), Money::fromUnits(i * 10)});
    return receipt;
}

QByteArray receiptText(const TGreenGateReceipt& receipt)
{
    return ApiJsonWriter::write(*GreenGateSendReceiptRequest(receipt)->Serialize());
}

IapiSendReceiptResponse sendReceiptReply(const QByteArray& json)
{
    return TapiSendReceiptResponse::Deserialize(ApiJsonParser::parse(json));
}

} // namespace

// The control unit's messages: field lists, the registration of a receipt and the control code of the reply.
class TestGreenGateMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fields");
        QTest::newRow("TapiCheckStatusRequest") << "TapiCheckStatusRequest"
                                                << "departmentId:s?,posId:s?,organisationNumber:s?";
        QTest::newRow("TapiCheckStatusResponse")
            << "TapiCheckStatusResponse"
            << "taxSwedenPosId:s?,taxSwedenUnitId:s?,success:b,message:s?";
        QTest::newRow("TapiGreenGateReceiptVatEntryDto") << "TapiGreenGateReceiptVatEntryDto"
                                                         << "percentage:n,amount:n";
        // VAT has four separate fields and no list, which is why a receipt with more rows is cut
        // to four in vatEntries().
        QTest::newRow("TapiGreenGateReceiptDataDto")
            << "TapiGreenGateReceiptDataDto"
            << "receiptType:e,date:d,receiptId:i,posId:s?,organisationNumber:s?,receiptTotal:n,negativeTotal:"
               "n,"
               "vat1:c:TapiGreenGateReceiptVatEntryDto,vat2:c:TapiGreenGateReceiptVatEntryDto,"
               "vat3:c:TapiGreenGateReceiptVatEntryDto,vat4:c:TapiGreenGateReceiptVatEntryDto";
        QTest::newRow("TapiSendReceiptRequest") << "TapiSendReceiptRequest"
                                                << "receipt:c:TapiGreenGateReceiptDataDto";
        QTest::newRow("TapiGreenGateSendReceiptResultDto")
            << "TapiGreenGateSendReceiptResultDto"
            << "unitIdLength:i,unitId:s?,code:s?,unitMainStatus:e,unitStorageStatus:e";
        QTest::newRow("TapiSendReceiptResponse")
            << "TapiSendReceiptResponse"
            << "success:b,message:s?,result:c:TapiGreenGateSendReceiptResultDto";
    }
    void fields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(greenGateMessageRegistry(), className, fields);
    }

    // The signed total is always written, and negativeTotal holds the size of a total below zero
    // and 0 otherwise.
    void totals_data()
    {
        QTest::addColumn<Money>("total");
        QTest::addColumn<QByteArray>("written");
        // -995 with one decimal is -99.5, so the second field becomes 99.5 without the sign.
        QTest::newRow("refund") << Money::fromDecimal(-995, 1)
                                << QByteArray(R"("receiptTotal":-99.5,"negativeTotal":99.5)");
        QTest::newRow("zero") << Money() << QByteArray(R"("receiptTotal":0,"negativeTotal":0)");
        // 12550 with two decimals is 125.50, written without the trailing zero.
        QTest::newRow("sale") << Money::fromDecimal(12550, 2)
                              << QByteArray(R"("receiptTotal":125.5,"negativeTotal":0)");
    }
    void totals()
    {
        QFETCH(Money, total);
        QFETCH(QByteArray, written);
        // The receipt has no VAT rows, and only the two neighbouring total fields are looked for.
        // The full text is the failure message, so a mismatch shows what was written.
        QVERIFY2(receiptText(greenGateReceipt(total, 0)).contains(written),
                 receiptText(greenGateReceipt(total, 0)));
    }

    // Pins the complete text, including key order. A receipt copy is written as type 1, the date
    // keeps its milliseconds and has no zone, and with a single VAT row the keys vat2 to vat4 are
    // missing.
    void receiptRegistration()
    {
        QCOMPARE(
            receiptText(greenGateReceipt(Money::fromUnits(100), 1)),
            QByteArray(R"({"receipt":{"receiptType":1,"date":"2024-03-01T13:45:07.123","receiptId":4711,)"
                       R"("posId":"POS1","organisationNumber":"556677-8899","receiptTotal":100,)"
                       R"("negativeTotal":0,"vat1":{"percentage":1,"amount":10}}})"));
    }

    void vatEntries_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("none") << 0 << QStringList();
        QTest::newRow("one") << 1 << QStringList{"vat1"};
        QTest::newRow("four") << 4 << QStringList{"vat1", "vat2", "vat3", "vat4"};
        // Rows five and six are dropped without an error, and the first four keep their places.
        QTest::newRow("six: the first four") << 6 << QStringList{"vat1", "vat2", "vat3", "vat4"};
    }
    void vatEntries()
    {
        QFETCH(int, rows);
        QFETCH(QStringList, keys);
        const auto receipt =
            GreenGateSendReceiptRequest(greenGateReceipt(Money::fromUnits(1), rows))->Receipt;
        QStringList written;
        for (const auto& [key, value] : receipt->Serialize()->members()) {
            if (key.startsWith(QLatin1String("vat")))
                written << key;
        }
        // Compares the key names in the order they are written, so a gap or a changed order fails
        // as well as a wrong count.
        QCOMPARE(written, keys);
        // Row 4 has the amount 40, so this tells the fourth row from the sixth, which would give
        // 60. The guard also matters because Vat4 is not set for receipts with fewer rows.
        if (rows == 6)
            QCOMPARE(receipt->Vat4->Amount, Money::fromUnits(40));
    }

    // A percentage is written as a whole number, 25, and not as the fraction 0.25.
    void vatEntryOf25Percent()
    {
        auto entry = TapiGreenGateReceiptVatEntryDto::Create();
        entry->Percentage = Percent::fromWhole(25);
        entry->Amount = Money::fromUnits(20);
        QCOMPARE(ApiJsonWriter::write(*entry->Serialize()), QByteArray(R"({"percentage":25,"amount":20})"));
    }

    // Trimming takes tabs as well as blanks, as the "3\t" shows.
    void statusCheckTrimsTheSettings()
    {
        QCOMPARE(
            ApiJsonWriter::write(*GreenGateCheckStatusRequest(" 12 ", "3\t", "556677-8899 ")->Serialize()),
            QByteArray(R"({"departmentId":"12","posId":"3","organisationNumber":"556677-8899"})"));
    }

    // The code alone decides: a missing unit id gives an empty string and a main status of 3 does
    // not lead to a refusal. The null second argument shows that the log callback may be left out.
    void controlCode()
    {
        const auto code = GreenGateControlCodeOf(
            sendReceiptReply(
                R"({"success":true,"result":{"unitIdLength":4,"code":"ABC","unitMainStatus":3}})"),
            nullptr);
        QCOMPARE(code.code, QStringLiteral("ABC"));
        QCOMPARE(code.unitId, QString());
    }

    void noControlCode_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: no reply at all
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Enheten svarer ikke"})");
        QTest::newRow("success without a result") << QByteArray(R"({"success":true})");
        // Success alone is not enough. An empty code, a missing one and a null one are refused in
        // the same way as success false.
        QTest::newRow("success with an empty code")
            << QByteArray(R"({"success":true,"result":{"unitId":"UNIT1","code":""}})");
        QTest::newRow("success without a code")
            << QByteArray(R"({"success":true,"result":{"unitId":"UNIT1"}})");
        QTest::newRow("success with a null code")
            << QByteArray(R"({"success":true,"result":{"unitId":"UNIT1","code":null}})");
        QTest::newRow("no reply") << QByteArray();
    }
    // The caller gets one fixed message whatever the cause, and the details go to the log. Exactly
    // one line is logged in each case, and the unit's own text, where the reply has one, must be
    // in it.
    void noControlCode()
    {
        QFETCH(QByteArray, reply);
        QStringList log;
        try {
            GreenGateControlCodeOf(reply.isEmpty() ? IapiSendReceiptResponse() : sendReceiptReply(reply),
                                   [&log](const QString& line) { log << line; });
            // Reached only if no exception was thrown, which means that a code was accepted from a
            // bad reply.
            QFAIL("a code came");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Klarte ikke å få kode fra GreenGate"));
        }
        QCOMPARE(log.size(), 1);
        if (reply.contains("Enheten"))
            QVERIFY(log.first().contains(QLatin1String("Enheten svarer ikke")));
    }

    // A status is kept in one byte. 3 comes through unchanged, while 300 keeps only its low eight
    // bits: 300 - 256 = 44. A value out of range is thus wrapped, not refused.
    void statusBytesTravelBack()
    {
        const auto result = TapiGreenGateSendReceiptResultDto::Deserialize(
            ApiJsonParser::parse(R"({"unitMainStatus":3,"unitStorageStatus":300})"));
        QCOMPARE(int(result->UnitMainStatus), 3);
        QCOMPARE(int(result->UnitStorageStatus), 44);
    }
};

// The class has no header, so its meta-object code is pulled in by the .moc include that follows;
// without it the program would not link.
LUMORA_GUILESS_TEST_MAIN(TestGreenGateMessages)
#include "tst_greengatemessages.moc"
