/*
 * Adds one change to an order's history and compares the JSON written afterwards as text, so the
 * order of the members and the spelling of numbers count as well as the values. The input is
 * written out before and after the call to show that the result is a separate object.
 */
#include "backoffice/model/ApiJsonParser.h"
#include "backoffice/model/ApiJsonWriter.h"
#include "orders/CustomerOrderHistory.h"
#include "support/main/TestMain.h"

#include <QTest>
#include <QTimeZone>

class TestCustomerOrderHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The other members keep their place and their numbers' digits; the data given is not changed, so an
    // order whose save failed keeps no entry.
    void aChangeIsAddedToTheHistoryKeptInTheOrdersData_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("expected");
        // In a raw string the \r\n stays as backslash escapes, which is how the writer puts a line
        // end inside a JSON string.
        const QString entry =
            QStringLiteral(R"({"Time":"04.03.2026 13:05:09","EmployeeId":"12","Change":"Ny: 4001\r\n"})");
        QTest::newRow("no data") << QString() << R"({"LumoraPosSiSHistory":{"Changes":[)" + entry + "]}}";
        QTest::newRow("other members")
            << R"({"Levering":{"Pris":12.50},"Kode":"A"})"
            << R"({"Levering":{"Pris":12.50},"Kode":"A","LumoraPosSiSHistory":{"Changes":[)" + entry + "]}}";
        // Changes is appended inside the existing history, which keeps its place ahead of Kode.
        QTest::newRow("history without changes")
            << R"({"LumoraPosSiSHistory":{"Kilde":1},"Kode":"A"})"
            << R"({"LumoraPosSiSHistory":{"Kilde":1,"Changes":[)" + entry + R"(]},"Kode":"A"})";
        const QString before =
            QStringLiteral(R"({"Time":"01.03.2026 10:00:00","EmployeeId":"7","Change":"a\r\n"})");
        // The new entry goes last, so the history reads oldest first.
        QTest::newRow("one change before")
            << R"({"LumoraPosSiSHistory":{"Changes":[)" + before + "]}}"
            << R"({"LumoraPosSiSHistory":{"Changes":[)" + before + "," + entry + "]}}";
    }
    void aChangeIsAddedToTheHistoryKeptInTheOrdersData()
    {
        QFETCH(QString, data);
        QFETCH(QString, expected);
        // An order without data is given as a null pointer, not as an empty object.
        const ApiJsonObjectPtr given =
            data.isEmpty() ? nullptr : ApiJsonParser::parse(data.toUtf8()).toObject();
        const QByteArray givenText = given ? ApiJsonWriter::write(*given) : QByteArray();
        // 13:05:09 in Oslo, given in UTC: the entry carries the till's local time.
        const QDateTime at(QDate(2026, 3, 4), QTime(12, 5, 9), QTimeZone::utc());
        // Early March is winter time, one hour ahead of UTC, so the expected 13:05:09 holds only
        // when the process runs in Oslo's time zone.
        const ApiJsonObjectPtr after =
            CustomerOrderHistory::WithChange(given, at, QStringLiteral("12"), QStringLiteral("Ny: 4001\r\n"));
        QCOMPARE(QString::fromUtf8(ApiJsonWriter::write(*after)), expected);
        if (given)
            QCOMPARE(ApiJsonWriter::write(*given), givenText);
    }
};

LUMORA_TEST_MAIN(TestCustomerOrderHistory)
#include "tst_customerorderhistory.moc"
