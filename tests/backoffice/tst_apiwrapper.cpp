#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "BackOfficeFixture.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <QTest>
#include <QThread>

namespace {

// The body is passed as text rather than as a JSON object, so that a test can also serve an empty
// or broken one.
QJsonObject statusReply(const QString& body, int status = 200)
{
    return QJsonObject{{"route", "Status/GetStatus"}, {"status", status}, {"body", body}};
}

// The threads of this process as the system counts them.
int threadCount()
{
    // Linux lists one directory per thread here. Without NoDotAndDotDot the entries "." and ".."
    // would raise the count by two.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QString basicAuthorization(const QString& user, const QString& password)
{
    // User and password are joined by a colon before encoding, so an empty password still leaves
    // the colon: "12_3:".
    return QStringLiteral("Basic ") +
           QString::fromLatin1((user + QLatin1Char(':') + password).toUtf8().toBase64());
}

} // namespace

// The facade: its user name, the availability check and what the check's answers change, the checks'
// lifetime, the available credit and the factory the data module calls.
class TestApiWrapper : public QObject
{
    Q_OBJECT

private:
    BackOfficeFixture fixture_;

    TapiWrapperSettings settings(const QString& password = BackOfficeFixture::password())
    {
        TapiWrapperSettings result;
        result.BaseUrl = fixture_.peer().baseUrl();
        // The blanks here and in the till number are deliberate: the tests expect the user name
        // "12_3" in the authorization header, which shows that the facade trims both parts.
        result.DepartmentNumber = QStringLiteral(" 12 ");
        result.TillNumber = QStringLiteral("3 ");
        result.ApiPassword = password;
        return result;
    }

    int statusRequests()
    {
        int count = 0;
        // The comparison yields 0 or 1, so only status checks are counted and requests to other
        // routes don't disturb the tests.
        for (const QJsonValue& request : fixture_.peer().requests())
            count += request.toObject().value("path").toString() == QLatin1String("/Status/GetStatus");
        return count;
    }

    // A facade whose first check has found the back office available.
    std::unique_ptr<TapiWrapper> availableWrapper()
    {
        auto wrapper = std::make_unique<TapiWrapper>(settings());
        // Waiting for RunningChecks() to reach 0 as well matters: a check started while the first
        // still runs would be queued behind it, and the caller's request counts and timing would
        // shift.
        const bool ready = QTest::qWaitFor(
            [&] { return wrapper->Available() && wrapper->RunningChecks() == 0; }, HangGuardMs);
        // On a timeout the caller gets null and must verify the pointer before using it. The
        // std::move is needed because the conditional expression would otherwise try to copy the
        // unique_ptr.
        return ready ? std::move(wrapper) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(fixture_.start(false), qPrintable(fixture_.failure())); }
    void init() { QVERIFY(fixture_.peer().reset()); }

    void userName_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("till");
        QTest::addColumn<QString>("userName");
        QTest::newRow("blanks around") << " 12 "
                                       << "3 "
                                       << "12_3";
        // The literal is split after \x01 because a hex escape takes in every hex digit that
        // follows: "\x013" would be the single character 0x13.
        QTest::newRow("control characters") << "\t12\r\n"
                                            << "\x01"
                                               "3"
                                            << "12_3";
        QTest::newRow("blanks inside stay") << "1 2"
                                            << "3"
                                            << "1 2_3";
        // The underscore stays even when the till is empty, so the name keeps its two-part form.
        QTest::newRow("empty till") << "12"
                                    << ""
                                    << "12_";
    }
    void userName()
    {
        QFETCH(QString, department);
        QFETCH(QString, till);
        QFETCH(QString, userName);
        QCOMPARE(TapiWrapper::UserName(department, till), userName);
    }

    void firstCheckMakesTheBackOfficeAvailable()
    {
        // StartCheckAvailable() is not called here: with a password set, constructing the facade
        // is enough to send the first check.
        const auto wrapper = availableWrapper();
        QVERIFY(wrapper);
        QCOMPARE(wrapper->PosInternalCustomerId(), TNullable<int>(5012));
        QVERIFY(wrapper->LumoraSettings());
        QVERIFY(wrapper->LumoraSettings()->PosCustomerOrderViaInternetDepartment);
        const QJsonObject request = fixture_.peer().requests().first().toObject();
        QCOMPARE(request.value("headers").toObject().value("authorization").toString(),
                 basicAuthorization("12_3", BackOfficeFixture::password()));
    }

    void noPasswordMeansNoFirstCheck()
    {
        TapiWrapper wrapper(settings(QString()));
        // That something does not happen can't be polled for, so the event loop runs for a fixed
        // 300 ms in which an unwanted check would show up.
        QTest::qWait(300);
        QCOMPARE(statusRequests(), 0);
        QVERIFY(!wrapper.Available());
        // A check asked for explicitly goes out even without a password, with the empty one in its
        // header.
        wrapper.StartCheckAvailable();
        QTRY_COMPARE_WITH_TIMEOUT(wrapper.RunningChecks(), 0, HangGuardMs);
        QCOMPARE(statusRequests(), 1);
        QCOMPARE(fixture_.peer()
                     .requests()
                     .first()
                     .toObject()
                     .value("headers")
                     .toObject()
                     .value("authorization")
                     .toString(),
                 basicAuthorization("12_3", QString()));
        QVERIFY(!wrapper.Available());
    }

    void laterAnswers_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("keepsSettings");
        // The reply carries settings and customer id 1, yet neither may be taken over: the test
        // expects empty settings and the earlier id 5012.
        QTest::newRow("available but not authenticated")
            << statusReply(
                   R"({"isAvailable":true,"isPosAuthenticated":false,"settings":{},"posInternalCustomerId":1})")
            << false;
        QTest::newRow("not available")
            << statusReply(R"({"isAvailable":false,"isPosAuthenticated":true})") << false;
        // In this row and the two below no usable answer arrives, so the facade becomes
        // unavailable but keeps its current settings.
        QTest::newRow("request fails") << statusReply("", 500) << true;
        QTest::newRow("empty reply") << statusReply("") << true;
        QTest::newRow("malformed reply") << statusReply("{") << true;
    }
    void laterAnswers()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, keepsSettings);
        const auto wrapper = availableWrapper();
        QVERIFY(wrapper);
        const IapiLumoraSettingsDto before = wrapper->LumoraSettings();
        // The reply has to be in place before the check starts, or the check could still get the
        // default answer.
        QVERIFY(fixture_.peer().setReply(answer));
        wrapper->StartCheckAvailable();
        QTRY_VERIFY_WITH_TIMEOUT(!wrapper->Available(), HangGuardMs);
        QCOMPARE(wrapper->PosInternalCustomerId(), TNullable<int>(5012));
        QCOMPARE(wrapper->LumoraSettings(), keepsSettings ? before : IapiLumoraSettingsDto());
        // Guards the comparisons with it: two empty settings would also be equal and prove
        // nothing.
        QVERIFY(before);
        QCOMPARE(wrapper->LastKnownLumoraSettings(), before);
    }

    void checkWithoutCustomerIdClearsIt()
    {
        const auto wrapper = availableWrapper();
        QVERIFY(wrapper);
        QVERIFY(fixture_.peer().setReply(statusReply(R"({"isAvailable":true,"isPosAuthenticated":true})")));
        wrapper->StartCheckAvailable();
        // Available() stays true throughout this test, so the vanishing customer id is the sign
        // that the new answer has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(!wrapper->PosInternalCustomerId().HasValue(), HangGuardMs);
        QVERIFY(wrapper->Available());
        QVERIFY(!wrapper->LumoraSettings());
        // An answer without settings leaves the last ones known.
        QVERIFY(wrapper->LastKnownLumoraSettings());
    }

    void checksAskedForWhileOneRunsBecomeOneMore()
    {
        // No password, so the constructor sends no check of its own and the count below is exact.
        TapiWrapper wrapper(settings(QString()));
        for (int i = 0; i < 40; ++i)
            wrapper.StartCheckAvailable();
        QCOMPARE(wrapper.RunningChecks(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(wrapper.RunningChecks(), 0, HangGuardMs);
        // The first call starts a check and the other 39 together leave one more to run after it,
        // which makes two requests for 40 calls.
        QCOMPARE(statusRequests(), 2);
    }

    void checksAgainstATricklingServerStayOneAtATime()
    {
        QVERIFY(fixture_.peer().setReply(QJsonObject{
            {"route", "*"}, {"action", "trickle"}, {"delayMs", 50}, {"body", QString(100000, ' ')}}));
        TapiWrapperSettings slow = settings(QString());
        // The short deadline ends each check, so the test need not wait for the whole body to
        // trickle in.
        slow.DeadlineMs = 500;
        TapiWrapper wrapper(slow);
        // Counted after the facade exists, so that threads started by its construction are not
        // blamed on the checks.
        const int threadsBefore = threadCount();
        for (int i = 0; i < 50; ++i)
            wrapper.StartCheckAvailable();
        QCOMPARE(wrapper.RunningChecks(), 1);
        // The request's own thread and the one its connection runs on.
        QVERIFY2(threadCount() <= threadsBefore + 2,
                 qPrintable(QString::number(threadCount() - threadsBefore)));
        QTRY_COMPARE_WITH_TIMEOUT(wrapper.RunningChecks(), 0, HangGuardMs);
        QCOMPARE(statusRequests(), 2);
        QVERIFY(!wrapper.Available());
    }

    void theNewestCheckHasTheLastWord()
    {
        // The first check's answer comes late; the back office has gone away meanwhile.
        QVERIFY(fixture_.peer().setReply(QJsonObject{
            {"route", "Status/GetStatus"},
            {"delayMs", 1000},
            {"body", R"({"isAvailable":true,"isPosAuthenticated":true,"posInternalCustomerId":7})"}}));
        TapiWrapper wrapper(settings());
        // The reply may be changed only once the first request has reached the server; earlier,
        // the first check would get the second answer.
        QTRY_COMPARE_WITH_TIMEOUT(statusRequests(), 1, HangGuardMs);
        QVERIFY(fixture_.peer().setReply(statusReply(R"({"isAvailable":false})")));
        wrapper.StartCheckAvailable();
        QTRY_VERIFY_WITH_TIMEOUT(wrapper.RunningChecks() == 0 && statusRequests() == 2, HangGuardMs);
        QVERIFY(!wrapper.Available());
        // Id 7 came only with the first answer, so it shows that this answer was handled too and
        // then overruled by the second.
        QCOMPARE(wrapper.PosInternalCustomerId(), TNullable<int>(7));
    }

    void checkStartedOnAnotherThreadAnswersOnTheMainThread()
    {
        const auto wrapper = availableWrapper();
        QVERIFY(wrapper);
        QVERIFY(fixture_.peer().setReply(statusReply(R"({"isAvailable":false})")));
        std::unique_ptr<QThread> uploader(QThread::create([&] { wrapper->StartCheckAvailable(); }));
        uploader->start();
        // This wait runs the main thread's event loop, which the answer needs. The blocking wait()
        // on the thread therefore comes after it.
        QTRY_VERIFY_WITH_TIMEOUT(!wrapper->Available(), HangGuardMs);
        uploader->wait();
        QTRY_COMPARE_WITH_TIMEOUT(wrapper->RunningChecks(), 0, HangGuardMs);
    }

    void destroyingTheFacadeWhileChecksRun()
    {
        QVERIFY(fixture_.peer().setReply(QJsonObject{{"route", "*"}, {"action", "hang"}}));
        auto wrapper = std::make_unique<TapiWrapper>(settings());
        wrapper->StartCheckAvailable();
        wrapper->StartCheckAvailable();
        // Three checks were asked for, counting the constructor's, but only the first is sent
        // while it hangs.
        QTRY_COMPARE_WITH_TIMEOUT(statusRequests(), 1, HangGuardMs);
        QElapsedTimer elapsed;
        elapsed.start();
        wrapper.reset();
        // The server never answers, so a destructor that waited for the reply would exceed this
        // limit.
        QVERIFY(elapsed.elapsed() < 3000);
        // Runs the event loop once more so that events left over from the checks are delivered
        // while the facade is already gone.
        QTest::qWait(100);
    }

    void availableCredit()
    {
        TapiWrapper wrapper(settings());
        // 123456 with two decimals is 1234.56.
        QCOMPARE(wrapper.GetAvailableCredit(77), Money::fromDecimal(123456, 2));
        QStringList targets;
        for (const QJsonValue& request : fixture_.peer().requests())
            targets << request.toObject().value("target").toString();
        // The list is searched instead of taking its first entry because the constructor's status
        // check is recorded as well. The trailing "&" belongs to the expected target.
        QVERIFY(targets.contains(QStringLiteral("/Customer/GetAvailableCredit?customerId=77&")));
        QVERIFY(
            fixture_.peer().setReply(QJsonObject{{"route", "Customer/GetAvailableCredit"}, {"body", ""}}));
        // An empty body counts as zero credit, whereas the HTTP error below must reach the caller
        // as an exception.
        QCOMPARE(wrapper.GetAvailableCredit(77), Money());
        QVERIFY(
            fixture_.peer().setReply(QJsonObject{{"route", "Customer/GetAvailableCredit"}, {"status", 503}}));
        try {
            wrapper.GetAvailableCredit(77);
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("HTTP 503 Service Unavailable"));
        }
    }

    void factoryNeedsABaseAddress()
    {
        TapiWrapperFactory factory;
        QVERIFY(!factory.CreateApi(
            {QString(), QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("pw"), {}}));
        const std::unique_ptr<IApiFacade> facade = factory.CreateApi({fixture_.peer().baseUrl(),
                                                                      QStringLiteral("12"),
                                                                      QStringLiteral("3"),
                                                                      BackOfficeFixture::password(),
                                                                      {}});
        QVERIFY(facade);
        QTRY_VERIFY_WITH_TIMEOUT(facade->Available(), HangGuardMs);
    }

    void factoryWritesCancelledRequestsWhereItIsTold()
    {
        // Declared before the facade so that it outlives it: the log callback holds a reference to
        // this list.
        QStringList logged;
        TapiWrapperFactory factory;
        const std::unique_ptr<IApiFacade> facade = factory.CreateApi(
            {fixture_.peer().baseUrl(), QStringLiteral("12"), QStringLiteral("3"),
             BackOfficeFixture::password(), [&logged](const QString& line) { logged << line; }});
        // Only this route hangs, so the facade's own status check is still answered and adds no
        // line to the log.
        QVERIFY(fixture_.peer().setReply(QJsonObject{{"route", "Test/Test"}, {"action", "hang"}}));
        auto request = dynamic_cast<TapiWrapper&>(*facade).Test().BeginTest();
        QVERIFY_THROWS_EXCEPTION(Exception, request->WaitForResultWithProcessMessages(100));
        QCOMPARE(logged, QStringList{QStringLiteral("Canceling API Request, Timeout")});
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc has to be included
// below it for its meta-object to be built.
LUMORA_GUILESS_TEST_MAIN(TestApiWrapper)
#include "tst_apiwrapper.moc"
