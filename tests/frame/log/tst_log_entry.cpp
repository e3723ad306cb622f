/*
 * Creates log entries and compares their two outputs: the readable line from `FormatTemplate` and
 * the one-line JSON from `FormatCompactJson`. The JSON is parsed again for values and member
 * order, and searched as raw text where the escaping or a repeated name matters. Values reach an
 * entry by position through the holes of its template, or by name afterwards through
 * `WithArgument` and `AddArgument`. Cases that compare times pass a manual clock with a fixed
 * offset, so the results do not depend on the machine's zone.
 */
#include "frame/Exception.h"
#include "frame/log/LogEntry.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <nlohmann/json.hpp>
#include <QDateTime>
#include <QTest>
#include <QVariant>

using Json = nlohmann::ordered_json;

// Needed for using these types as columns of a data-driven test, which stores its values in
// variants.
Q_DECLARE_METATYPE(TLogValues)
Q_DECLARE_METATYPE(TLogLevel)

namespace {

// Throws on malformed JSON, so a case also fails when the output cannot be parsed. The ordered
// type keeps members as written, which the comparisons of order rely on.
Json parsed(const QString& text)
{
    return Json::parse(text.toStdString());
}

bool isAscii(const QString& text)
{
    // Accepts 32 to 126, the printable range; a raw tab or line end fails as well as a letter such
    // as "å".
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
}

// The text after the time stamp and level code.
QString messageOf(const QString& line)
{
    // Cuts at the first two spaces only: a line ending in "INF Order 17 saved" gives "Order 17
    // saved", with the later spaces kept.
    return line.section(QLatin1Char(' '), 2);
}

// The members that follow "@t", "@mt", "@x" and "@l".
Json argumentMembers(const Json& event)
{
    // Starts as an object, because a default value is null and would not equal the "{}" expected
    // for a template without holes.
    Json members = Json::object();
    for (const auto& [key, value] : event.items()) {
        if (!key.starts_with('@'))
            members[key] = value;
    }
    return members;
}

// Has two declared properties besides the `objectName` that each QObject inherits, so a case can
// check that only the declared ones are written.
class Customer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)

public:
    int id = 7;
    QString name = QStringLiteral("Åse");
};

} // namespace

class TestLogEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bindsHolesByPosition_data()
    {
        QTest::addColumn<QString>("messageTemplate");
        QTest::addColumn<TLogValues>("values");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("members");

        QTest::newRow("integer") << "Order {OrderId} saved" << TLogValues{17} << "Order 17 saved"
                                 << R"({"OrderId":17})";
        QTest::newRow("text is quoted in the line")
            << "Order {OrderId} saved" << TLogValues{"A17"} << R"(Order "A17" saved)"
            << R"({"OrderId":"A17"})";
        QTest::newRow("values beyond the holes are dropped")
            << "{A} and {B}" << TLogValues{1, 2, 3} << "1 and 2"
            << R"({"A":1,"B":2})";
        // A hole without a value stays in the text and gets no member in the JSON.
        QTest::newRow("holes beyond the values stay literal") << "{A} and {B}" << TLogValues{1} << "1 and {B}"
                                                              << R"({"A":1})";
        QTest::newRow("at sign is not part of the name")
            << "For {@Customer}" << TLogValues{QStringLiteral("Kari")} << R"(For "Kari")"
            << R"({"Customer":"Kari"})";
        QTest::newRow("blank or hyphen makes no hole")
            << "{Order Id} {Order-Id} {Id}" << TLogValues{5} << "{Order Id} {Order-Id} 5"
            << R"({"Id":5})";
        QTest::newRow("kinds of values")
            << "{Flag} {Rate} {Key} {Big}" << TLogValues{true, 1.5, 'x', qint64(9007199254740993)}
            << R"(true 1.5 "x" 9007199254740993)"
            << R"({"Flag":true,"Rate":1.5,"Key":"x","Big":9007199254740993})";
        QTest::newRow("adjacent holes") << "{A}{B}" << TLogValues{1, 2} << "12"
                                        << R"({"A":1,"B":2})";
        QTest::newRow("no holes") << "Plain text" << TLogValues{1} << "Plain text"
                                  << "{}";
        // Doubled braces are no escape: the inner {A} is the hole and the outer pair stays, giving
        // "{1}".
        QTest::newRow("braces around a hole") << "{{A}}" << TLogValues{1} << "{1}"
                                              << R"({"A":1})";
        QTest::newRow("empty braces make no hole") << "{} {A}" << TLogValues{1} << "{} 1"
                                                   << R"({"A":1})";
    }
    void bindsHolesByPosition()
    {
        QFETCH(QString, messageTemplate);
        QFETCH(TLogValues, values);
        QFETCH(QString, line);
        QFETCH(QString, members);

        const auto entry = TLogEntry::Create(llInformation, nullptr, messageTemplate, values);
        QCOMPARE(messageOf(entry->FormatTemplate()), line);
        const Json event = parsed(entry->FormatCompactJson());
        // The template is stored as given, with its holes unfilled, so events of one kind can be
        // grouped by it.
        QCOMPARE(QString::fromStdString(event["@mt"].get<std::string>()), messageTemplate);
        // The expected text is parsed and dumped the same way, which removes differences in
        // spacing but still compares the order of members.
        QCOMPARE(argumentMembers(event).dump(), parsed(members).dump());
    }

    void recordsWhereEachHoleStands()
    {
        const auto entry = TLogEntry::Create(llDebug, nullptr, QStringLiteral("Ab {X} cd {@Y}"), {1, 2});
        QCOMPARE(entry->Arguments().size(), 2);
        // Positions count from 1. In "Ab {X} cd {@Y}" the first brace is the fourth character, and
        // its length of 3 includes both braces.
        QCOMPARE(entry->Arguments()[0].StartIndex, 4);
        QCOMPARE(entry->Arguments()[0].Length, 3);
        QCOMPARE(entry->Arguments()[1].Name, QStringLiteral("Y"));
        QCOMPARE(entry->Arguments()[1].StartIndex, 11);
        // The four characters are "{@Y}": the at sign counts towards the length although it is
        // left out of the name.
        QCOMPARE(entry->Arguments()[1].Length, 4);
    }

    void escapesEveryTroublesomeCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");

        QTest::newRow("quotation mark") << "a\"b"
                                        << "\"a\\\"b\"";
        QTest::newRow("backslash") << "a\\b"
                                   << "\"a\\\\b\"";
        QTest::newRow("tab") << "a\tb"
                             << "\"a\\tb\"";
        QTest::newRow("short escapes") << "\b\f\n\r"
                                       << "\"\\b\\f\\n\\r\"";
        QTest::newRow("other control characters") << QString(QChar(1)) + QChar(0x1f) << "\"\\u0001\\u001f\"";
        QTest::newRow("norwegian letter") << "å"
                                          << "\"\\u00e5\"";
        QTest::newRow("delete and above") << QString(QChar(0x7f)) + QChar(0x20ac) << "\"\\u007f\\u20ac\"";
        QTest::newRow("each UTF-16 unit of a pair")
            << QString::fromUtf8("\xF0\x9F\x98\x80") << "\"\\ud83d\\ude00\"";
        QTest::newRow("slash stays") << "a/b"
                                     << "\"a/b\"";
    }
    void escapesEveryTroublesomeCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);

        // The same text is put into the template and passed as a value, so one entry tests the
        // escaping in both places.
        const auto entry = TLogEntry::Create(llWarning, nullptr, text + QStringLiteral(" {Text}"), {text});
        const QString json = entry->FormatCompactJson();
        QVERIFY2(isAscii(json), qPrintable(json));
        QVERIFY2(json.contains(QStringLiteral("\"Text\":") + escaped), qPrintable(json));
        // `chopped(1)` drops the closing quotation mark, since in the template the text goes on
        // with " {Text}".
        QVERIFY2(json.contains(QStringLiteral("\"@mt\":") + escaped.chopped(1) + QStringLiteral(" {Text}\"")),
                 qPrintable(json));
        const Json event = parsed(json);
        // Reading the escaped value back must give the original text, so nothing is lost by
        // escaping.
        QCOMPARE(QString::fromStdString(event["Text"].get<std::string>()), text);
        // In the line a text value shows as its JSON text.
        QVERIFY(entry->FormatTemplate().endsWith(QLatin1Char(' ') + escaped));
    }

    void writesMembersInTheirOrder()
    {
        const ::Exception failure(QStringLiteral("Disk full"));
        const auto entry = TLogEntry::Create(llError, &failure, QStringLiteral("Saving {OrderId}"), {17});
        // Arguments added by name follow those bound to holes, in the order they were added.
        entry->WithArgument(QStringLiteral("Step"), QStringLiteral("SaveOrder"));
        // Start -1 and length 0 mark an argument that has no place in the template; it appears in
        // the JSON only.
        entry->AddArgument({QStringLiteral("Application"), "LumoraPOS", -1, 0});

        const QString json = entry->FormatCompactJson();
        QVERIFY(!json.contains(QLatin1Char('\n')));
        std::vector<std::string> keys;
        const Json event = parsed(json);
        for (const auto& [key, value] : event.items())
            keys.push_back(key);
        const std::vector<std::string> expected{"@t", "@mt", "@x", "@l", "OrderId", "Step", "Application"};
        // Time, template, exception and level come first, in this order, whatever the arguments
        // are.
        QCOMPARE(keys, expected);
        QVERIFY(json.startsWith(QLatin1String("{\"@t\":\"")));
        // Searched in the raw text, which also fixes that no spaces follow the separators.
        QVERIFY(json.contains(QLatin1String(",\"@x\":\"Disk full\",\"@l\":\"Error\",\"OrderId\":17,")));
    }

    void namesEachLevel_data()
    {
        QTest::addColumn<TLogLevel>("level");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("verbose") << llVerbose << "Verbose"
                                 << "VRB";
        QTest::newRow("debug") << llDebug << "Debug"
                               << "DBG";
        QTest::newRow("information") << llInformation << "Information"
                                     << "INF";
        QTest::newRow("warning") << llWarning << "Warning"
                                 << "WRN";
        QTest::newRow("error") << llError << "Error"
                               << "ERR";
        QTest::newRow("fatal") << llFatal << "Fatal"
                               << "FTL";
    }
    void namesEachLevel()
    {
        QFETCH(TLogLevel, level);
        QFETCH(QString, name);
        QFETCH(QString, code);
        const auto entry = TLogEntry::Create(level, nullptr, QStringLiteral("x"));
        QCOMPARE(QString::fromStdString(parsed(entry->FormatCompactJson())["@l"].get<std::string>()), name);
        // The second field between spaces is the three-letter code; the JSON carries the full name
        // instead.
        QCOMPARE(entry->FormatTemplate().section(QLatin1Char(' '), 1, 1), code);
    }

    void writesTimesInUtcAndLocally_data()
    {
        QTest::addColumn<int>("offsetSeconds");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("local");
        // The clock shows 15:07:09.042 in each row. At 3600 seconds east that is 14:07:09.042 in
        // UTC; at 12600 seconds west, 3 hours 30 minutes, it is 18:37:09.042.
        QTest::newRow("one hour east") << 3600 << "2024-03-05T14:07:09.042Z"
                                       << "2024-03-05T15:07:09.042+01:00";
        // With no offset the local form ends in "Z" too, not in "+00:00".
        QTest::newRow("at UTC") << 0 << "2024-03-05T15:07:09.042Z"
                                << "2024-03-05T15:07:09.042Z";
        QTest::newRow("west, half hours") << -12600 << "2024-03-05T18:37:09.042Z"
                                          << "2024-03-05T15:07:09.042-03:30";
        QTest::newRow("across midnight") << 7200 << "2024-03-05T13:07:09.042Z"
                                         << "2024-03-05T15:07:09.042+02:00";
    }
    void writesTimesInUtcAndLocally()
    {
        QFETCH(int, offsetSeconds);
        QFETCH(QString, utc);
        QFETCH(QString, local);
        // The offset belongs to the clock's own time value, so both texts are the same on a
        // machine in another zone.
        const ManualClock clock(
            QDateTime(QDate(2024, 3, 5), QTime(15, 7, 9, 42), Qt::OffsetFromUTC, offsetSeconds));
        const auto entry = TLogEntry::Create(llInformation, nullptr, QStringLiteral("Tick"), {}, clock);
        QCOMPARE(QString::fromStdString(parsed(entry->FormatCompactJson())["@t"].get<std::string>()), utc);
        QCOMPARE(entry->FormatTemplate(), local + QStringLiteral(" INF Tick"));
    }

    void writesTheExceptionOnlyWhenItHasText()
    {
        // An exception without text counts as none: no "@x" member and no empty parentheses at the
        // end of the line.
        const ::Exception empty{QString()};
        const auto silent = TLogEntry::Create(llError, &empty, QStringLiteral("Step"));
        QVERIFY(!parsed(silent->FormatCompactJson()).contains("@x"));
        QVERIFY(silent->FormatTemplate().endsWith(QLatin1String(" ERR Step")));

        // A standard exception works like the project's own, since its text is taken from the
        // common base.
        const std::runtime_error failure("Timeout");
        const auto loud = TLogEntry::Create(llError, &failure, QStringLiteral("Step"));
        QCOMPARE(QString::fromStdString(parsed(loud->FormatCompactJson())["@x"].get<std::string>()),
                 QStringLiteral("Timeout"));
        QVERIFY(loud->FormatTemplate().endsWith(QLatin1String(" ERR Step (Timeout)")));
    }

    void followsNestedExceptionsOnFurtherLines()
    {
        try {
            try {
                throw ::Exception(QStringLiteral("Inner"));
            } catch (...) {
                // Has to be called inside the handler, because it attaches the exception being
                // handled at that moment.
                std::throw_with_nested(std::runtime_error("Outer"));
            }
        } catch (const std::exception& failure) {
            const auto entry = TLogEntry::Create(llError, &failure, QStringLiteral("Step"));
            // The outermost text comes first, then each nested one after a line end.
            QCOMPARE(entry->Exception(), QStringLiteral("Outer\nInner"));
            QVERIFY(entry->FormatCompactJson().contains(QLatin1String("\"@x\":\"Outer\\nInner\"")));
            // The line stays one line.
            QVERIFY(entry->FormatTemplate().endsWith(QLatin1String(" (Outer\\nInner)")));
        }
    }

    void keepsOneEventOnOneLine()
    {
        const auto entry = TLogEntry::Create(llWarning, nullptr, QStringLiteral("Reply\r\n{Text}\tend"),
                                             {QStringLiteral("two\nlines")});
        const QString line = entry->FormatTemplate();
        QVERIFY(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
        // Line ends in the template are written out as \r\n, while its tab stays a real tab
        // because it does not break the line. The value's line end is escaped as part of its JSON
        // text.
        QVERIFY(line.endsWith(QLatin1String("Reply\\r\\n\"two\\nlines\"\tend")));
    }

    void convertsVariantsObjectsAndJson()
    {
        // Passed by pointer below and read through its properties, so it is kept alive until the
        // entry has been formatted.
        Customer customer;
        const QDateTime moment(QDate(2025, 3, 14), QTime(10, 30), Qt::UTC);
        const auto entry = TLogEntry::Create(llInformation, nullptr, QStringLiteral("x"));
        entry->WithArgument(QStringLiteral("Customer"), &customer)
            ->WithArgument(QStringLiteral("When"), QVariant(moment))
            ->WithArgument(QStringLiteral("Lines"),
                           QVariant(QVariantList{1, QStringLiteral("b"), QVariant()}))
            ->WithArgument(QStringLiteral("Raw"), Json::array({1, 2}))
            ->WithArgument(QStringLiteral("Count"), 3)
            ->WithArgument(QStringLiteral("Nothing"), QVariant());
        const Json event = parsed(entry->FormatCompactJson());
        // The inherited `objectName` must not appear. "Å" is readable here because the JSON has
        // been parsed and dumped again; the entry itself writes it as an escape.
        QCOMPARE(event["Customer"].dump(), std::string(R"({"id":7,"name":"Åse"})"));
        QCOMPARE(event["When"].get<std::string>(), std::string("2025-03-14T10:30:00.000Z"));
        // An invalid variant inside a list becomes null and keeps its place, so the positions of
        // the others do not shift.
        QCOMPARE(event["Lines"].dump(), std::string(R"([1,"b",null])"));
        QCOMPARE(event["Raw"].dump(), std::string("[1,2]"));
        QCOMPARE(event["Count"].get<int>(), 3);
        QVERIFY(event["Nothing"].is_null());
    }

    void keepsTheFirstOfTwoEqualNames()
    {
        // The hole's value is bound when the entry is created, so it is there before the two added
        // below and wins.
        const auto entry =
            TLogEntry::Create(llInformation, nullptr, QStringLiteral("Running {Version}"), {"2.0"});
        entry->AddArgument({QStringLiteral("Version"), "1.0", -1, 0});
        // An argument may not take over a reserved member either: the level stays "Information".
        entry->AddArgument({QStringLiteral("@l"), "Fatal", -1, 0});
        const QString json = entry->FormatCompactJson();
        // Counted in the raw text, because parsing would merge two members of the same name and
        // hide the repetition.
        QCOMPARE(json.count(QLatin1String("\"Version\":")), 1);
        QCOMPARE(parsed(json)["Version"].get<std::string>(), std::string("2.0"));
        QCOMPARE(parsed(json)["@l"].get<std::string>(), std::string("Information"));
    }

    void writesNoNumberThatJsonLacks()
    {
        // JSON has no way to write "not a number", so the value becomes null and the document can
        // still be parsed; the ordinary number beside it is unaffected.
        const auto entry = TLogEntry::Create(llInformation, nullptr, QStringLiteral("{A} {B}"),
                                             {std::numeric_limits<double>::quiet_NaN(), 0.1});
        const Json event = parsed(entry->FormatCompactJson());
        QVERIFY(event["A"].is_null());
        QCOMPARE(event["B"].get<double>(), 0.1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLogEntry)
#include "tst_log_entry.moc"
