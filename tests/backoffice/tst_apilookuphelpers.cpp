/*
 * Runs the department look-ups against a local peer that answers with canned replies, and the
 * order-line and address look-ups on lists built in memory. One wrapper is created for the whole
 * run and shared by the tests, while the peer is reset before each of them. A department test sets
 * the reply first, then calls the look-up, and then reads the last request the peer received to
 * check what was asked for. No match gives a null result; a failed request raises.
 */
#include "BackOfficeFixture.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include "backoffice/client/ApiAddressHelper.h"
#include "backoffice/client/ApiProductOrderHelper.h"
#include "backoffice/client/ApiRegionHelper.h"
#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"

#include <memory>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QTest>
#include <QThread>

namespace {

// Long enough for any loopback answer, short enough for the back office that never answers.
constexpr int LookupWaitMs = 2000;

// Writes one department as JSON text. A null id leaves the key out altogether, which is how the
// tests get a department without a number.
QString lookupDepartment(const QString& id, int customerId)
{
    const QString idText = id.isNull() ? QString() : QStringLiteral("\"id\":\"%1\",").arg(id);
    return QStringLiteral("{%1\"customerId\":%2}").arg(idText).arg(customerId);
}

QString lookupRegions(const QStringList& regions)
{
    return QStringLiteral("{\"regions\":[%1]}").arg(regions.join(QLatin1Char(',')));
}

// Each region gets the id 1, so the tests can tell regions apart only by their place in the list.
QString lookupRegion(const QStringList& departments)
{
    return QStringLiteral("{\"id\":1,\"departments\":[%1]}").arg(departments.join(QLatin1Char(',')));
}

// An empty id list gives a list that is present but has no lines. That is a different case from
// std::nullopt, which the tests pass separately.
TapiList<IapiProductOrderLineDto> lookupLines(const QList<int>& ids)
{
    QList<IapiProductOrderLineDto> lines;
    for (int id : ids) {
        auto line = TapiProductOrderLineDto::Create();
        line->Id = id;
        lines.append(line);
    }
    return lines;
}

// -1 stands for an address without a type.
TapiList<IapiAddressDto> lookupAddresses(const QList<int>& types)
{
    QList<IapiAddressDto> addresses;
    for (int type : types) {
        auto address = TapiAddressDto::Create();
        // A negative type leaves the field as Create() made it.
        if (type >= 0)
            address->AddressType = type;
        addresses.append(address);
    }
    return addresses;
}

} // namespace

// The look-ups over the back office's regions and over an order's lines and addresses.
class TestApiLookupHelpers : public QObject
{
    Q_OBJECT

private:
    // Declared before the wrapper that talks to it, so it is also destroyed after it.
    BackOfficeFixture backOffice_;
    std::unique_ptr<TapiWrapper> api_;

    void answerRegions(const QString& body)
    {
        // A failed QVERIFY returns from this helper only. The calling test carries on with the
        // failure already recorded.
        QVERIFY(backOffice_.peer().setReply(QJsonObject{{"route", "Region/Query"}, {"body", body}}));
    }
    // Needs at least one request since the reset, because last() may not be called on an empty
    // array. Call it after a look-up.
    QString sentBody() { return backOffice_.peer().requests().last().toObject().value("body").toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(backOffice_.start(false), qPrintable(backOffice_.failure()));
        TapiWrapperSettings settings;
        settings.BaseUrl = backOffice_.peer().baseUrl();
        settings.DepartmentNumber = QStringLiteral("12");
        settings.TillNumber = QStringLiteral("3");
        settings.ApiPassword = BackOfficeFixture::password();
        api_ = std::make_unique<TapiWrapper>(settings);
        // Waits until the wrapper has no checks running, so that none of its start-up traffic
        // mixes with the requests the tests read back.
        QTRY_COMPARE_WITH_TIMEOUT(api_->RunningChecks(), 0, HangGuardMs);
    }
    // Ends the wrapper while the peer it talks to still exists.
    void cleanupTestCase() { api_.reset(); }
    // Qt Test calls this before each test function and each data row, so every row has to set its
    // own reply.
    void init() { QVERIFY(backOffice_.peer().reset()); }

    void byCustomerIdTakesTheFirstInRegionOrder()
    {
        answerRegions(lookupRegions({lookupRegion({lookupDepartment("10", 10), lookupDepartment("A20", 20)}),
                                     lookupRegion({lookupDepartment("B20", 20)})}));
        // Customer 20 occurs in both regions. A20 is the second department of the first region and
        // must win over B20.
        const IapiDepartmentDto found = FindDepartmentByCustomerId(20, *api_, true, LookupWaitMs);
        QVERIFY(found);
        QCOMPARE(found->Id, TNullable<QString>(QStringLiteral("A20")));
        QCOMPARE(sentBody(),
                 QStringLiteral("{\"includeActiveDepartments\":true,\"activeDepartmentsOnly\":true}"));
        // The same canned reply serves this second query. No department has customer 30, and the
        // false argument must show up in the request.
        QVERIFY(!FindDepartmentByCustomerId(30, *api_, false, LookupWaitMs));
        QCOMPARE(sentBody(),
                 QStringLiteral("{\"includeActiveDepartments\":true,\"activeDepartmentsOnly\":false}"));
    }

    void byIdMatchesTheTextExactly_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("customerId"); // 0: none
        QTest::newRow("exact") << "12" << 3;
        // Ids are compared as text, neither trimmed nor read as numbers. Otherwise this row and
        // the next would find department 12.
        QTest::newRow("leading blank does not match") << " 12" << 0;
        QTest::newRow("leading zero does not match") << "012" << 0;
        QTest::newRow("case counts") << "b7" << 0;
        // The department without an id comes before B7 in the reply, so the search has to step
        // over it and go on into the next region.
        QTest::newRow("found after one without a number") << "B7" << 4;
    }
    void byIdMatchesTheTextExactly()
    {
        QFETCH(QString, wanted);
        QFETCH(int, customerId);
        answerRegions(
            lookupRegions({lookupRegion({lookupDepartment("12", 3), lookupDepartment(QString(), 9)}),
                           lookupRegion({lookupDepartment("B7", 4)})}));
        const IapiDepartmentDto found = FindDepartmentById(wanted, *api_, LookupWaitMs);
        // No department in the reply has customer id 0, so 0 can stand for no match.
        QCOMPARE(found ? found->CustomerId : 0, customerId);
        QCOMPARE(sentBody(),
                 QStringLiteral("{\"includeActiveDepartments\":true,\"activeDepartmentsOnly\":false}"));
    }

    // Replies that hold no department at any level. They count as nothing found and must not
    // raise.
    void repliesWithoutDepartmentsFindNone_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("empty reply") << QString();
        QTest::newRow("no region list") << "{}";
        QTest::newRow("region without departments") << "{\"regions\":[{\"id\":1}]}";
        QTest::newRow("null region") << "{\"regions\":[null]}";
    }
    void repliesWithoutDepartmentsFindNone()
    {
        QFETCH(QString, reply);
        answerRegions(reply);
        QVERIFY(!FindDepartmentById(QStringLiteral("12"), *api_, LookupWaitMs));
        QVERIFY(!FindDepartmentByCustomerId(3, *api_, false, LookupWaitMs));
    }

    void failuresRaise_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("error");
        // The peer takes the request and never answers, so the wait in the look-up has to end it.
        QTest::newRow("no answer") << QJsonObject{{"route", "Region/Query"}, {"action", "hang"}}
                                   << QStringLiteral("Timeout");
        QTest::newRow("error status") << QJsonObject{{"route", "Region/Query"}, {"status", 500}}
                                      << QStringLiteral("HTTP 500 Internal Server Error");
    }
    void failuresRaise()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, error);
        QVERIFY(backOffice_.peer().setReply(reply));
        // Both look-ups must pass on the same error. The wait is 300 ms and not the usual
        // constant, since the row without an answer uses up the whole wait twice.
        for (bool byCustomer : {true, false}) {
            try {
                if (byCustomer)
                    FindDepartmentByCustomerId(3, *api_, false, 300);
                else
                    FindDepartmentById(QStringLiteral("12"), *api_, 300);
                QFAIL("no error");
            } catch (const Exception& e) {
                QCOMPARE(e.message(), error);
            }
        }
    }

    // Calls the look-up from a thread that runs no event loop of its own; the reply must still
    // reach it.
    void byIdWaitsWithoutEventsOffTheMainThread()
    {
        answerRegions(lookupRegions({lookupRegion({lookupDepartment("12", 3)})}));
        IapiDepartmentDto found;
        std::unique_ptr<QThread> worker(
            QThread::create([&] { found = FindDepartmentById(QStringLiteral("12"), *api_, LookupWaitMs); }));
        worker->start();
        // The QTRY macro keeps the main thread's events running while the worker blocks. The
        // result is read only after the thread has finished, so the two never touch it at once.
        QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), HangGuardMs);
        QVERIFY(found);
        QCOMPARE(found->CustomerId, 3);
    }

    void orderLineById_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("wanted");
        QTest::addColumn<int>("index"); // -1: none
        // Id 7 occurs twice, and the earlier one at index 1 is expected.
        QTest::newRow("first of two") << QList<int>{5, 7, 7} << 7 << 1;
        QTest::newRow("none") << QList<int>{5, 7} << 8 << -1;
        QTest::newRow("empty list") << QList<int>{} << 7 << -1;
    }
    void orderLineById()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, wanted);
        QFETCH(int, index);
        const TapiList<IapiProductOrderLineDto> lines = lookupLines(ids);
        const IapiProductOrderLineDto found = FindOrderLineById(lines, wanted);
        // Compares the pointers, so the result must be the very line from the list and not an
        // equal copy.
        QCOMPARE(found, index < 0 ? nullptr : lines->at(index));
        QVERIFY(!FindOrderLineById(std::nullopt, wanted));
    }

    void deliveryAddress_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("index"); // -1: none
        // Type 2 is preferred wherever it stands, and the first of several wins.
        QTest::newRow("first of type 2") << QList<int>{1, 2, 2} << 1;
        // Without any type 2 the choice falls back to the first address, whatever its type.
        QTest::newRow("else the first") << QList<int>{1, 3} << 0;
        // An address without a type is not taken for type 2, so the search goes on to index 1.
        QTest::newRow("one without a type") << QList<int>{-1, 2} << 1;
        QTest::newRow("empty list") << QList<int>{} << -1;
    }
    void deliveryAddress()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, index);
        const TapiList<IapiAddressDto> addresses = lookupAddresses(types);
        QCOMPARE(SelectDeliveryAddress(addresses), index < 0 ? nullptr : addresses->at(index));
        QVERIFY(!SelectDeliveryAddress(std::nullopt));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestApiLookupHelpers)
#include "tst_apilookuphelpers.moc"
