/*
 * Checks how JSON replies become message objects and which warnings the reading leaves in the log.
 * A data row supplies a small piece of JSON, MessageTesting::read builds the object from it, and
 * the test compares the value that came out. Warnings arrive through one sink that lives for the
 * whole run and is emptied before each test row, so a row sees just its own lines. Tests that look
 * at those lines call Logger().SyncAndClose() first.
 */
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include "backoffice/model/ShopOrderMessageProperties.h"
#include "backoffice/model/ShopOrderQueryMessageProperties.h"
#include "backoffice/model/ShopOrderQueryMessages.h"
#include "frame/log/Logger.h"

#include <QStringList>
#include <QTest>

namespace {

// The 8-bit underlying type matters: the row that reads 300 expects it to be cut down to 44.
enum class ReadingRulesColour : quint8
{
    Red = 0,
    Green = 1,
    Blue = 2
};

} // namespace

// Number of enumerators, so ordinals 0 to 2 are in range and 3 is reported. It must grow with the
// enum. The specialization stands outside the unnamed namespace because it has to be declared in a
// namespace that encloses the primary template.
template <> inline constexpr int TapiEnumerationSize<ReadingRulesColour> = 3;

namespace {

struct TapiReadingRulesDto final : TapiMessage<TapiReadingRulesDto>
{
    int Count = 0;
    ReadingRulesColour Colour = ReadingRulesColour::Red;
    TNullable<int> Number;
    Money Amount;
    Quantity Pieces;
    TapiList<int> Ids;
    ApiJsonObjectPtr Data;

    // Pairs a name with a member pointer for each field; a field left out here is not visited. The
    // JSON in the tests spells the names with a small first letter. Data comes last, and
    // freeDataTravelsBackAsItCame expects it to be the last member written.
    template <class Visit> static void VisitProperties(Visit&& visit)
    {
        using M = TapiReadingRulesDto;
        visit("Count", &M::Count);
        visit("Colour", &M::Colour);
        visit("Number", &M::Number);
        visit("Amount", &M::Amount);
        visit("Pieces", &M::Pieces);
        visit("Ids", &M::Ids);
        visit("Data", &M::Data);
    }
};

class ReadingRulesSink final : public ILogSink
{
public:
    // The warning text without its time stamp.
    void Write(const ILogEntryPtr& entry) override { lines << entry->FormatTemplate().section(" WRN ", 1); }
    // Nothing to flush, since the lines are held in memory. The sink is added once and the log is
    // closed in many rows, so it must keep taking entries after this call.
    void SyncAndClose() override {}
    // One element for each entry written. An entry without the " WRN " marker adds an empty
    // string, which still makes the list comparisons fail.
    QStringList lines;
};

} // namespace

// How replies are read where the wire and the messages disagree: zoned times, values that do not fit their
// kind, errors deep in a reply, and free data objects.
class TestApiReadingRules : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<ReadingRulesSink> sink_ = std::make_shared<ReadingRulesSink>();

private Q_SLOTS:
    void initTestCase() { Logger().AddSink(sink_); }
    void init() { sink_->lines.clear(); }
    void cleanupTestCase() { Logger().ClearSinks(); }

    // In Oslo: UTC+1 in March, UTC+2 in July.
    void zonedTimesOfAReceipt_data()
    {
        QTest::addColumn<QByteArray>("orderDate");
        QTest::addColumn<QByteArray>("expected");
        // 11:00 UTC is 12:00 in Oslo in March, when the offset is one hour.
        QTest::newRow("Z, three digits")
            << QByteArray("2024-03-01T11:00:00.123Z") << QByteArray("2024-03-01T12:00:00.123");
        QTest::newRow("Z, seven digits")
            << QByteArray("2024-03-01T11:00:00.1234567Z") << QByteArray("2024-03-01T12:00:00.123");
        // 12:00 at +02:00 is 10:00 UTC, which is 12:00 again in Oslo in July. The digits after the
        // millisecond are cut off.
        QTest::newRow("offset, seven digits")
            << QByteArray("2024-07-01T12:00:00.1234567+02:00") << QByteArray("2024-07-01T12:00:00.123");
        QTest::newRow("UTC offset, seven digits")
            << QByteArray("2024-07-01T10:00:00.0000001+00:00") << QByteArray("2024-07-01T12:00:00.000");
        // Without a zone the time is taken as local and is not shifted. Rounding .9999999 would
        // carry into the next second; cutting it keeps .999.
        QTest::newRow("no zone, seven digits")
            << QByteArray("2024-07-01T10:00:00.9999999") << QByteArray("2024-07-01T10:00:00.999");
        // On this date Oslo goes from 02:00 straight to 03:00, so 02:30 does not exist and is
        // moved an hour forward.
        QTest::newRow("no zone, in the hour the clock skips")
            << QByteArray("2024-03-31T02:30:00") << QByteArray("2024-03-31T03:30:00.000");
        // The unset date must not be converted: one hour's shift would give 01:00, which no longer
        // equals the unset value.
        QTest::newRow("unset, Z") << QByteArray("1899-12-30T00:00:00Z")
                                  << QByteArray("1899-12-30T00:00:00.000");
        QTest::newRow(".NET's unset, Z")
            << QByteArray("0001-01-01T00:00:00Z") << QByteArray("1899-12-30T00:00:00.000");
    }
    void zonedTimesOfAReceipt()
    {
        QFETCH(QByteArray, orderDate);
        QFETCH(QByteArray, expected);
        const auto order = MessageTesting::read<TapiShopOrderDto>(
            "{\"orderDate\":\"" + orderDate + "\",\"orderDateCompleted\":\"2024-01-01\"}");
        QCOMPARE(ApiDateTime::format(order->OrderDate).toLatin1(), expected);
    }

    void valuesThatDoNotFitAreLogged_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("logged"); // empty: nothing logged
        // Builds a row from plain literals: the JSON member, the value expected as text, and the
        // full warning expected.
        const auto row = [](const char* name, const char* member, const char* shown, const char* logged) {
            QTest::newRow(name) << QByteArray(member) << QString::fromLatin1(shown)
                                << QString::fromLatin1(logged);
        };
        row("integer", R"("count":12)", "12", "");
        row("integer null", R"("count":null)", "0", "");
        row("integer at the 32-bit limit", R"("count":-2147483648)", "-2147483648", "");
        // 2147483648 is 2^31, one more than an int holds, so it wraps round to -2^31.
        row("integer past the 32-bit limit", R"("count":2147483648)", "-2147483648",
            "The back office's \"count\" does not fit its kind: \"2147483648\" was read as \"-2147483648\"");
        // A fraction is not cut to 12; the whole value is dropped and 0 is read.
        row("fraction for an integer", R"("count":12.5)", "0",
            "The back office's \"count\" does not fit its kind: \"12.5\" was read as \"0\"");
        // The text converts without loss, yet it is still reported, because the kind on the wire
        // is wrong.
        row("text for an integer", R"("count":"12")", "12",
            "The back office's \"count\" does not fit its kind: \"12\" was read as \"12\"");
        row("words for an optional integer", R"("number":"tolv")", "0",
            "The back office's \"number\" does not fit its kind: \"tolv\" was read as \"0\"");
        row("last member", R"("colour":2)", "2", "");
        // The ordinal is kept although no enumerator has it, so code that switches on the colour
        // can meet such a value.
        row("past the last member", R"("colour":3)", "3",
            "The back office's \"colour\" does not fit its kind: \"3\" was read as \"3\"");
        // Only the low 8 bits survive: 300 - 256 = 44.
        row("past 8 bits", R"("colour":300)", "44",
            "The back office's \"colour\" does not fit its kind: \"300\" was read as \"44\"");
        row("amount to the millionth", R"("amount":0.123456)", "0.123456", "");
        // Six decimals are kept and the half is rounded up, from 0.1234565 to 0.123457. Rounding
        // halves to the even digit would have given 0.123456.
        row("amount past the millionth", R"("amount":0.1234565)", "0.123457",
            "The back office's \"amount\" does not fit its kind: \"0.1234565\" was read as \"0.123457\"");
        row("pieces past the thousandth", R"("pieces":1.0005)", "1.001",
            "The back office's \"pieces\" does not fit its kind: \"1.0005\" was read as \"1.001\"");
        // The index in the warning counts from zero. Just the bad element becomes 0; its neighbour
        // keeps its value.
        row("list element", R"("ids":[1,2.5])", "1,0",
            "The back office's \"ids[1]\" does not fit its kind: \"2.5\" was read as \"0\"");
    }
    void valuesThatDoNotFitAreLogged()
    {
        QFETCH(QByteArray, member);
        QFETCH(QString, shown);
        QFETCH(QString, logged);
        const auto m = MessageTesting::read<TapiReadingRulesDto>("{" + member + "}");
        // The start of the JSON member decides which field is shown. A row for a new field needs
        // its own branch, or it ends up in the last one and reads Ids.
        QStringList values;
        if (member.startsWith("\"count\""))
            values << QString::number(m->Count);
        else if (member.startsWith("\"number\""))
            values << QString::number(m->Number.Value());
        else if (member.startsWith("\"colour\""))
            values << QString::number(int(m->Colour));
        else if (member.startsWith("\"amount\""))
            values << m->Amount.toPlainString();
        else if (member.startsWith("\"pieces\""))
            values << m->Pieces.toPlainString();
        else
            for (int id : *m->Ids)
                values << QString::number(id);
        QCOMPARE(values.join(QLatin1Char(',')), shown);
        Logger().SyncAndClose();
        // Compares the whole list, so a second warning for the same value fails the row too.
        QCOMPARE(sink_->lines, logged.isEmpty() ? QStringList() : QStringList{logged});
    }

    void deepValuesNameTheirPlace()
    {
        const QByteArray dates =
            R"("orderDate":"2024-03-01T12:00:00","orderDateCompleted":"2024-03-01T12:00:00")";
        // The null element still takes up index 0, so the order after it is reported as
        // shopOrders[1].
        MessageTesting::read<TapiShopOrderQueryResponse>(
            R"({"shopOrders":[null,{)" + dates + R"(,"shopOrderLineCollection":[{"orderId":1.5}]}]})");
        Logger().SyncAndClose();
        QCOMPARE(sink_->lines,
                 QStringList{QStringLiteral("The back office's \"shopOrders[1].shopOrderLineCollection[0]."
                                            "orderId\" does not fit its kind: \"1.5\" was read as \"0\"")});
        // A null amount is not replaced and logged like the values above: the read is given up
        // with an exception that names the full path.
        try {
            MessageTesting::read<TapiShopOrderQueryResponse>(
                R"({"shopOrders":[{)" + dates + R"(,"shopOrderPaymentCollection":[{"amount":null}]}]})");
            QFAIL("read");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Invalid value for \"shopOrders[0].shopOrderPaymentCollection[0]."
                                    "amount\": a number was expected"));
        }
    }

    void freeDataTravelsBackAsItCame()
    {
        const QByteArray data =
            R"({"LumoraPosSiSHistory":[{"at":"2024-03-01T12:00:00Z","was":"2024-03-01T12:00:00.1234567+01:00",)"
            "\"day\":\"2024-03-01\",\"note\":\"pris endret p\\u00e5 \\\"linje\\\" "
            "2\\\\3\"}],\"POS_Ol_Id\":9001,"
            R"("price":149.90,"big":12345678901234567890,"tiny":1.5E-7,"flags":[true,false,null],"empty":{}})";
        const auto m = MessageTesting::read<TapiReadingRulesDto>(R"({"data":)" + data + "}");
        const QByteArray written = MessageTesting::written(m);
        // Compares bytes, not parsed values. The members written ahead of data are left out of the
        // comparison.
        QVERIFY(written.endsWith(R"(,"data":)" + data + "}"));
        Logger().SyncAndClose();
        QVERIFY(sink_->lines.isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestApiReadingRules)
#include "tst_apireadingrules.moc"
