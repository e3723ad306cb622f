/*
 * Checks how time stamps and their per-code entries are written and read as JSON, with no back
 * office involved. Messages are filled in code and compared with exact text, or read from short
 * replies to see which are accepted. The recurring theme is the difference between a plain field,
 * which is written even at its default, and an optional one, which appears once it is set. Each
 * test builds its own messages, so no order between them is needed.
 */
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include "backoffice/model/ShopHoursMessageProperties.h"

#include <QDateTime>
#include <QList>
#include <QTest>

using MessageTesting::read;
using MessageTesting::written;

// The time-stamp messages of the background upload: field lists, open and closed shifts, and the replies
// that decide whether a stamp is delivered.
class TestShopHoursMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldLists_data()
    {
        // addColumns, addRow and compareRow belong together: the columns must exist before the
        // first row is added, and fieldLists checks one row at a time. A row holds the class name,
        // the fields joined by "|", and a JSON text that has just the plain fields at their
        // defaults. For timeIn, which is not optional, that default is midnight on 1899-12-30.
        MessageTesting::addColumns();
        MessageTesting::addRow<TapiShopHoursDto>(
            "TapiShopHoursDto",
            "id integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "employeeId optional string|"
            "approvedReasonId optional integer|"
            "timeIn date-time|"
            "timeOut optional date-time|"
            "text optional string|"
            "methodIn integer|"
            "methodOut optional integer|"
            "timeInCorrected optional date-time|"
            "timeOutCorrected optional date-time|"
            "status integer|"
            "manualTimeCodeId optional integer|"
            "deductBreak optional integer|"
            "sickReasonId optional integer|"
            "timebankFactor optional double|"
            "shopHoursPerCodeDtos list of IapiShopHoursPerCodeDto",
            R"({"id":0,"departmentId":0,"timeIn":"1899-12-30T00:00:00.000","methodIn":0,"status":0})");
        // time is optional here, so it is missing from the JSON text, unlike timeIn in the row
        // above.
        MessageTesting::addRow<TapiShopHoursPerCodeDto>(
            "TapiShopHoursPerCodeDto",
            "workHourId integer|"
            "departmentId integer|"
            "cashPointId optional string|"
            "timeCodeId integer|"
            "time optional date-time",
            R"({"workHourId":0,"departmentId":0,"timeCodeId":0})");
        MessageTesting::addRow<TapiShopHoursQueryRequest>("TapiShopHoursQueryRequest",
                                                          "id integer|"
                                                          "departmentId integer|"
                                                          "cashPointId optional string",
                                                          R"({"id":0,"departmentId":0})");
        MessageTesting::addRow<TapiShopHoursQueryResponse>("TapiShopHoursQueryResponse",
                                                           "shopHours list of IapiShopHoursDto", R"({})");
    }
    void fieldLists() { MessageTesting::compareRow(); }

    void openShiftCarriesNoClockOut()
    {
        auto stamp = TapiShopHoursDto::Create();
        stamp->Id = 31;
        stamp->DepartmentId = 5012;
        stamp->CashPointId = QStringLiteral("3");
        stamp->EmployeeId = QStringLiteral("1042");
        stamp->TimeIn = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
        stamp->Status = 1;
        // TimeOut and MethodOut are unset and leave no trace, while methodIn shows 0 although
        // nothing assigned it. Times carry milliseconds and no zone offset.
        QCOMPARE(written(stamp),
                 QByteArray(R"({"id":31,"departmentId":5012,"cashPointId":"3","employeeId":"1042",)"
                            R"("timeIn":"2024-03-01T08:00:00.000","methodIn":0,"status":1})"));

        stamp->TimeOut = QDateTime(QDate(2024, 3, 1), QTime(16, 30));
        // Zero is a value and not the same as unset: assigning it makes "methodOut":0 appear.
        stamp->MethodOut = 0;
        // A list that is set but empty is written as [], whereas an unset list is left out.
        stamp->ShopHoursPerCodeDtos = QList<IapiShopHoursPerCodeDto>{};
        // Fields follow the order of the field list and not the order of assignment, so timeOut
        // lands between timeIn and methodIn even though it was set last.
        QCOMPARE(written(stamp),
                 QByteArray(R"({"id":31,"departmentId":5012,"cashPointId":"3","employeeId":"1042",)"
                            R"("timeIn":"2024-03-01T08:00:00.000","timeOut":"2024-03-01T16:30:00.000",)"
                            R"("methodIn":0,"methodOut":0,"status":1,"shopHoursPerCodeDtos":[]})"));
    }

    void perCodeEntryWritesItsTimeOnlyWhenSet()
    {
        auto entry = TapiShopHoursPerCodeDto::Create();
        entry->WorkHourId = 31;
        entry->TimeCodeId = 2;
        QCOMPARE(written(entry), QByteArray(R"({"workHourId":31,"departmentId":0,"timeCodeId":2})"));
        // A time on 1899-12-30 is still written, so that date does not mark an optional field as
        // unset.
        entry->Time = QDateTime(QDate(1899, 12, 30), QTime(7, 30));
        QVERIFY(written(entry).endsWith(R"("timeCodeId":2,"time":"1899-12-30T07:30:00.000"})"));
    }

    void createReplyWithoutClockInFailsAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        // A missing timeIn and a null one are told apart by their messages, but both make the read
        // throw, even though the id is present.
        QTest::newRow("absent") << QByteArray(R"({"id":31,"status":1})")
                                << QStringLiteral("The value \"timeIn\" is missing");
        QTest::newRow("null") << QByteArray(R"({"id":31,"timeIn":null})")
                              << QStringLiteral(
                                     "Invalid value for \"timeIn\": \"null\" is not a date and time");
        // The outer timeIn is valid, so the failure comes from the entry alone, and its path with
        // a zero-based index is given in the message. An optional time may be absent, but a value
        // that is there must be a date and time.
        QTest::newRow("in a per-code entry")
            << QByteArray(R"({"timeIn":"2024-03-01T08:00:00","shopHoursPerCodeDtos":[{"time":"snart"}]})")
            << QStringLiteral("Invalid value for \"shopHoursPerCodeDtos[0].time\": \"snart\" is not a date "
                              "and time");
    }
    void createReplyWithoutClockInFailsAsAWhole()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        try {
            read<TapiShopHoursDto>(reply);
            // Reached when the read succeeds, so a row cannot pass without an exception.
            QFAIL("read");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), error);
        }
    }

    void queryRepliesThatFindNoStamp_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("listed");
        QTest::newRow("absent") << QByteArray("{}") << false;
        QTest::newRow("null") << QByteArray(R"({"shopHours":null})") << false;
        QTest::newRow("empty") << QByteArray(R"({"shopHours":[]})") << true;
    }
    void queryRepliesThatFindNoStamp()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, listed);
        const auto response = read<TapiShopHoursQueryResponse>(reply);
        QCOMPARE(response->ShopHours.has_value(), listed);
        // Absent and null leave ShopHours unset, [] sets an empty list, and value_or brings all
        // three to the same empty result. A check of has_value alone would take the "empty" row
        // for a found stamp.
        QVERIFY(response->ShopHours.value_or(QList<IapiShopHoursDto>{}).isEmpty());
    }

    void queryRequest()
    {
        auto request = TapiShopHoursQueryRequest::Create();
        request->Id = 31;
        // departmentId goes out as 0 although it was never assigned; the unset cashPointId is left
        // out.
        QCOMPARE(written(request), QByteArray(R"({"id":31,"departmentId":0})"));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestShopHoursMessages)
#include "tst_shophoursmessages.moc"
