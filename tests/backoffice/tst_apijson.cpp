/*
 * Checks, in data-driven Qt tests, the exact text that values become on their way to the back
 * office and the values that come back from such text. Rows mostly pair an input with one literal
 * result, so a change in spacing, digit count or letter case shows as a failure. Several tests go
 * both ways: what the writer or encoder produced is handed to the parser or decoder and must give
 * the starting value again. Amounts and passed-back numbers are followed as digits rather than as
 * doubles. The date-time rows depend on the local time zone of the test process.
 */
#include "backoffice/model/ApiBase64.h"
#include "backoffice/model/ApiDateTime.h"
#include "backoffice/model/ApiFieldKinds.h"
#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "support/main/TestMain.h"

#include <cmath>
#include <limits>

#include <QDateTime>
#include <QTest>

// The wire form of the back-office bodies: the compact writer's escapes and number forms, the parser's
// exact numbers and its refusals, Base64 with its line breaks, and the date-time texts.
class TestApiJson : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows hold the text and its complete JSON form, quotes included. Control characters without a
    // short escape, and anything beyond ASCII, take the four-digit form with small hex letters, so
    // the written bytes are pure ASCII.
    void stringEscapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("plain") << QStringLiteral("Kasse 3") << QByteArray(R"("Kasse 3")");
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
        QTest::newRow("named controls") << QStringLiteral("\b\t\n\f\r") << QByteArray("\"\\b\\t\\n\\f\\r\"");
        QTest::newRow("other controls") << QString(QChar(1)) + QChar(31) << QByteArray(R"("\u0001\u001f")");
        // JSON itself would allow character 127 unescaped, but the writer escapes it. Its
        // neighbour 126, the tilde in the next row, stays as it is.
        QTest::newRow("delete") << QString(QChar(127)) << QByteArray(R"("\u007f")");
        QTest::newRow("tilde stays") << QStringLiteral("~") << QByteArray(R"("~")");
        QTest::newRow("solidus stays") << QStringLiteral("a/b") << QByteArray(R"("a/b")");
        QTest::newRow("norwegian letters")
            << QStringLiteral("æøåÆØÅ") << QByteArray(R"("\u00e6\u00f8\u00e5\u00c6\u00d8\u00c5")");
        QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray(R"("\u20ac")");
        // The four UTF-8 bytes are one character, U+1F600, which a QString holds as two UTF-16
        // units. Each unit is escaped on its own, giving the pair d83d and de00.
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\xF0\x9F\x98\x80") << QByteArray(R"("\ud83d\ude00")");
    }
    void stringEscapes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QCOMPARE(ApiJsonWriter::write(ApiJsonValue::string(text)), written);
        // What the writer escapes, the parser reads back.
        QCOMPARE(ApiJsonParser::parse(written).text(), text);
    }

    // Doubles are written with at most fifteen significant digits and no trailing zeros. The rows
    // around each limit fix where the fixed form gives way to the exponent form.
    void doubleForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("zero") << 0.0 << "0";
        // The sign of a negative zero is dropped, so both zeros give the same text.
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("negative") << -2.5 << "-2.5";
        // The sum is 0.30000000000000004 as a double. Rounded to fifteen significant digits only
        // 0.3 is left.
        QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << "0.3";
        QTest::newRow("a third") << 1.0 / 3.0 << "0.333333333333333";
        QTest::newRow("two thirds rounded") << 2.0 / 3.0 << "0.666666666666667";
        QTest::newRow("fifteen digits fixed") << 123456789012345.0 << "123456789012345";
        // Sixteen digits before the point are one too many for the fixed form. The value is
        // rounded to fifteen, so ...3456 ends in 346, and the exponent has neither a plus sign nor
        // leading zeros.
        QTest::newRow("sixteen digits exponent") << 1234567890123456.0 << "1.23456789012346E15";
        QTest::newRow("large") << 1e20 << "1E20";
        // The lower limit of the fixed form: 0.00001 is still written out, while a tenth of it in
        // the next row becomes 1E-6.
        QTest::newRow("smallest fixed") << 0.00001 << "0.00001";
        QTest::newRow("small exponent") << 0.000001 << "1E-6";
        QTest::newRow("small with digits") << 1.5e-7 << "1.5E-7";
    }
    void doubleForms()
    {
        QFETCH(double, value);
        QFETCH(QString, written);
        QCOMPARE(ApiJsonWriter::formatDouble(value), written);
    }

    // JSON has no text for these values. The refusal comes when the value is built, so the writer
    // never gets to see one.
    void nonFiniteNumbersAreRefused()
    {
        QVERIFY_THROWS_EXCEPTION(Exception, ApiJsonValue::number(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY_THROWS_EXCEPTION(Exception, ApiJsonValue::number(std::numeric_limits<double>::infinity()));
    }

    void integersAndAmountsAreExact()
    {
        QCOMPARE(ApiJsonWriter::write(ApiJsonValue::integer(-2147483648LL)), QByteArray("-2147483648"));
        // The first argument counts units of the last decimal and the second says how many
        // decimals there are: 1250 with 2 is 12.50. The closing zero is not written.
        QCOMPARE(ApiJsonWriter::write(TapiFieldKind<Money>::toJson(Money::fromDecimal(1250, 2))),
                 QByteArray("12.5"));
        // An amount below one keeps its leading zero and its sign: -25 with 3 decimals is -0.025.
        QCOMPARE(ApiJsonWriter::write(TapiFieldKind<Money>::toJson(Money::fromDecimal(-25, 3))),
                 QByteArray("-0.025"));
        QCOMPARE(ApiJsonWriter::write(TapiFieldKind<Money>::toJson(Money::fromUnits(3))), QByteArray("3"));
    }

    void objectKeepsMemberOrder()
    {
        auto inner = ApiJsonArray::create();
        inner->append(ApiJsonValue::boolean(true));
        // A default-constructed value is JSON null.
        inner->append(ApiJsonValue());
        inner->append(ApiJsonValue::string(QStringLiteral("x")));
        ApiJsonObject object;
        // The keys are not in alphabetical order, so storage that sorted them would fail the
        // comparison below.
        object.add(QStringLiteral("zeta"), ApiJsonValue::integer(1));
        object.add(QStringLiteral("alpha"), ApiJsonValue::array(inner));
        object.add(QStringLiteral("mid"), ApiJsonValue::object(ApiJsonObject::create()));
        QCOMPARE(ApiJsonWriter::write(object), QByteArray(R"({"zeta":1,"alpha":[true,null,"x"],"mid":{}})"));
    }

    // A reply need not be an object or an array; a single literal, string or number is a complete
    // document too.
    void parserReadsBareValues()
    {
        QCOMPARE(ApiJsonParser::parse("true").type(), ApiJsonValue::Type::Boolean);
        QVERIFY(ApiJsonParser::parse("true").toBool());
        QVERIFY(ApiJsonParser::parse("null").isNull());
        QCOMPARE(ApiJsonParser::parse(R"("tekst")").text(), QStringLiteral("tekst"));
        const ApiJsonValue number = ApiJsonParser::parse("12.5");
        QCOMPARE(number.type(), ApiJsonValue::Type::Number);
        QCOMPARE(number.toDouble(), 12.5);
    }

    void parserKeepsNumberDigits()
    {
        // The parsed value keeps the digits as they stood, closing zero included, and the amount
        // is made from those digits. 1234.560 therefore equals 123456 with two decimals.
        const ApiJsonValue amount = ApiJsonParser::parse("1234.560");
        QCOMPARE(amount.text(), QStringLiteral("1234.560"));
        QCOMPARE(TapiFieldKind<Money>::fromJson(amount, QStringLiteral("amount")),
                 Money::fromDecimal(123456, 2));
        // Beyond what a double holds exactly, the digits still give the amount.
        const ApiJsonValue large = ApiJsonParser::parse("9007199254.740993");
        // As millionths this is 9007199254740993, which is 2 to the power 53 plus 1, the first
        // whole number a double cannot hold. A detour through double would lose the last digit.
        QCOMPARE(TapiFieldKind<Money>::fromJson(large, QStringLiteral("amount")),
                 Money::fromDecimal(9007199254740993LL, 6));
        // The largest unsigned 64-bit number, 2 to the power 64 minus 1. It is still typed as an
        // integer and keeps its digits, although no signed 64-bit integer can hold it.
        const ApiJsonValue beyondSigned = ApiJsonParser::parse("18446744073709551615");
        QCOMPARE(beyondSigned.type(), ApiJsonValue::Type::Integer);
        QCOMPARE(beyondSigned.text(), QStringLiteral("18446744073709551615"));
        // The conversion to an amount raises instead of wrapping round to a wrong figure.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 TapiFieldKind<Money>::fromJson(beyondSigned, QStringLiteral("amount")));
    }

    // A free object that the back office hands out and takes back travels unchanged, whatever the locale.
    void passedBackNumbersKeepTheirPoint_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("first");
        QTest::newRow("amount in a list") << QByteArray("[100.25,3]") << 100.25;
        // The exponent moves the point two places, so the value is -0.00125, yet the text must go
        // out again with its exponent.
        QTest::newRow("negative with exponent") << QByteArray(R"({"rate":-0.125E-2})") << -0.00125;
        // The small e and the exponent survive the journey. Formatted anew as a double, the same
        // value would be written 2000.
        QTest::newRow("exponent without point") << QByteArray("[2e3]") << 2000.0;
    }
    void passedBackNumbersKeepTheirPoint()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, first);
        const ApiJsonValue value = ApiJsonParser::parse(text);
        // A parsed number is written with the text it was read from, so the bytes must match those
        // that came in.
        QCOMPARE(ApiJsonWriter::write(value), text);
        // Takes the first number out of either container: the first item of a list, or the value
        // of an object's first member.
        const ApiJsonValue number = value.type() == ApiJsonValue::Type::Array
                                        ? value.toArray()->items().first()
                                        : value.toObject()->members().first().second;
        QCOMPARE(number.toDouble(), first);
    }

    void parserKeepsObjectsInOrderAndFindsTheFirstOfTwins()
    {
        // The key b occurs twice, with another member in between.
        const ApiJsonValue value = ApiJsonParser::parse(R"({"b":1,"a":{"c":[1,2]},"b":2})");
        QCOMPARE(value.type(), ApiJsonValue::Type::Object);
        // Both twins are kept and written in their old places; the later one does not replace the
        // earlier one.
        QCOMPARE(ApiJsonWriter::write(value), QByteArray(R"({"b":1,"a":{"c":[1,2]},"b":2})"));
        // The look-up stops at the first match, so it gives 1 and not 2.
        QCOMPARE(value.toObject()->find(QStringLiteral("b"))->toInteger(), 1);
        QVERIFY(!value.toObject()->find(QStringLiteral("missing")));
    }

    // The position in the message counts bytes from 1. Text that breaks off is reported one past
    // its end: the five bytes of the first row give byte 6.
    void parserRefusesBadText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("truncated object")
            << QByteArray("{\"a\":") << "The reply is not valid JSON: error at byte 6";
        QTest::newRow("bare word") << QByteArray("{bad") << "The reply is not valid JSON: error at byte 2";
        QTest::newRow("trailing text")
            << QByteArray("{} x") << "The reply is not valid JSON: error at byte 4";
        // The byte C3 opens a two-byte character, but the closing quote follows instead of the
        // second byte. The quote is byte 5, and that is where the error is reported.
        QTest::newRow("broken utf-8")
            << QByteArray("\"bl\xC3\"") << "The reply is not valid JSON: error at byte 5";
        // One bracket more than the limit, and none of them closed. The depth message must still
        // win over the one for invalid JSON, so the depth has to be checked as brackets open and
        // not at the end.
        QTest::newRow("too deep")
            << QByteArray(ApiJsonParser::MaxDepth + 1, '[')
            << QStringLiteral("The reply is nested deeper than %1 levels").arg(ApiJsonParser::MaxDepth);
    }
    void parserRefusesBadText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // The exception is caught by hand because its text matters here, not just the fact that it
        // was raised.
        try {
            ApiJsonParser::parse(text);
            QFAIL("parsed");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The encoder ends a line with a carriage return and line feed after 76 characters. As 3 bytes
    // make 4 characters, that is after 57 bytes.
    void base64_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("three bytes") << QByteArray("Man") << "TWFu";
        QTest::newRow("padding") << QByteArray("Ma") << "TWE=";
        // A full line gets its break even when nothing follows it.
        QTest::newRow("57 bytes end the line")
            << QByteArray(57, 'x') << QString(QByteArray(57, 'x').toBase64()) + "\r\n";
        // The 58th byte opens a second line. That line is short, so it has no break after it;
        // mid(76) picks out the characters of this last byte.
        QTest::newRow("58 bytes start a second line") << QByteArray(58, 'x')
                                                      << QString(QByteArray(57, 'x').toBase64()) + "\r\n" +
                                                             QString(QByteArray(58, 'x').toBase64().mid(76));
        // Twice 57 bytes fill two lines exactly, and the second one gets its break as well.
        QTest::newRow("114 bytes end two lines")
            << QByteArray(114, 'y')
            << QString(QByteArray(114, 'y').toBase64().left(76)) + "\r\n" +
                   QString(QByteArray(114, 'y').toBase64().mid(76)) + "\r\n";
    }
    void base64()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(ApiBase64::encode(bytes), text);
        QCOMPARE(ApiBase64::decode(text), bytes);
    }

    void base64ReadingSkipsOtherCharacters()
    {
        // A line break in the middle of a group of four does not disturb the decoding, which the
        // encoder's own breaks rely on.
        QCOMPARE(ApiBase64::decode(u"TW\r\nFu"), QByteArray("Man"));
        // Skipped characters do not count towards a group. The four letters already make three
        // bytes, and the surplus equals signs add nothing.
        QCOMPARE(ApiBase64::decode(u"!!T W F u=="), QByteArray("Man"));
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all += char(i);
        // Covers every byte value. At 256 bytes the text also spans several lines, so the breaks
        // are part of the round trip.
        QCOMPARE(ApiBase64::decode(ApiBase64::encode(all)), all);
    }

    void dateTimeOutput()
    {
        QCOMPARE(ApiDateTime::format(QDateTime(QDate(2024, 3, 1), QTime(13, 45, 7, 123))),
                 QStringLiteral("2024-03-01T13:45:07.123"));
        QCOMPARE(ApiDateTime::format(ApiDateTime::zero()), QStringLiteral("1899-12-30T00:00:00.000"));
        // An invalid date-time has no text of its own and is written as the zero date.
        QCOMPARE(ApiDateTime::format(QDateTime()), QStringLiteral("1899-12-30T00:00:00.000"));
        // A local time the clock skipped is written as the summer time it became, never as the zero.
        QCOMPARE(ApiDateTime::format(QDateTime(QDate(2024, 3, 31), QTime(2, 30))),
                 QStringLiteral("2024-03-31T03:30:00.000"));
        // Written as the till's local time, whatever zone the value came in.
        QCOMPARE(ApiDateTime::format(QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC)),
                 QStringLiteral("2024-03-01T13:00:00.000"));
    }

    // The tests run in Europe/Oslo: UTC+1 in March, UTC+2 in July.
    void dateTimeReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // Builds the expected local time in 2024 from its parts, so that the rows stay short.
        const auto at = [](int month, int day, int h, int m, int s, int ms) {
            return QDateTime(QDate(2024, month, day), QTime(h, m, s, ms));
        };
        QTest::newRow("without zone as written") << "2024-03-01T13:45:07.123" << at(3, 1, 13, 45, 7, 123);
        QTest::newRow("minutes only") << "2024-03-01T12:00" << at(3, 1, 12, 0, 0, 0);
        QTest::newRow("date alone is midnight") << "2024-03-01" << at(3, 1, 0, 0, 0, 0);
        QTest::newRow("Z gives local time") << "2024-03-01T12:00:00Z" << at(3, 1, 13, 0, 0, 0);
        // Same clock time as the row above but two hours on instead of one: the offset is that of
        // the date being read, not of the day the test runs.
        QTest::newRow("Z in summer") << "2024-07-01T12:00:00Z" << at(7, 1, 14, 0, 0, 0);
        QTest::newRow("short offset gives local time")
            << "2024-03-01T12:00:00+01:00" << at(3, 1, 12, 0, 0, 0);
        // A negative offset is added to reach UTC: 12:00 plus 5:30 is 17:30, and Oslo in March is
        // one hour ahead, so 18:30.
        QTest::newRow("negative offset") << "2024-03-01T12:00:00-05:30" << at(3, 1, 18, 30, 0, 0);
        QTest::newRow("offset with milliseconds")
            << "2024-03-01T12:00:00.123+01:00" << at(3, 1, 12, 0, 0, 123);
        // Digits beyond the milliseconds are cut off, so .1234567 becomes 123.
        QTest::newRow("seven fraction digits with offset")
            << "2024-03-01T12:00:00.1234567+01:00" << at(3, 1, 12, 0, 0, 123);
        QTest::newRow("seven fraction digits with offset in summer")
            << "2024-07-01T12:00:00.1234567+02:00" << at(7, 1, 12, 0, 0, 123);
        QTest::newRow("four fraction digits with Z")
            << "2024-03-01T12:00:00.1234Z" << at(3, 1, 13, 0, 0, 123);
        QTest::newRow("seven fraction digits with Z")
            << "2024-03-01T12:00:00.1234567Z" << at(3, 1, 13, 0, 0, 123);
        // 20:30 plus five hours is 01:30 UTC on 2 March, hence 02:30 in Oslo. The fraction is cut
        // to 999; rounding it would have moved the time on to the next second.
        QTest::newRow("seven fraction digits, negative offset across midnight")
            << "2024-03-01T20:30:00.9999999-05:00" << at(3, 2, 2, 30, 0, 999);
        QTest::newRow("seven fraction digits without zone as written")
            << "2024-03-01T12:00:00.1234567" << at(3, 1, 12, 0, 0, 123);
        // On this night the clock goes from 02:00 straight to 03:00, so 02:30 never occurs and is
        // read as one hour later. The next two rows check that the times on either side stay put.
        QTest::newRow("the hour the clock skips") << "2024-03-31T02:30:00" << at(3, 31, 3, 30, 0, 0);
        QTest::newRow("the last minute before the clock skips")
            << "2024-03-31T01:59:59.999" << at(3, 31, 1, 59, 59, 999);
        QTest::newRow("the first minute after the clock skipped")
            << "2024-03-31T03:00:00" << at(3, 31, 3, 0, 0, 0);
        // This time occurs twice that night. The expected value is built by QDateTime from the
        // same clock time, so the parser has to settle on the same one of the two.
        QTest::newRow("the hour the clock repeats") << "2024-10-27T02:30:00" << at(10, 27, 2, 30, 0, 0);
        // The zero date is recognised before any zone conversion. Converted like other times, it
        // would become 01:00 local and no longer equal the unset value.
        QTest::newRow("unset in UTC") << "1899-12-30T00:00:00Z" << ApiDateTime::zero();
        QTest::newRow("unset with a UTC offset") << "1899-12-30T00:00:00.000+00:00" << ApiDateTime::zero();
        // Midnight on 1 January of year 1 also counts as unset and is turned into the same zero
        // value.
        QTest::newRow(".NET's unset in UTC") << "0001-01-01T00:00:00Z" << ApiDateTime::zero();
        // Only the exact midnight is special. One second later the usual conversion applies again,
        // and 00:00:01 UTC becomes 01:00:01.
        QTest::newRow("a second after the unset in UTC")
            << "1899-12-30T00:00:01Z" << QDateTime(QDate(1899, 12, 30), QTime(1, 0, 1));
        QTest::newRow("hour 24 is the next midnight") << "2024-03-01T24:00:00" << at(3, 2, 0, 0, 0, 0);
        QTest::newRow("second 60 is the next minute") << "2024-03-01T23:59:60" << at(3, 2, 0, 0, 0, 0);
        QTest::newRow("quotes ignored") << "\"2024-03-01\"" << at(3, 1, 0, 0, 0, 0);
        // From here on the expected value is an invalid date-time, which stands for text the
        // parser refuses.
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("month 13") << "2024-13-01" << QDateTime();
        QTest::newRow("30 February") << "2024-02-30" << QDateTime();
        QTest::newRow("hour 25") << "2024-03-01T25:00" << QDateTime();
        // Hour 24 is accepted only as midnight itself; with minutes after it the text is refused.
        QTest::newRow("hour 24 with minutes") << "2024-03-01T24:30" << QDateTime();
        QTest::newRow("space for T") << "2024-03-01 12:00" << QDateTime();
        QTest::newRow("offset without minutes") << "2024-03-01T12:00:00+01" << QDateTime();
        QTest::newRow("a number") << "12" << QDateTime();
        QTest::newRow("words") << "i morgen" << QDateTime();
    }
    void dateTimeReading()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // Refused text gives an invalid result here rather than an exception.
        const QDateTime read = ApiDateTime::parse(text);
        QCOMPARE(read.isValid(), expected.isValid());
        if (expected.isValid()) {
            // QDateTime compares points in time, so a result still in UTC would pass the
            // comparison below. The time spec is therefore checked on its own.
            QCOMPARE(read.timeSpec(), Qt::LocalTime);
            QCOMPARE(read, expected);
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestApiJson)
#include "tst_apijson.moc"
