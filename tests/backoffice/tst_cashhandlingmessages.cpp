/*
 * Checks the cash handling report, from counted denominations and an optional cheque total to the
 * JSON text, and how the reply to it is judged. The rows of reportLines_data() go through
 * cashReportText(), and the whole text is compared, so key order and number format count as well
 * as values. fields() holds the message classes against their listed fields through one registry.
 * refusedReport() covers the way back, where a refusal or a missing reply ends in an exception.
 */
#include "backoffice/model/CashHandlingMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QTest>

namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid
// from row to row.
const MessageFieldCheckRegistry& cashHandlingMessageRegistry()
{
    static const MessageFieldCheckRegistry registry{
        FIELD_CHECK_ENTRY(TapiCashHandlingLine),
        FIELD_CHECK_ENTRY(TapiCashHandlingRequest),
        FIELD_CHECK_ENTRY(TapiCashHandlingResponse),
    };
    return registry;
}

// The bag number goes in with blanks around it and reportLines() expects "778899", so the report
// has to trim it. The id 42 and the currency NOK are fixed, which leaves the lines as the only
// part that differs between rows.
QByteArray cashReportText(const QList<TCashHandlingCount>& counted, const std::optional<Money>& cheques)
{
    return ApiJsonWriter::write(
        *CashHandlingReportFor(QStringLiteral(" 778899 "), 42, counted, cheques, QStringLiteral("NOK"))
             ->Serialize());
}

} // namespace

// The night-safe report: its field lists, its lines from a settlement's count and the back office's answer.
class TestCashHandlingMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fields");
        QTest::newRow("TapiCashHandlingLine") << "TapiCashHandlingLine"
                                              << "cashHandlingType:e,currencyId:s?,count:i,currencyUnit:n";
        QTest::newRow("TapiCashHandlingRequest")
            << "TapiCashHandlingRequest"
            << "bagNumber:s?,reconciliationId:i,lines:l:TapiCashHandlingLine";
        QTest::newRow("TapiCashHandlingResponse") << "TapiCashHandlingResponse"
                                                  << "success:b";
    }
    void fields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(cashHandlingMessageRegistry(), className, fields);
    }

    void reportLines_data()
    {
        QTest::addColumn<QList<TCashHandlingCount>>("counted");
        QTest::addColumn<std::optional<Money>>("cheques");
        QTest::addColumn<QByteArray>("lines");
        QTest::newRow("seven 200 notes")
            << QList<TCashHandlingCount>{{"NOK", Money::fromUnits(200), 7}} << std::optional<Money>()
            << QByteArray(R"([{"cashHandlingType":0,"currencyId":"NOK","count":7,"currencyUnit":200}])");
        // Cheques become one line of type 1 with count 1 and the whole total as its unit, so 1200
        // is written as 1 times 1200.
        QTest::newRow("a cheque total of 1200")
            << QList<TCashHandlingCount>{} << std::optional<Money>(Money::fromUnits(1200))
            << QByteArray(R"([{"cashHandlingType":1,"currencyId":"NOK","count":1,"currencyUnit":1200}])");
        // Only a count above zero gives a line: 0 and -1 drop out, and three pieces of 0.5 (5 with
        // one decimal) remain. That line keeps its own EUR although the report is made with NOK.
        QTest::newRow("denominations not counted are left out")
            << QList<TCashHandlingCount>{{"NOK", Money::fromUnits(500), 0},
                                         {"EUR", Money::fromDecimal(5, 1), 3},
                                         {"NOK", Money::fromUnits(1), -1}}
            << std::optional<Money>()
            << QByteArray(R"([{"cashHandlingType":0,"currencyId":"EUR","count":3,"currencyUnit":0.5}])");
        QTest::newRow("nothing counted")
            << QList<TCashHandlingCount>{} << std::optional<Money>() << QByteArray("[]");
    }
    void reportLines()
    {
        QFETCH(QList<TCashHandlingCount>, counted);
        QFETCH(std::optional<Money>, cheques);
        QFETCH(QByteArray, lines);
        QCOMPARE(cashReportText(counted, cheques),
                 QByteArray(R"({"bagNumber":"778899","reconciliationId":42,"lines":)") + lines + "}");
    }

    // An unset currency leaves no key at all, while the type and the unit are still written as 0.
    void lineWithoutCurrency()
    {
        auto line = TapiCashHandlingLine::Create();
        line->Count = 2;
        QCOMPARE(ApiJsonWriter::write(*line->Serialize()),
                 QByteArray(R"({"cashHandlingType":0,"count":2,"currencyUnit":0})"));
    }

    void refusedReport_data()
    {
        QTest::addColumn<QByteArray>("reply"); // empty: no reply
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << QByteArray(R"({"success":true})") << true;
        QTest::newRow("refused") << QByteArray(R"({"success":false})") << false;
        QTest::newRow("no reply") << QByteArray() << false;
    }
    void refusedReport()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        const auto response = reply.isEmpty()
                                  ? IapiCashHandlingResponse()
                                  : TapiCashHandlingResponse::Deserialize(ApiJsonParser::parse(reply));
        try {
            // A call that returns counts as accepted, so a refusal that does not throw fails on
            // the next check, and a throw on an accepted reply fails in the handler.
            RequireCashHandlingAccepted(response);
            QVERIFY(accepted);
        } catch (const Exception& e) {
            QVERIFY(!accepted);
            QCOMPARE(e.message(), QStringLiteral("CashHandling.SendReport returnerte false"));
        }
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
LUMORA_GUILESS_TEST_MAIN(TestCashHandlingMessages)
#include "tst_cashhandlingmessages.moc"
