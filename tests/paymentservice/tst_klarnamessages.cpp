/*
 * Checks both directions of the Klarna messages: JSON text goes through ApiJsonParser and a
 * message's Deserialize into fields, and Serialize with ApiJsonWriter turns a message back into
 * text. Three helper templates carry those steps, so a test states little more than its JSON and
 * what it expects. A function ending in _data fills the table whose rows Qt Test feeds one by one
 * to the function of the same name without that ending. The cases turn on the difference between
 * absent, null and empty members and on numbers that do not fit their field.
 */
#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "paymentservice/KlarnaCheckoutMessages.h"
#include "paymentservice/KlarnaOrderMessages.h"
#include "paymentservice/KlarnaSessionMessages.h"
#include "support/main/TestMain.h"

#include <QTest>

using namespace paymentservice;

namespace {

template <class Message> std::shared_ptr<Message> readKlarna(const QByteArray& json)
{
    return Message::Deserialize(ApiJsonParser::parse(json));
}

// Turns the outcome of a read into text: the message of the Exception, or an empty string when the
// read went through. Callers test for failure with isEmpty() or look for the field's name in the
// text.
template <class Message> QString klarnaFailureOf(const QByteArray& json)
{
    try {
        readKlarna<Message>(json);
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

template <class Message> QByteArray klarnaWritten(const std::shared_ptr<Message>& message)
{
    return ApiJsonWriter::write(*message->Serialize());
}

// Two members without braces, so that they can stand alone inside {} or follow a status and a
// comma.
const QByteArray Times = R"("expires_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z")";

} // namespace

// How the Klarna requests are written and the replies read.
class TestKlarnaMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Numbers and booleans are written even at 0 or false, while a text that was not set is left
    // out. The comparison is with the whole text, so it also holds the order of the members.
    void freshMessagesWriteTheirPlainFieldsOnly()
    {
        QCOMPARE(klarnaWritten(TapiKlarnaCreateOrderDTO::Create()),
                 QByteArray(R"({"order_amount":0,"order_tax_amount":0})"));
        auto line = TapiKlarnaCreateOrderOrderLineDTO::Create();
        line->Name = QStringLiteral("X");
        QCOMPARE(klarnaWritten(line),
                 QByteArray(R"({"name":"X","quantity":0,"unit_price":0,"tax_rate":0,"total_amount":0,)"
                            R"("total_tax_amount":0})"));
        QCOMPARE(klarnaWritten(TapiKlarnaCreateOrderOptionsCheckboxDTO::Create()),
                 QByteArray(R"({"checked":false,"required":false})"));
        QCOMPARE(klarnaWritten(TapiKlarnaCreateOrderMerchantRequestedCheckboxDTO::Create()),
                 QByteArray("{}"));
    }

    // The session's state: 0-8 its members, 9-255 kept outside them, beyond that the reply fails.
    void sessionStatus_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("held"); // -1: the reply fails
        QTest::newRow("WAITING") << QByteArray("0") << 0;
        QTest::newRow("COMPLETED") << QByteArray("4") << 4;
        QTest::newRow("ERROR, the last member") << QByteArray("8") << 8;
        QTest::newRow("9, past the members") << QByteArray("9") << 9;
        QTest::newRow("255") << QByteArray("255") << 255;
        QTest::newRow("256") << QByteArray("256") << -1;
        // 260 is 256 + 4, so keeping just the low byte would turn an impossible state into 4,
        // COMPLETED.
        QTest::newRow("260, whose low bits are COMPLETED") << QByteArray("260") << -1;
        QTest::newRow("-1") << QByteArray("-1") << -1;
    }
    void sessionStatus()
    {
        QFETCH(QByteArray, status);
        QFETCH(int, held);
        const QByteArray json = R"({"statusCode":200,"result":{"status":)" + status + "," + Times + "}}";
        if (held < 0) {
            QVERIFY(
                klarnaFailureOf<TapiKlarnaHPPGetSessionResponseDTO>(json).contains(QStringLiteral("status")));
            return;
        }
        const auto reply = readKlarna<TapiKlarnaHPPGetSessionResponseDTO>(json);
        QCOMPARE(int(reply->Result->Status), held);
        // The comma after the number keeps a longer number from matching, and the quote before the
        // colon keeps statusCode out.
        QVERIFY(klarnaWritten(reply).contains(R"("status":)" + status + ","));
    }

    void sessionRequiresItsTimes_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<bool>("fails");
        QTest::newRow("both") << QByteArray("{" + Times + "}") << false;
        QTest::newRow("no updated_at") << QByteArray(R"({"expires_at":"2024-05-01T10:00:00Z"})") << true;
        QTest::newRow("expires_at null")
            << QByteArray(R"({"expires_at":null,"updated_at":"2024-05-01T10:00:00Z"})") << true;
        // The times are demanded of a result that is there; a null result is read without
        // complaint.
        QTest::newRow("no result") << QByteArray("null") << false;
    }
    void sessionRequiresItsTimes()
    {
        QFETCH(QByteArray, result);
        QFETCH(bool, fails);
        const QByteArray json = R"({"statusCode":200,"result":)" + result + "}";
        QCOMPARE(!klarnaFailureOf<TapiKlarnaHPPGetSessionResponseDTO>(json).isEmpty(), fails);
    }

    void orderDetailsRead()
    {
        const auto reply = readKlarna<TapiKlarnaGetOrderResponseDTO>(
            R"({"statusCode":200,"error":null,"result":{"order_id":"ab-12","status":2,"order_amount":49900,)"
            R"("captured_amount":49900,"order_lines":[],"captures":[null,{"capture_id":"c1","order_lines":[],)"
            R"("shipping_info":[]}],"created_at":null,"billing_address":{"street_address2":"Gate 2"}}})");
        const IapiKlarnaOrderDTO& order = reply->Result;
        QCOMPARE(order->Status, TapiKlarnaOrderStatusDTO::TapiKlarnaOrderStatusDTO_CAPTURED);
        QCOMPARE(order->Captured_amount.GetValue(), 49900);
        QVERIFY(order->Order_lines.has_value() && order->Order_lines->isEmpty());
        // Of the two entries in the JSON the null one is dropped, so first() is the capture c1.
        QCOMPARE(order->Captures->size(), 1);
        QVERIFY(order->Captures->first()->Shipping_info.has_value());
        // A list missing from the JSON stays without a value, unlike order_lines, which is present
        // with no entries; the text written back keeps the two apart.
        QVERIFY(!order->Refunds.has_value());
        QVERIFY(!order->Created_at.HasValue());
        QCOMPARE(order->Billing_address->Street_address2.GetValue(), QStringLiteral("Gate 2"));
        QVERIFY(!reply->Error.HasValue());
        const QByteArray again = klarnaWritten(reply);
        QVERIFY(again.contains(R"("status":2)"));
        QVERIFY(again.contains(R"("order_lines":[])"));
        QVERIFY(!again.contains("refunds"));
    }

    void amountBeyond32BitsFailsTheOrder()
    {
        // 4294967296 is 2^32 and its low 32 bits are 0, so a shortened amount would say that
        // nothing was captured.
        QVERIFY(klarnaFailureOf<TapiKlarnaGetOrderResponseDTO>(
                    R"({"statusCode":200,"result":{"captured_amount":4294967296}})")
                    .contains(QStringLiteral("captured_amount")));
    }

    void createOrderReply()
    {
        const auto reply =
            readKlarna<TapiKlarnaCreateOrderResponseDTO>(R"({"statusCode":400,"error":"Ugyldig ordre"})");
        QCOMPARE(reply->StatusCode, 400);
        QCOMPARE(reply->Error.GetValue(), QStringLiteral("Ugyldig ordre"));
        // Without a result in the JSON the pointer stays null, so StatusCode and Error are what a
        // caller can go by.
        QVERIFY(!reply->Result);
        const auto created = readKlarna<TapiKlarnaCreateOrderResponseDTO>(
            R"({"statusCode":200,"result":{"order_id":"kl-1","customer":{"date_of_birth":"1980-01-31"}}})");
        QCOMPARE(created->Result->Order_id.GetValue(), QStringLiteral("kl-1"));
        QCOMPARE(created->Result->Customer->Date_of_birth.GetValue(), QStringLiteral("1980-01-31"));
    }
};

LUMORA_TEST_MAIN(TestKlarnaMessages)
#include "tst_klarnamessages.moc"
