/*
 * Tests the window that asks the terminal for a member number or a phone number through a JSON
 * request. The window borrows the connection of an existing driver: it takes over the driver's
 * events while it lives and gives them back when it is destroyed. Its Execute methods send the
 * request, wait for the JSON answer and return the value found, or an empty string after an error
 * or a cancel. A bad answer is shown to the clerk and then cancelled on the terminal, and the
 * terminal's cancelled result closes the window.
 */
#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/BaxiJsonRequest.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "TerminalSimulator.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// A BAXI driver that is ready, and a JSON window borrowing its control.
struct JsonRig
{
    JsonRig()
    {
        // In this library's LocalMode event the result is at position 0, while OnLocalMode of the
        // .NET library has it at position 1.
        sim.on(QStringLiteral("Open"),
               {1,
                {TerminalSimulator::prop(QStringLiteral("Active"), QStringLiteral("1")),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("1"), QStringLiteral("0")})}});
        DeviceServices services;
        services.prompter = &prompter;
        baxi = std::make_unique<TBaxiBankTerminal>(
            services, std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port()));
        baxi->setDisplayListFolder(folder.path());
        baxi->OpenTerminal();
        // Kept as a flag for the test to check, since a failing QVERIFY here would leave only the
        // constructor and not the test.
        ready = QTest::qWaitFor([this] { return baxi->Initiated(); }, HangGuardMs);
        BaxiJsonServices json;
        json.prompter = &prompter;
        // The series name is appended before the size is read, so the first id drawn is 40 + 1 =
        // 41.
        json.getId = [this](const QString& series) {
            drawn.append(series);
            return qint64(40 + drawn.size());
        };
        json.textLog = [this](const QString& text) { log.append(text); };
        // Made only after the wait above: once the window exists it receives the control's events,
        // and the driver would no longer hear its own ready report.
        window = std::make_unique<TfrmBaxiJsonRequest>(baxi.get(), json);
        window->setCancelPause(0);
    }
    void answer(const QString& json)
    {
        sim.on(QStringLiteral("SendJson"),
               {1, {TerminalSimulator::event(QStringLiteral("JsonReceived"), {json})}});
    }

    QTemporaryDir folder;
    TerminalSimulator sim;
    ScriptedPrompter prompter;
    // Declared before the window, so it is destroyed after it. The window needs the driver alive
    // at its end in order to hand the events back.
    std::unique_ptr<TBaxiBankTerminal> baxi;
    std::unique_ptr<TfrmBaxiJsonRequest> window;
    QStringList drawn;
    QStringList log;
    bool ready = false;
};

// A plain BAXI .NET driver that is ready, and a JSON window borrowing its library's events.
struct DotNetJsonRig
{
    explicit DotNetJsonRig(bool version113 = false)
    {
        // Only the first four properties are sent. The result 1 at position 1 makes the driver
        // ready.
        const TerminalSimulator::Step ready = TerminalSimulator::event(
            QStringLiteral("OnLocalMode"), {QString(), QStringLiteral("1"), QString(), QStringLiteral("0")});
        sim.on(QStringLiteral("Open"),
               {1, {TerminalSimulator::prop(QStringLiteral("IsOpen"), QStringLiteral("1")), ready}});
        DeviceServices services;
        services.prompter = &prompter;
        auto line = std::make_unique<TerminalControl>(QStringLiteral("127.0.0.1"), sim.port());
        if (version113)
            dotNet = std::make_unique<TBaxiDotNetBankTerminal_1_13>(services, std::move(line));
        else
            dotNet = std::make_unique<TBaxiDotNetBankTerminal>(services, std::move(line));
        dotNet->setDisplayListFolder(folder.path());
        dotNet->OpenTerminal();
        ready_ = QTest::qWaitFor([this] { return dotNet->Initiated(); }, HangGuardMs);
        BaxiJsonServices json;
        json.prompter = &prompter;
        // Returns a fixed id, so the expected request can be built with memberRequest(41); the
        // series name is not recorded here.
        json.getId = [](const QString&) { return qint64(41); };
        json.textLog = [this](const QString& text) { log.append(text); };
        // Takes a driver of either version; whether its library is served shows only when a
        // request is executed.
        window = std::make_unique<TfrmBaxiJsonRequest>(dotNet.get(), json);
        window->setCancelPause(0);
    }

    QTemporaryDir folder;
    TerminalSimulator sim;
    ScriptedPrompter prompter;
    std::unique_ptr<TBaxiDotNetBankTerminal> dotNet;
    std::unique_ptr<TfrmBaxiJsonRequest> window;
    QStringList log;
    bool ready_ = false;
};
} // namespace

class TestBaxiJsonRequest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestsAsSent();
    void memberOfTheFirstKeyWithOne();
    void phoneNumberOfElementSeven();
    void answerErrorsAreShownAndCancelled_data();
    void answerErrorsAreShownAndCancelled();
    void customerCancelOnTheTerminal();
    void theDriverHearsItsEventsAgain();
    void aMemberOnTheBaxiDotNetLibrary();
    void aBaxiDotNetAnswerErrorIsLoggedAndCancelled();
    void theBaxiDotNet113LibraryIsNotServed();
};

void TestBaxiJsonRequest::aMemberOnTheBaxiDotNetLibrary()
{
    DotNetJsonRig rig;
    QVERIFY(rig.ready_);
    // The display text arrives before the answer and must end up in the status label, which shows
    // that both kinds of event reach the window and not the driver.
    rig.sim.on(
        QStringLiteral("SendJson"),
        {1,
         {TerminalSimulator::event(QStringLiteral("OnDisplayText"), {QStringLiteral("SETT INN KORT")}),
          TerminalSimulator::event(
              QStringLiteral("OnJsonReceived"),
              {QStringLiteral(R"({"da":{"statustext":"OK","dam2ra":{"getprimarykey":{"asset":{"keys":[)"
                              R"({"memberid":"M-5"}]}}}}})")})}});
    QCOMPARE(rig.window->ExecuteGetCardId(), QStringLiteral("M-5"));
    // Index 0 of a recorded call is the method name and index 1 the JSON sent. value() gives an
    // empty default when there was no call, so the comparison fails instead of reading out of
    // range.
    QCOMPARE(rig.sim.callsOf(QStringLiteral("SendJson")).value(0).value(1),
             TfrmBaxiJsonRequest::memberRequest(41));
    QCOMPARE(rig.window->lblStatus->text(), QStringLiteral("SETT INN KORT"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiJsonRequest::aBaxiDotNetAnswerErrorIsLoggedAndCancelled()
{
    DotNetJsonRig rig;
    QVERIFY(rig.ready_);
    rig.sim.on(QStringLiteral("SendJson"),
               {1,
                {TerminalSimulator::event(QStringLiteral("OnJsonReceived"),
                                          {QStringLiteral(R"({"da":{"statustext":"NOT FOUND"}})")})}});
    // The window stays open after the bad answer until this cancelled result comes in. Without the
    // reply, ExecuteGetCardId would keep waiting.
    rig.sim.on(QStringLiteral("Administration"),
               {1,
                {TerminalSimulator::event(QStringLiteral("OnLocalMode"), {QString(), QStringLiteral("2"),
                                                                          QString(), QStringLiteral("0")})}});
    rig.prompter.expectMessage(QStringLiteral("Feil under henting av medlem, NOT FOUND"));
    QCOMPARE(rig.window->ExecuteGetCardId(), QString());
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")),
             (QList<QStringList>{
                 {QStringLiteral("Administration"), QStringLiteral("0000"), QStringLiteral("12594")}}));
    // The log line puts its own prefix in front of the same text that the clerk was shown.
    QVERIFY(rig.log.contains(
        QStringLiteral("Kunne ikke finne BaxiJsonRequest medlem, Feil under henting av medlem, NOT FOUND")));
    QCOMPARE(rig.window->lblStatus->text(), QStringLiteral("Avbrutt av kunde"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiJsonRequest::theBaxiDotNet113LibraryIsNotServed()
{
    DotNetJsonRig rig(true);
    QVERIFY(rig.ready_);
    // Nothing is sent for this version, so no answer would ever close the window and the test has
    // to do it. The window is the timer's context object, so the call is dropped if the window is
    // gone by then.
    QTimer::singleShot(50, rig.window.get(), [&rig] { rig.window->reject(); });
    QCOMPARE(rig.window->ExecuteGetCardId(), QString());
    QVERIFY(rig.sim.callsOf(QStringLiteral("SendJson")).isEmpty());
}

void TestBaxiJsonRequest::requestsAsSent()
{
    // Compared as exact text, so key order and the absence of blanks count too. The id 57 goes out
    // as a quoted string, and "<cardid>" is sent literally.
    QCOMPARE(TfrmBaxiJsonRequest::memberRequest(57),
             QStringLiteral(
                 "{\"da\":{\"ver\":\"1.0\",\"type\":101,\"action\":102,\"ra2t\":{\"ver\":\"1.0\",\"query\":"
                 "[{\"mode\":4}]},\"ra2dam\":{\"ver\":\"2.0\",\"requestid\":\"57\",\"getprimarykey\":{"
                 "\"asset\":{\"template\":{\"name\":\"vazuzivor006\"},\"keys\":[{\"cardid\":"
                 "\"<cardid>\"}]}}}}}"));
    // Takes no request id and has no ra2dam part. It asks for element 7 with both max and min at
    // 8, and the answer is matched on the same 7.
    QCOMPARE(TfrmBaxiJsonRequest::phoneNumberRequest(),
             QStringLiteral(
                 "{\"da\":{\"ver\":\"1.0\",\"type\":998,\"action\":3,\"ra2t\":{\"ver\":\"1.0\",\"query\":"
                 "[{\"id\":7,\"mode\":1,\"target\":1,\"max\":8,\"min\":8}]}}}"));
}

void TestBaxiJsonRequest::memberOfTheFirstKeyWithOne()
{
    JsonRig rig;
    QVERIFY(rig.ready);
    // The first key has only a card id and must be skipped; the member number comes from the
    // second one.
    rig.answer(QStringLiteral(R"({"da":{"statustext":"OK","dam2ra":{"getprimarykey":{"asset":{"keys":[)"
                              R"({"cardid":"4925000012345678"},{"memberid":"M-90817"}]}}}}})"));
    QCOMPARE(rig.window->ExecuteGetCardId(), QStringLiteral("M-90817"));
    QCOMPARE(rig.drawn, QStringList{QStringLiteral("BAXI_REQUEST_ID")});
    QCOMPARE(rig.sim.callsOf(QStringLiteral("SendJson")).value(0).value(1),
             TfrmBaxiJsonRequest::memberRequest(41));
    QCOMPARE(rig.log.value(0), QStringLiteral("Sending Baxi Json Request: 1"));
    QVERIFY(rig.log.value(1).startsWith(QStringLiteral("Baxi.NET JSON Response: ")));
    // The answer is logged, but neither the member number nor the card number in it may appear in
    // any log line.
    QVERIFY(!rig.log.join('\n').contains(QStringLiteral("M-90817")));
    QVERIFY(!rig.log.join('\n').contains(QStringLiteral("4925000012345678")));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiJsonRequest::phoneNumberOfElementSeven()
{
    JsonRig rig;
    // Element 3 comes first and must be passed over, as the value belongs to id 7. The answer has
    // no statustext, which the phone request accepts.
    rig.answer(
        QStringLiteral(R"({"da":{"t2ra":{"results":[{"id":3,"value":"x"},{"id":7,"value":"91234567"}]}}})"));
    QCOMPARE(rig.window->ExecuteGetPhoneNumber(), QStringLiteral("91234567"));
    QCOMPARE(rig.drawn.size(), 1); // the phone request draws a request id as well
    QVERIFY(!rig.log.join('\n').contains(QStringLiteral("91234567")));
}

void TestBaxiJsonRequest::answerErrorsAreShownAndCancelled_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("error");
    // The rows fail at successive stages: a status other than OK, an OK status without keys, keys
    // without a member number, and text that cannot be parsed at all. Only the first adds the
    // terminal's own status text to the message.
    QTest::newRow("status") << QStringLiteral(R"({"da":{"statustext":"NOT FOUND"}})")
                            << QStringLiteral("Feil under henting av medlem, NOT FOUND");
    QTest::newRow("no keys") << QStringLiteral(R"({"da":{"statustext":"OK"}})")
                             << QStringLiteral("Unexpected json response from baxi (missing keys)");
    QTest::newRow("no member") << QStringLiteral(R"({"da":{"statustext":"OK","dam2ra":{"getprimarykey":)"
                                                 R"({"asset":{"keys":[{"cardid":"1"}]}}}}})")
                               << QStringLiteral("Missing member number from baxi response");
    QTest::newRow("not JSON") << QStringLiteral("{da:")
                              << QStringLiteral("Ugyldig svar fra betalingsterminalen");
}

void TestBaxiJsonRequest::answerErrorsAreShownAndCancelled()
{
    QFETCH(QString, answer);
    QFETCH(QString, error);
    JsonRig rig;
    rig.answer(answer);
    rig.prompter.expectMessage(error);
    // The terminal answers the cancel with a cancelled result, which closes the window.
    rig.sim.on(QStringLiteral("Administration"),
               {1,
                {TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("2"), QStringLiteral("0")})}});
    QCOMPARE(rig.window->ExecuteGetCardId(), QString());
    // Shows that the window itself sent the cancel, administration 12594, after the error message.
    QCOMPARE(rig.sim.callsOf(QStringLiteral("Administration")).value(0).value(1), QStringLiteral("12594"));
    QCOMPARE(rig.window->lblStatus->text(), QStringLiteral("Avbrutt av kunde"));
    QCOMPARE(rig.prompter.problems(), QString());
}

void TestBaxiJsonRequest::customerCancelOnTheTerminal()
{
    JsonRig rig;
    // The answer with an empty "da" neither gives a value nor ends the request. The cancelled
    // result that follows is what closes the window.
    rig.sim.on(QStringLiteral("SendJson"),
               {1,
                {TerminalSimulator::event(QStringLiteral("JsonReceived"), {QStringLiteral(R"({"da":{}})")}),
                 TerminalSimulator::event(QStringLiteral("LocalMode"),
                                          {QStringLiteral("2"), QStringLiteral("0")}, 50)}});
    QCOMPARE(rig.window->ExecuteGetCardId(), QString());
    QCOMPARE(rig.window->lblStatus->text(), QStringLiteral("Avbrutt av kunde"));
    // The customer has already cancelled on the terminal, so the window must not send a cancel of
    // its own.
    QVERIFY(rig.sim.callsOf(QStringLiteral("Administration")).isEmpty());
}

void TestBaxiJsonRequest::theDriverHearsItsEventsAgain()
{
    JsonRig rig;
    // Compares addresses: while the window exists it is the control's sink in place of the driver,
    // and destroying it must restore the driver. Otherwise later operations would wait for events
    // that never reach it.
    QVERIFY(rig.baxi->control().eventSink() == rig.window.get());
    rig.window.reset();
    QVERIFY(rig.baxi->control().eventSink() == rig.baxi.get());
}

LUMORA_TEST_MAIN(TestBaxiJsonRequest)
#include "tst_baxijsonrequest.moc"
