#include "orders/CustomerOrderHistory.h"
#include "support/main/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

class TestCustomerOrderHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aChangeIsAddedToTheHistoryKeptInTheOrdersData_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("entries");
        QTest::newRow("no data") << "{}" << 1;
        QTest::newRow("other members") << R"({"Levering":{"Dato":"01.03.2026"}})" << 1;
        QTest::newRow("history without changes") << R"({"LumoraPosSiSHistory":{}})" << 1;
        QTest::newRow("one change before")
            << R"({"Levering":1,"LumoraPosSiSHistory":{"Changes":[{"Time":"01.03.2026 10:00:00","EmployeeId":"7","Change":"a\r\n"}]}})"
            << 2;
    }
    void aChangeIsAddedToTheHistoryKeptInTheOrdersData()
    {
        QFETCH(QString, data);
        QFETCH(int, entries);
        const QJsonObject before = QJsonDocument::fromJson(data.toUtf8()).object();
        // 13:05:09 in Oslo, given in UTC: the entry carries the till's local time.
        const QDateTime at(QDate(2026, 3, 4), QTime(12, 5, 9), QTimeZone::utc());
        const QJsonObject after = CustomerOrderHistory::WithChange(before, at, QStringLiteral("12"),
                                                                   QStringLiteral("Ny: 4001\r\n"));
        const QJsonArray changes = after.value("LumoraPosSiSHistory").toObject().value("Changes").toArray();
        QCOMPARE(changes.size(), entries);
        QCOMPARE(
            changes.last().toObject(),
            (QJsonObject{{"Time", "04.03.2026 13:05:09"}, {"EmployeeId", "12"}, {"Change", "Ny: 4001\r\n"}}));
        if (entries > 1)
            QCOMPARE(changes.first(),
                     before.value("LumoraPosSiSHistory").toObject().value("Changes").toArray().first());
        for (const QString& key : before.keys())
            if (key != QLatin1String("LumoraPosSiSHistory"))
                QCOMPARE(after.value(key), before.value(key));
    }
};

LUMORA_TEST_MAIN(TestCustomerOrderHistory)
#include "tst_customerorderhistory.moc"
