/*
 * Pins down how each kind of message property is read from JSON and written back, using a made-up
 * message with one property of every kind. A message lists its properties as pairs of name and
 * member, and loading and writing both work from that list. The reading rows go through the
 * parser, into the message, and out again as display text; the writing tests compare whole JSON
 * texts, so member order counts too. The rules differ by kind: some take a null or a wrong type as
 * a default, others raise. The last tests apply them to the real status, identity and
 * payment-provider messages.
 */
#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "backoffice/model/ApiMessage.h"
#include "backoffice/model/IdentityMessageProperties.h"
#include "backoffice/model/IdentityMessages.h"
#include "backoffice/model/PaymentProviderMessageProperties.h"
#include "backoffice/model/PaymentProviderMessages.h"
#include "backoffice/model/StatusMessageProperties.h"
#include "backoffice/model/StatusMessages.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTest>

namespace {

// One byte wide, which is what the row with the value 300 relies on.
enum class TestColour : quint8
{
    Red = 0,
    Green = 1
};

// Hands itself to its base as the template argument, so that the base can reach the property list
// below and create objects of this type.
struct TapiTestChildDto final : TapiMessage<TapiTestChildDto>
{
    int Id = 0;
    TNullable<QString> Name;

    // Names are given as the member is spelled. The JSON key is derived from them, so Id is read
    // and written as id.
    template <class Visit> static void VisitProperties(Visit&& visit)
    {
        using M = TapiTestChildDto;
        visit("Id", &M::Id);
        visit("Name", &M::Name);
    }
};
using IapiTestChildDto = std::shared_ptr<TapiTestChildDto>;

// One property of every kind, in the order they are declared.
struct TapiKindsDto final : TapiMessage<TapiKindsDto>
{
    int Count = 0;
    double Factor = 0.0;
    bool Flag = false;
    // A default QDateTime would be invalid, so the member starts at the zero date instead.
    QDateTime When = ApiDateTime::zero();
    Money Amount;
    TestColour Colour = TestColour::Red;
    // The nullable members can tell a missing value from an empty one or a zero.
    TNullable<QString> Text;
    TNullable<int> Number;
    TNullable<double> Ratio;
    TNullable<bool> Maybe;
    TNullable<QDateTime> Stamp;
    TNullable<Money> Price;
    // Has no separate mark for absent: empty bytes are treated as no data and left out when
    // written.
    QByteArray Data;
    IapiTestChildDto Child;
    // The list itself may be absent, which is not the same as present and empty; the two are
    // written differently.
    TapiList<IapiTestChildDto> Children;
    TapiList<int> Ids;
    TapiList<TNullable<QString>> Names;
    // Holds free JSON whose keys are passed on as they are, without the rule that turns property
    // names into keys.
    ApiJsonObjectPtr Extra;
    // The final underscore is dropped in the key, which is type.
    int Type_ = 0;
    TNullable<QString> VATNo;

    // The order of these calls is the order of the members in the written JSON. Swapping two of
    // them breaks the tests that compare whole texts, even if the members stay where they are.
    template <class Visit> static void VisitProperties(Visit&& visit)
    {
        using M = TapiKindsDto;
        visit("Count", &M::Count);
        visit("Factor", &M::Factor);
        visit("Flag", &M::Flag);
        visit("When", &M::When);
        visit("Amount", &M::Amount);
        visit("Colour", &M::Colour);
        visit("Text", &M::Text);
        visit("Number", &M::Number);
        visit("Ratio", &M::Ratio);
        visit("Maybe", &M::Maybe);
        visit("Stamp", &M::Stamp);
        visit("Price", &M::Price);
        visit("Data", &M::Data);
        visit("Child", &M::Child);
        visit("Children", &M::Children);
        visit("Ids", &M::Ids);
        visit("Names", &M::Names);
        visit("Extra", &M::Extra);
        visit("Type_", &M::Type_);
        visit("VATNo", &M::VATNo);
    }
};

// Callers must name T themselves, since it cannot be deduced from a lambda passed for the
// std::function.
template <class T> QString shown(const TNullable<T>& value, const std::function<QString(const T&)>& text)
{
    return value.HasValue() ? text(value.Value()) : QStringLiteral("<none>");
}

QString shownChild(const IapiTestChildDto& child)
{
    if (!child)
        return QStringLiteral("<none>");
    return QStringLiteral("{%1,%2}").arg(child->Id).arg(
        child->Name.GetValueOrDefault(QStringLiteral("<none>")));
}

// What the test sees of one property after Load, as text.
QString shownProperty(const TapiKindsDto& m, const QString& key)
{
    // QString::number keeps six significant digits by default, which is enough for the short
    // doubles in the rows.
    const auto number = [](double v) { return QString::number(v); };
    const auto dateTime = [](const QDateTime& v) { return ApiDateTime::format(v); };
    if (key == QLatin1String("count"))
        return QString::number(m.Count);
    if (key == QLatin1String("factor"))
        return number(m.Factor);
    if (key == QLatin1String("flag"))
        return m.Flag ? QStringLiteral("true") : QStringLiteral("false");
    if (key == QLatin1String("when"))
        return dateTime(m.When);
    if (key == QLatin1String("amount"))
        return m.Amount.toPlainString();
    if (key == QLatin1String("colour"))
        return QString::number(int(m.Colour));
    if (key == QLatin1String("text"))
        return shown<QString>(m.Text,
                              [](const QString& v) { return QLatin1Char('\'') + v + QLatin1Char('\''); });
    if (key == QLatin1String("number"))
        return shown<int>(m.Number, [](int v) { return QString::number(v); });
    if (key == QLatin1String("ratio"))
        return shown<double>(m.Ratio, number);
    if (key == QLatin1String("maybe"))
        return shown<bool>(m.Maybe,
                           [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); });
    if (key == QLatin1String("stamp"))
        return shown<QDateTime>(m.Stamp, dateTime);
    if (key == QLatin1String("price"))
        return shown<Money>(m.Price, [](const Money& v) { return v.toPlainString(); });
    if (key == QLatin1String("data"))
        return m.Data.isEmpty() ? QStringLiteral("<empty>") : QString::fromLatin1(m.Data);
    if (key == QLatin1String("child"))
        return shownChild(m.Child);
    if (key == QLatin1String("children")) {
        if (!m.Children)
            return QStringLiteral("<none>");
        QStringList items;
        for (const IapiTestChildDto& child : *m.Children)
            items << shownChild(child);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (key == QLatin1String("ids")) {
        if (!m.Ids)
            return QStringLiteral("<none>");
        QStringList items;
        for (int id : *m.Ids)
            items << QString::number(id);
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (key == QLatin1String("names")) {
        if (!m.Names)
            return QStringLiteral("<none>");
        QStringList items;
        // Takes the value without a fallback. That works because loading leaves null elements out,
        // so each name in a loaded list has a value.
        for (const TNullable<QString>& name : *m.Names)
            items << name.Value();
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (key == QLatin1String("extra"))
        return m.Extra ? QString::fromLatin1(ApiJsonWriter::write(*m.Extra)) : QStringLiteral("<none>");
    if (key == QLatin1String("type"))
        return QString::number(m.Type_);
    // A mistyped key in a row ends up here and fails the comparison instead of passing unnoticed.
    return QStringLiteral("<unknown key>");
}

IapiTestChildDto child(int id, const QString& name)
{
    auto result = TapiTestChildDto::Create();
    result->Id = id;
    result->Name = name;
    return result;
}

} // namespace

// The reading and writing rules of every kind of message property, then the status, identity and
// payment-provider messages declared with them.
class TestApiMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void jsonKeys_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("key");
        QTest::newRow("camel case") << "CashPointId"
                                    << "cashPointId";
        // Just the first letter is made small, so a run of capitals gives the odd-looking vATNo.
        QTest::newRow("only the first letter") << "VATNo"
                                               << "vATNo";
        // Only an underscore at the very end is dropped.
        QTest::newRow("underscore inside stays") << "Ra_Faarbarn1"
                                                 << "ra_Faarbarn1";
        QTest::newRow("final underscore dropped") << "Type_"
                                                  << "type";
        QTest::newRow("already small") << "isActive"
                                       << "isActive";
    }
    void jsonKeys()
    {
        QFETCH(QString, property);
        QFETCH(QString, key);
        QCOMPARE(ApiJsonKey(property), key);
    }

    // Each row loads {"<key>": <value>} (with a date for the plain date-time unless that is the key) and
    // shows the property, or expects Load to fail.
    void reading_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value"); // empty: the key is absent
        QTest::addColumn<QString>("expected"); // "error": Load raises

        // The value is taken as raw bytes of JSON text, so letters beyond ASCII reach the parser
        // as UTF-8.
        const auto row = [](const char* name, const char* key, const char* value, const char* expected) {
            QTest::newRow(name) << QString::fromLatin1(key) << QByteArray(value)
                                << QString::fromUtf8(expected);
        };
        // Plain integers are forgiving: null, a wrong type or unreadable text gives 0 and no
        // error.
        row("integer absent", "count", "", "0");
        row("integer null", "count", "null", "0");
        row("integer", "count", "12", "12");
        row("integer from text", "count", "\"12\"", "12");
        row("integer from true", "count", "true", "0");
        // A fraction is not cut to 12; the whole value counts as unreadable and gives 0.
        row("integer from a fraction", "count", "12.5", "0");
        row("integer from words", "count", "\"tolv\"", "0");
        // Only the low 32 bits are kept: 3000000000 minus 4294967296 is -1294967296.
        row("integer low 32 bits", "count", "3000000000", "-1294967296");

        // A plain double may be absent and is then 0, but a key that is present must hold a
        // number. Null and text raise, unlike for integers.
        row("double absent", "factor", "", "0");
        row("double", "factor", "2.5", "2.5");
        row("double from integer", "factor", "3", "3");
        row("double null", "factor", "null", "error");
        row("double from text", "factor", "\"2.5\"", "error");
        row("double from true", "factor", "true", "error");

        // Booleans are as strict as doubles: absent gives false, and anything but true or false
        // raises.
        row("boolean absent", "flag", "", "false");
        row("boolean", "flag", "true", "true");
        row("boolean null", "flag", "null", "error");
        row("boolean from number", "flag", "1", "error");
        row("boolean from text", "flag", "\"true\"", "error");

        // A plain date-time must be in the message. Here a missing key raises too, where the other
        // plain kinds fall back to their defaults.
        row("date-time absent", "when", "", "error");
        row("date-time null", "when", "null", "error");
        row("date-time empty text", "when", "\"\"", "error");
        row("date-time number", "when", "5", "error");
        row("date-time", "when", "\"2024-03-01T13:45:07.123\"", "2024-03-01T13:45:07.123");
        row("date-time date alone", "when", "\"2024-03-01\"", "2024-03-01T00:00:00.000");
        // The offset equals Oslo's in March, so the clock time stays, and the seven fraction
        // digits are cut to three.
        row("date-time long offset", "when", "\"2024-03-01T12:00:00.1234567+01:00\"",
            "2024-03-01T12:00:00.123");

        row("amount absent", "amount", "", "0");
        // The closing zero is lost in the display text, while the amount is the same.
        row("amount exact", "amount", "12.50", "12.5");
        row("amount integer", "amount", "1234", "1234");
        // Exponents are understood: 1E2 is 100.
        row("amount exponent", "amount", "1E2", "100");
        // Amounts keep six decimals. 0.1234565 lies exactly halfway and goes up to 0.123457.
        row("amount beyond millionths rounded", "amount", "0.1234565", "0.123457");
        row("amount null", "amount", "null", "error");
        row("amount from text", "amount", "\"12\"", "error");

        // Enumerations are read by the integer rules, so a number given as text is accepted.
        row("enumeration absent", "colour", "", "0");
        row("enumeration", "colour", "1", "1");
        // The one-byte type keeps the low 8 bits: 300 minus 256 is 44. No error is raised although
        // 44 is not a named colour.
        row("enumeration low 8 bits", "colour", "300", "44");
        row("enumeration from text", "colour", "\"1\"", "1");

        row("optional string absent", "text", "", "<none>");
        row("optional string null", "text", "null", "<none>");
        // Empty text is a value and stays apart from null, which leaves the property unset.
        row("optional string empty", "text", "\"\"", "''");
        row("optional string", "text", "\"Tromsø\"", "'Tromsø'");
        // Values that are not strings are taken as their JSON text. The number keeps its digits,
        // so the closing zero of 12.50 remains.
        row("optional string from number", "text", "12.50", "'12.50'");
        row("optional string from true", "text", "true", "'true'");
        // An object is written out again in compact form, so the blank after the colon goes.
        row("optional string from object", "text", "{\"a\": [1]}", "'{\"a\":[1]}'");

        row("optional integer null", "number", "null", "<none>");
        row("optional integer", "number", "5", "5");
        // Unreadable text gives 0, as for a plain integer. Only null or a missing key leaves the
        // property unset.
        row("optional integer from words", "number", "\"x\"", "0");

        row("optional double null", "ratio", "null", "<none>");
        row("optional double", "ratio", "2.5", "2.5");
        // Being optional excuses null or a missing key, but not a wrong type, which raises as for
        // a plain double.
        row("optional double from text", "ratio", "\"x\"", "error");

        row("optional boolean null", "maybe", "null", "<none>");
        row("optional boolean", "maybe", "false", "false");
        row("optional boolean from number", "maybe", "0", "error");

        // An optional date-time may be missing or null, but text that is there has to be a date;
        // an empty string raises.
        row("optional date-time absent", "stamp", "", "<none>");
        row("optional date-time null", "stamp", "null", "<none>");
        row("optional date-time empty text", "stamp", "\"\"", "error");
        row("optional date-time not a date", "stamp", "\"snart\"", "error");
        // The Z marks UTC, so 12:00 is read as 13:00 local time in March.
        row("optional date-time Z", "stamp", "\"2024-03-01T12:00:00Z\"", "2024-03-01T13:00:00.000");

        row("optional amount null", "price", "null", "<none>");
        row("optional amount", "price", "9.99", "9.99");
        row("optional amount from text", "price", "\"9.99\"", "error");

        row("bytes absent", "data", "", "<empty>");
        // Null and a missing key give the same empty bytes.
        row("bytes null", "data", "null", "<empty>");
        row("bytes", "data", "\"TWFu\"", "Man");
        // The value is a JSON string with an escaped line break inside the Base64 text. The parser
        // turns it into real characters, which the decoder then skips.
        row("bytes with line break", "data", "\"TW\\r\\nFu\"", "Man");

        row("child absent", "child", "", "<none>");
        row("child null", "child", "null", "<none>");
        // Only the id is in the JSON, so the child's name stays unset.
        row("child", "child", "{\"id\": 3}", "{3,<none>}");
        row("child not an object", "child", "5", "error");
        // An empty array does not count as a missing child; anything other than an object or null
        // raises.
        row("child an array", "child", "[]", "error");

        row("message list absent", "children", "", "<none>");
        row("message list null", "children", "null", "<none>");
        row("message list empty", "children", "[]", "[]");
        // Null elements are dropped, so a loaded list can be shorter than the one in the JSON.
        row("message list skips null", "children", "[null, {\"id\": 1, \"name\": \"a\"}]", "[{1,a}]");
        row("message list element not an object", "children", "[5]", "error");
        row("message list not a list", "children", "{}", "error");

        row("integer list absent", "ids", "", "<none>");
        // Null is dropped, and the rest follow the integer rules: the text 2 is read as 2, while
        // true becomes 0 and stays in the list.
        row("integer list", "ids", "[1, null, \"2\", true]", "[1,2,0]");
        row("integer list not a list", "ids", "5", "error");

        row("string list empty", "names", "[]", "[]");
        // Null is dropped here too, and the number 5 is taken as its text.
        row("string list", "names", "[\"a\", null, 5]", "[a,5]");

        row("raw object absent", "extra", "", "<none>");
        row("raw object null", "extra", "null", "<none>");
        // The capitals and underscores of the inner key are kept.
        row("raw object", "extra", "{\"POS_Ol_Id\": [1]}", "{\"POS_Ol_Id\":[1]}");
        row("raw object not an object", "extra", "5", "error");

        row("key without the final underscore", "type", "7", "7");
    }
    void reading()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);

        QByteArray text = "{";
        // A missing date-time would raise in each row, so every other key gets this valid one
        // alongside. For count with the value 12 the text is {"when": "2024-01-01", "count": 12}.
        if (key != QLatin1String("when"))
            text += "\"when\": \"2024-01-01\"";
        // An empty value leaves the key out. The comma is added only when the text already holds
        // more than the opening brace.
        if (!value.isEmpty())
            text += (text.size() > 1 ? ", \"" : "\"") + key.toLatin1() + "\": " + value;
        text += "}";

        // Parsed outside the check below, so that a badly written row cannot pass as the expected
        // refusal by Load.
        const ApiJsonValue json = ApiJsonParser::parse(text);
        if (expected == QLatin1String("error")) {
            QVERIFY_THROWS_EXCEPTION(Exception, TapiKindsDto::Deserialize(json));
            return;
        }
        QCOMPARE(shownProperty(*TapiKindsDto::Deserialize(json), key), expected);
    }

    void readingErrorsNameTheKey()
    {
        try {
            // The message names the JSON key flag, not the member Flag. The date is there so that
            // the boolean is the value that raises.
            TapiKindsDto::Deserialize(ApiJsonParser::parse(R"({"when": "2024-01-01", "flag": null})"));
            QFAIL("loaded");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid value for \"flag\": true or false was expected"));
        }
        try {
            // Of all the missing keys only the date-time is an error, so it is the one that gets
            // named.
            TapiKindsDto::Deserialize(ApiJsonParser::parse("{}"));
            QFAIL("loaded");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("The value \"when\" is missing"));
        }
    }

    // Keys must match exactly. The JSON here uses the member names Type_ and Count, which are not
    // the keys, so both members keep their defaults.
    void keysOfTheWrongCaseAreNotRead()
    {
        const auto message =
            TapiKindsDto::Deserialize(ApiJsonParser::parse(R"({"when":"2024-01-01","Type_":5,"Count":9})"));
        QCOMPARE(message->Type_, 0);
        QCOMPARE(message->Count, 0);
    }

    void loadOfNullChangesNothingAndUnknownKeysAreIgnored()
    {
        auto message = TapiKindsDto::Create();
        message->Count = 4;
        // Null is accepted and leaves the message untouched. It does not even raise for the
        // missing date-time, as an empty object would.
        message->Load(ApiJsonValue());
        QCOMPARE(message->Count, 4);
        // Loads into the existing message, so the count of 4 is replaced, and the unknown list is
        // passed over.
        message->Load(ApiJsonParser::parse(R"({"when":"2024-01-01","count":5,"somethingNew":[1,2]})"));
        QCOMPARE(message->Count, 5);
        // Apart from null, a message can be loaded from an object only.
        QVERIFY_THROWS_EXCEPTION(Exception, TapiKindsDto::Deserialize(ApiJsonParser::parse("[1]")));
    }

    // Plain numbers, booleans, dates, amounts and enumerations have no absent state, so they are
    // written even when nobody set them. The optional kinds, bytes, child, lists and raw object
    // are left out rather than written as null.
    void newMessageWritesThePlainKindsOnly()
    {
        QCOMPARE(
            ApiJsonWriter::write(*TapiKindsDto::Create()->Serialize()),
            QByteArray(R"({"count":0,"factor":0,"flag":false,"when":"1899-12-30T00:00:00.000","amount":0,)"
                       R"("colour":0,"type":0})"));
    }

    void everyKindIsWritten()
    {
        auto message = TapiKindsDto::Create();
        message->Count = -7;
        message->Factor = 1.5;
        message->Flag = true;
        message->When = QDateTime(QDate(2024, 3, 1), QTime(13, 45, 7, 123));
        message->Amount = Money::fromDecimal(1999, 2);
        message->Colour = TestColour::Green;
        message->Text = QStringLiteral("Søk");
        // A zero here and the false two lines down are set values. They must be written, since
        // only an unset property is left out.
        message->Number = 0;
        message->Ratio = 0.25;
        message->Maybe = false;
        message->Stamp = QDateTime(QDate(2024, 3, 2), QTime(8, 0));
        message->Price = Money::fromUnits(5);
        message->Data = QByteArray("Man");
        message->Child = child(1, QStringLiteral("a"));
        message->Children = QList<IapiTestChildDto>{child(2, QStringLiteral("b"))};
        message->Ids = QList<int>{3, -4};
        message->Names = QList<TNullable<QString>>{QStringLiteral("x")};
        message->Extra = ApiJsonObject::create();
        // A key inside the raw object is written with its capitals, unlike the property names
        // around it.
        message->Extra->add(QStringLiteral("POS_Ol_Id"), ApiJsonValue::integer(9));
        message->Type_ = 2;
        message->VATNo = QStringLiteral("NO123");
        // Expects the members in the order in which the properties are visited, with enumerations
        // as numbers, 1999 hundredths as 19.99 and letters beyond ASCII escaped.
        QCOMPARE(
            ApiJsonWriter::write(*message->Serialize()),
            QByteArray(
                R"({"count":-7,"factor":1.5,"flag":true,"when":"2024-03-01T13:45:07.123","amount":19.99,)"
                R"("colour":1,"text":"S\u00f8k","number":0,"ratio":0.25,"maybe":false,)"
                R"("stamp":"2024-03-02T08:00:00.000","price":5,"data":"TWFu","child":{"id":1,"name":"a"},)"
                R"("children":[{"id":2,"name":"b"}],"ids":[3,-4],"names":["x"],"extra":{"POS_Ol_Id":9},)"
                R"("type":2,"vATNo":"NO123"})"));
    }

    void emptyAndAbsentListsTravelBackUnchanged()
    {
        const auto withEmpty = TapiKindsDto::Deserialize(
            ApiJsonParser::parse(R"({"when":"2024-01-01","children":[],"ids":[]})"));
        // The list must be present and empty. A check for emptiness alone would not tell whether
        // it had been read.
        QVERIFY(withEmpty->Children.has_value() && withEmpty->Children->isEmpty());
        const QByteArray written = ApiJsonWriter::write(*withEmpty->Serialize());
        // Searched for as one piece, so the two empty lists must also stand next to each other.
        QVERIFY(written.contains(R"("children":[],"ids":[])"));
        QVERIFY(!written.contains("names"));

        const auto withNull =
            TapiKindsDto::Deserialize(ApiJsonParser::parse(R"({"when":"2024-01-01","children":null})"));
        QVERIFY(!withNull->Children.has_value());
        // A list received as null comes back as a missing key and not as null.
        QVERIFY(!ApiJsonWriter::write(*withNull->Serialize()).contains("children"));
    }

    void emptyBytesAreLeftOutAndLongBytesBreakTheirLines()
    {
        auto message = TapiKindsDto::Create();
        QVERIFY(!ApiJsonWriter::write(*message->Serialize()).contains("data"));
        message->Data = QByteArray(57, 'x');
        // 57 bytes fill one Base64 line, so a line break ends the text. In JSON that break is
        // escaped, and the closing quote comes right after it.
        QVERIFY(ApiJsonWriter::write(*message->Serialize())
                    .contains(QByteArray(57, 'x').toBase64() + "\\r\\n\""));
    }

    // Reading drops null elements, but writing does not: a list built in code with an unset
    // element makes Serialize() raise. Whoever fills such a list has to leave the unset ones out.
    void anEmptyElementOfAStringListCannotBeWritten()
    {
        auto message = TapiKindsDto::Create();
        message->Names = QList<TNullable<QString>>{QStringLiteral("a"), TNullable<QString>()};
        try {
            message->Serialize();
            QFAIL("written");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Invalid operation, TNullable type has no value"));
        }
    }

    void childrenAndRawObjectsAreSharedNotCopied()
    {
        const auto loaded = TapiKindsDto::Deserialize(ApiJsonParser::parse(
            R"({"when":"2024-01-01","child":{"id":1},"extra":{"LumoraPosSiSHistory":{}}})"));
        const ApiJsonObjectPtr written = loaded->Serialize();
        // Compares addresses: the written tree holds the same object as the message. A result of
        // Serialize() is therefore no snapshot, and a later change to the raw object shows in it
        // too.
        QCOMPARE(written->find(QStringLiteral("extra"))->toObject().get(), loaded->Extra.get());
        // A change made through one holder shows in the next message written.
        loaded->Extra->set(QStringLiteral("Changes"), ApiJsonValue::integer(1));
        QVERIFY(ApiJsonWriter::write(*loaded->Serialize())
                    .contains(R"("extra":{"LumoraPosSiSHistory":{},"Changes":1})"));
        // Assigning a child shares it between both messages, so a change through one is seen
        // through the other.
        auto other = TapiKindsDto::Create();
        other->Child = loaded->Child;
        QCOMPARE(other->Child.get(), loaded->Child.get());
    }

    // Loads a nested reply, with settings and department as child messages of their own.
    void statusReply()
    {
        const auto status = TapiStatusDto::Deserialize(ApiJsonParser::parse(R"({
            "isAvailable": true, "isPosAuthenticated": false, "isLumoraUser": true, "posInternalCustomerId": 5012,
            "settings": {"postOrderInternalCustomerId": 5001, "posCustomerOrderViaInternetDepartment": true,
                         "displayInternalCustomerId": 5004},
            "department": {"id": " 12 ", "customerId": 5012, "stockLevelFactor": 1.5, "timeimporttype": 2,
                           "posCustomerOrderThroughInternetDepartment": false}})"));
        QVERIFY(status->IsAvailable);
        QVERIFY(!status->IsPosAuthenticated);
        QVERIFY(status->IsLumoraUser);
        QCOMPARE(status->PosInternalCustomerId, TNullable<int>(5012));
        QVERIFY(status->Settings);
        QCOMPARE(status->Settings->PostOrderInternalCustomerId, 5001);
        QVERIFY(status->Settings->PosCustomerOrderViaInternetDepartment);
        // The reply has no such key, so the value is unset, and asking for it with a default gives
        // 0.
        QVERIFY(!status->Settings->ClickAndCollectCustomerId.HasValue());
        QCOMPARE(status->Settings->ClickAndCollectCustomerId.GetValueOrDefault(), 0);
        QCOMPARE(status->Settings->DisplayInternalCustomerId, TNullable<int>(5004));
        QVERIFY(status->Department);
        // The blanks around the number are kept when reading. Code that needs the number must trim
        // the text first, as the next line does.
        QCOMPARE(status->Department->Id, TNullable<QString>(QStringLiteral(" 12 ")));
        QCOMPARE(status->Department->Id.Value().trimmed().toInt(), 12);
        QCOMPARE(status->Department->StockLevelFactor, 1.5);
        QCOMPARE(status->Department->Timeimporttype, TNullable<int>(2));
        // False was sent and must stay apart from an unset value.
        QCOMPARE(status->Department->PosCustomerOrderThroughInternetDepartment, TNullable<bool>(false));
    }

    // Child messages and optional values that are missing stay unset without an error, and so do
    // the plain booleans left out here.
    void statusReplyWithoutSettingsOrCustomerId()
    {
        const auto status = TapiStatusDto::Deserialize(ApiJsonParser::parse(R"({"isAvailable": true})"));
        QVERIFY(!status->Settings);
        QVERIFY(!status->Department);
        QVERIFY(!status->PosInternalCustomerId.HasValue());
        // A plain boolean may be missing but not null, also in the real messages.
        QVERIFY_THROWS_EXCEPTION(
            Exception, TapiStatusDto::Deserialize(ApiJsonParser::parse(R"({"isAvailable": null})")));
    }

    void authenticateUserRequest()
    {
        auto request = TapiAuthenticateUserRequest::Create();
        request->Username = QStringLiteral("121042");
        request->Password = QStringLiteral("pw");
        // The version was not set by this test; it comes with the new request and is written last.
        QCOMPARE(ApiJsonWriter::write(*request->Serialize()),
                 QByteArray(R"({"username":"121042","password":"pw","dtoVersion":1})"));
        // Once cleared, the key disappears from the JSON instead of being written as null or 0.
        request->DtoVersion.Clear();
        QCOMPARE(ApiJsonWriter::write(*request->Serialize()),
                 QByteArray(R"({"username":"121042","password":"pw"})"));
        // A reply without the key keeps the version the constructor set.
        const auto loaded =
            TapiAuthenticateUserRequest::Deserialize(ApiJsonParser::parse(R"({"username":"a"})"));
        QCOMPARE(loaded->DtoVersion, TNullable<int>(1));
    }

    // Absent and null both mean no token, while an empty token is a value that was received.
    void authenticateUserTokens_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<TNullable<QString>>("token");
        QTest::newRow("absent") << QByteArray(R"({"success":true})") << TNullable<QString>();
        QTest::newRow("null") << QByteArray(R"({"success":true,"token":null})") << TNullable<QString>();
        // A null QString equals an empty one in Qt, so the expected value differs from the rows
        // above only in being set.
        QTest::newRow("empty") << QByteArray(R"({"success":true,"token":""})")
                               << TNullable<QString>(QString());
        QTest::newRow("set") << QByteArray(R"({"success":true,"token":"abc"})")
                             << TNullable<QString>(QStringLiteral("abc"));
    }
    void authenticateUserTokens()
    {
        QFETCH(QByteArray, reply);
        QFETCH(TNullable<QString>, token);
        const auto response = TapiAuthenticateUserResponse::Deserialize(ApiJsonParser::parse(reply));
        QVERIFY(response->Success);
        QCOMPARE(response->Token, token);
    }

    void paymentProviderMessages()
    {
        // The id is a plain integer and is written as 0 in a new request, where an optional one
        // would be left out.
        QCOMPARE(ApiJsonWriter::write(*TapiPaymentProviderQueryRequest::Create()->Serialize()),
                 QByteArray(R"({"paymentProviderId":0})"));
        const auto response = TapiPaymentProviderResponse::Deserialize(
            ApiJsonParser::parse(R"({"username":"u","password":"p","paymentProviderId":0})"));
        QCOMPARE(response->PaymentProviderId, 0);
        QCOMPARE(response->Username, TNullable<QString>(QStringLiteral("u")));
        QCOMPARE(response->Password, TNullable<QString>(QStringLiteral("p")));
        // The reply has no endpoint, so it stays unset rather than becoming empty text.
        QVERIFY(!response->Endpoint.HasValue());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestApiMessages)
#include "tst_apimessages.moc"
