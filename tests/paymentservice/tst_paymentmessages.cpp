/*
 * Reads Vipps and Swish replies from JSON text and checks what the messages hold, and for several
 * of them what they write back. The helpers read, failureOf and written carry the steps between
 * text and message, while the tests differ in the JSON they feed in. The cases follow the kinds of
 * field: 32-bit integers, enumerations, lists, dates, texts, booleans and amounts. A value that
 * breaks its field's rule fails the reply as a whole with an Exception. The date cases compare
 * with local time and so need a process whose zone is two hours ahead of UTC on that day.
 */
#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "paymentservice/SwishMessages.h"
#include "paymentservice/VippsMessages.h"
#include "support/main/TestMain.h"

#include <QTest>

using namespace paymentservice;

namespace {

template <class Message> std::shared_ptr<Message> read(const QByteArray& json)
{
    return Message::Deserialize(ApiJsonParser::parse(json));
}

// An empty string means that the read succeeded. An Exception from the parser or from Deserialize
// ends here alike, while one of another type goes on to the test.
template <class Message> QString failureOf(const QByteArray& json)
{
    try {
        read<Message>(json);
    } catch (const Exception& e) {
        return e.message();
    }
    return QString();
}

template <class Message> QByteArray written(const std::shared_ptr<Message>& message)
{
    return ApiJsonWriter::write(*message->Serialize());
}

} // namespace

// How the Vipps and Swish replies are read and written back.
class TestPaymentMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusCode_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("status");
        QTest::newRow("integer") << QByteArray(R"({"statusCode": 200})") << 200;
        QTest::newRow("text of digits") << QByteArray(R"({"statusCode": "200"})") << 200;
        QTest::newRow("null") << QByteArray(R"({"statusCode": null})") << 0;
        QTest::newRow("absent") << QByteArray("{}") << 0;
        // Text that is no number counts like null or a missing member and gives 0, whereas a
        // number too large for the field fails the reply.
        QTest::newRow("text that is no number") << QByteArray(R"({"statusCode": "OK"})") << 0;
        QTest::newRow("largest 32-bit") << QByteArray(R"({"statusCode": 2147483647})") << 2147483647;
        // 2147483648 does not fit an int, so the literal is 64 bits wide, is negated there and
        // then narrowed to the smallest int.
        QTest::newRow("smallest 32-bit")
            << QByteArray(R"({"statusCode": -2147483648})") << int(-2147483648LL);
    }
    void statusCode()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, status);
        QCOMPARE(read<TapiSwishPaymentResponseDTO>(json)->StatusCode, status);
    }

    void integerBeyond32BitsFailsTheReply_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("2^31") << QByteArray(R"({"statusCode": 2147483648})");
        // The low 32 bits of 4294967496 are 200, so cutting it down would make this reply look
        // like a success.
        QTest::newRow("2^32 + 200") << QByteArray(R"({"statusCode": 4294967496})");
        // Digits in quotes are held to the same range; they do not fall back to 0 as other text
        // does.
        QTest::newRow("as text") << QByteArray(R"({"statusCode": "4294967496"})");
        QTest::newRow("below -2^31") << QByteArray(R"({"statusCode": -2147483649})");
    }
    void integerBeyond32BitsFailsTheReply()
    {
        QFETCH(QByteArray, json);
        QVERIFY(failureOf<TapiVippsCaptureResponseDTO>(json).contains(QStringLiteral("statusCode")));
    }

    void enumerationOrdinals_data()
    {
        QTest::addColumn<int>("ordinal");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the one member") << 0 << true;
        // The enumeration has one member, yet ordinals up to 255 are kept as they came, so code
        // that switches on the field must expect values without a name.
        QTest::newRow("past the member") << 3 << true;
        QTest::newRow("255") << 255 << true;
        QTest::newRow("256") << 256 << false;
        QTest::newRow("260") << 260 << false;
        QTest::newRow("-1") << -1 << false;
    }
    void enumerationOrdinals()
    {
        QFETCH(int, ordinal);
        QFETCH(bool, kept);
        const QByteArray json = R"({"statusCode":200,"response":{"transactionInfo":{"status":)" +
                                QByteArray::number(ordinal) + "}}}";
        // A second read would throw again, out of the test, so a refused ordinal ends here.
        if (!kept) {
            QVERIFY(!failureOf<TapiVippsCaptureResponseDTO>(json).isEmpty());
            return;
        }
        const auto reply = read<TapiVippsCaptureResponseDTO>(json);
        QCOMPARE(int(reply->Response->TransactionInfo->Status), ordinal);
        QVERIFY(
            written(reply->Response->TransactionInfo).contains("\"status\":" + QByteArray::number(ordinal)));
    }

    void emptyErrorListIsWrittenBack()
    {
        const auto reply = read<TapiVippsInitiatePaymentResponseDTO>(R"({"statusCode":200,"error":[]})");
        // An empty list and no list are two states: [] is held with size 0 and written as [], null
        // is held as no value and left out.
        QVERIFY(reply->Error.has_value());
        QCOMPARE(reply->Error->size(), 0);
        QCOMPARE(written(reply), QByteArray(R"({"statusCode":200,"error":[]})"));
        const auto none = read<TapiVippsInitiatePaymentResponseDTO>(R"({"statusCode":200,"error":null})");
        QVERIFY(!none->Error.has_value());
        QCOMPARE(written(none), QByteArray(R"({"statusCode":200})"));
    }

    void errorEntriesKeepTheirOrder()
    {
        const auto reply = read<TapiVippsCaptureResponseDTO>(
            R"({"statusCode":400,"error":[null,{"errorMessage":"a"},{"errorMessage":"b"}]})");
        // Three entries came in; the null one is dropped and the others close up, so "a" stands at
        // index 0.
        QCOMPARE(reply->Error->size(), 2);
        QCOMPARE(reply->Error->at(0)->ErrorMessage.GetValue(), QStringLiteral("a"));
        QCOMPARE(reply->Error->at(1)->ErrorMessage.GetValue(), QStringLiteral("b"));
    }

    // Oslo in May is two hours ahead of UTC.
    void swishDatesKeepTheirInstant_data()
    {
        QTest::addColumn<QString>("text");
        // The rows write one instant in four ways: 12:00 at +02:00 and 11:00 at +01:00 are both
        // 10:00 UTC.
        QTest::newRow("Z") << "2024-05-01T10:00:00Z";
        QTest::newRow("offset, 29 characters") << "2024-05-01T12:00:00.000+02:00";
        QTest::newRow("other offset") << "2024-05-01T11:00:00+01:00";
        // Seven decimals are more than the milliseconds a QDateTime holds, and the reader must
        // still accept them.
        QTest::newRow("long fraction with Z") << "2024-05-01T10:00:00.0000000Z";
    }
    void swishDatesKeepTheirInstant()
    {
        QFETCH(QString, text);
        const auto reply = read<TapiSwishPaymentResponseDTO>(
            R"({"statusCode":200,"result":{"amount":1,"dateCreated":")" + text.toUtf8() + R"("}})");
        const QDateTime held = reply->Result->DateCreated.GetValue();
        QCOMPARE(held.toLocalTime(), QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
        // Written dates carry local time with three decimals and neither Z nor offset, so 10:00Z
        // goes out as 12:00:00.000.
        QVERIFY(written(reply->Result).contains(R"("dateCreated":"2024-05-01T12:00:00.000")"));
    }

    void nullDateIsLeftOut()
    {
        const auto reply = read<TapiSwishPaymentResponseDTO>(R"({"result":{"amount":1,"dateCreated":null}})");
        QVERIFY(!reply->Result->DateCreated.HasValue());
        QVERIFY(!written(reply->Result).contains("dateCreated"));
    }

    void stringFieldsKeepTheJsonText_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("held");
        QTest::newRow("date-time text") << QByteArray(R"("2024-05-01T10:00:00Z")") << "2024-05-01T10:00:00Z";
        QTest::newRow("date text") << QByteArray(R"("1980-01-31")") << "1980-01-31";
        QTest::newRow("plain text") << QByteArray(R"("ABC")") << "ABC";
        // The last zero has to survive, which a detour through a double would lose.
        QTest::newRow("number") << QByteArray("12.50") << "12.50";
        QTest::newRow("integer") << QByteArray("7") << "7";
        QTest::newRow("boolean") << QByteArray("true") << "true";
    }
    void stringFieldsKeepTheJsonText()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, held);
        // The value goes in as raw JSON, quotes included, at two places, so one row tests a text
        // field of an object and one inside a list entry.
        const auto reply = read<TapiVippsDetailsResponseDTO>(
            R"({"response":{"userDetails":{"dateOfBirth":)" + value +
            R"(},"transactionLogHistory":[{"operation":1,"operationSuccess":true,"timeStamp":)" + value +
            "}]}}");
        QCOMPARE(reply->Response->UserDetails->DateOfBirth.GetValue(), held);
        QCOMPARE(reply->Response->TransactionLogHistory->at(0)->TimeStamp.GetValue(), held);
        QCOMPARE(reply->Response->TransactionLogHistory->at(0)->Operation,
                 TapiVippsDetailsResponseTransactionLogHistoryOperationEnum::
                     TapiVippsDetailsResponseTransactionLogHistoryOperationEnum_Reserve);
    }

    void requiredBooleanAndDouble_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::newRow("operationSuccess null")
            << QByteArray(R"({"response":{"transactionLogHistory":[{"operationSuccess":null}]}})") << true;
        QTest::newRow("operationSuccess text")
            << QByteArray(R"({"response":{"transactionLogHistory":[{"operationSuccess":"true"}]}})") << true;
        // A missing member is accepted where null in the same place is not.
        QTest::newRow("operationSuccess absent")
            << QByteArray(R"({"response":{"transactionLogHistory":[{}]}})") << false;
    }
    void requiredBooleanAndDouble()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        QCOMPARE(!failureOf<TapiVippsDetailsResponseDTO>(json).isEmpty(), fails);
        // These two do not depend on the row. An amount in quotes is refused, although statusCode
        // takes digits in quotes.
        QVERIFY(!failureOf<TapiSwishPaymentResponseDTO>(R"({"result":{"amount":"100"}})").isEmpty());
        QVERIFY(!failureOf<TapiSwishPaymentResponseDTO>(R"({"result":{"amount":null}})").isEmpty());
    }

    void swishAmountsAndRefundFields()
    {
        const auto payment = read<TapiSwishPaymentResponseDTO>(
            R"({"statusCode":200,"result":{"amount":100,"additionalInformation":"x"}})");
        QCOMPARE(payment->Result->Amount, Money::fromUnits(100));
        // The payment result does not write additionalInformation back, although it stood in the
        // JSON; the refund result below holds it and writes it.
        QCOMPARE(written(payment->Result), QByteArray(R"({"amount":100})"));
        const auto refund = read<TapiSwishRefundResponseDTO>(
            R"({"statusCode":400,"error":"x","result":{"amount":99.5,"additionalInformation":"y"}})");
        QCOMPARE(refund->StatusCode, 400);
        QCOMPARE(refund->Error.GetValue(), QStringLiteral("x"));
        QCOMPARE(refund->Result->AdditionalInformation.GetValue(), QStringLiteral("y"));
        QCOMPARE(written(refund->Result), QByteArray(R"({"amount":99.5,"additionalInformation":"y"})"));
        const auto bare = read<TapiSwishPaymentResponseDTO>(R"({"statusCode":400,"error":"x"})");
        QVERIFY(!bare->Result);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestPaymentMessages)
#include "tst_paymentmessages.moc"
