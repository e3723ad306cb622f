/*
 * Checks the order in which the program starts and ends, and what happens when a step fails.
 * FakeSteps stands in for the real steps: it notes each recorded step by name and raises an error
 * where a test asks for it. run() drives ProgramBlock once with a fresh logger and returns the
 * exit code and the log lines, which the tests compare with everyStep and the expected texts.
 * Messages are scripted on the prompter before the run, and its problems are read after it.
 */
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/ProgramBlock.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QStringList>
#include <QTest>

namespace {

class RecordingSink final : public ILogSink
{
public:
    QStringList lines;
    // Keeps the text as formatted at the time of writing, so the tests can search it after the
    // run.
    void Write(const ILogEntryPtr& entry) override { lines.append(entry->FormatTemplate()); }
    void SyncAndClose() override {}
};

// Records the steps in the order they ran; a step named in failing raises.
class FakeSteps final : public IProgramSteps
{
public:
    QStringList ran;
    QStringList failing;
    bool otherInstance = false;
    bool dataLinkMissing = false;
    bool skipServerCheck = false;
    bool silentFailure = false;
    QStringList arguments;

    void ConfigureLogging() override { step("ConfigureLogging"); }
    bool AcquireSingleInstance() override
    {
        // Noted before the answer is given, so a refused instance still shows up in the list of
        // steps.
        step("AcquireSingleInstance");
        return !otherInstance;
    }
    void ReleaseSingleInstance() override { step("ReleaseSingleInstance"); }
    void CheckForLumoraPosIniReplace() override { step("CheckForLumoraPosIniReplace"); }
    bool CheckDataLinkFileAndChangeIni() override
    {
        step("CheckDataLinkFileAndChangeIni");
        return !dataLinkMissing;
    }
    void SaveLumoraPOSiniFromDbToDisk() override { step("SaveLumoraPOSiniFromDbToDisk"); }
    void ApplyLanguageAndScrollBars() override { step("ApplyLanguageAndScrollBars"); }
    void CreateMainWindow(const QStringList& given) override
    {
        step("CreateMainWindow");
        // Reached only when the step doesn't fail, so the arguments stay empty if creating the
        // window raises.
        arguments = given;
    }
    // The two skip questions are not recorded, so they are missing from everyStep although the
    // program may ask them.
    bool SkipSQLServerRunningTest() override { return skipServerCheck; }
    bool SkipAvailableSpaceTest() override { return true; }
    void CheckSQLServer(bool) override { step("CheckSQLServer"); }
    void CreateDataModule() override { step("CreateDataModule"); }
    void ProcessEvents() override { step("ProcessEvents"); }
    void DoAfterShow() override { step("DoAfterShow"); }
    void AddLogProperties() override { step("AddLogProperties"); }
    void CheckLanguageResourceModule() override { step("CheckLanguageResourceModule"); }
    int RunMessageLoop() override
    {
        step("RunMessageLoop");
        // The result of the message loop, which a normal run hands on as its exit code.
        return 0;
    }

private:
    // Notes the step first and raises afterwards, so a failing step is in the list as well. With
    // failing holding "CheckSQLServer" the error reads "CheckSQLServer gikk galt". The names must
    // match the strings in everyStep exactly, because a misspelt one in failing would never raise.
    void step(const char* name)
    {
        const QString text = QString::fromLatin1(name);
        ran.append(text);
        if (failing.contains(text)) {
            // EAbort stands for an end the user has already chosen, so the program must not show a
            // message for it.
            if (silentFailure)
                throw EAbort();
            throw Exception(QStringLiteral("%1 gikk galt").arg(text));
        }
    }
};

struct Run
{
    // Starts as neither 0 nor 1, the two codes that the tests expect.
    int exitCode = -1;
    QStringList logged;
};

// The sink is held here as well as added to the logger, so its lines can be copied once Run() has
// returned, including the one that reports the end.
Run run(FakeSteps& steps, ScriptedPrompter& prompter)
{
    TLogger logger;
    const auto sink = std::make_shared<RecordingSink>();
    logger.AddSink(sink);
    Run result;
    // A single argument that the first test finds again in CreateMainWindow.
    result.exitCode = ProgramBlock(steps, logger, prompter).Run({QStringLiteral("RESETDB")});
    result.logged = sink->lines;
    return result;
}

bool logged(const Run& result, const QString& text)
{
    // Looks for the text anywhere in any line, so the tests don't depend on what the logger puts
    // around it.
    return std::any_of(result.logged.begin(), result.logged.end(),
                       [&](const QString& line) { return line.contains(text); });
}

// The full order of a good start. The server is checked after the main window exists and before
// the data module is created, and the single instance is given back last, after the message loop.
// A step added to the start has to be added here in its place.
const QStringList everyStep{"ConfigureLogging",
                            "AcquireSingleInstance",
                            "CheckForLumoraPosIniReplace",
                            "CheckDataLinkFileAndChangeIni",
                            "SaveLumoraPOSiniFromDbToDisk",
                            "ApplyLanguageAndScrollBars",
                            "CreateMainWindow",
                            "CheckSQLServer",
                            "CreateDataModule",
                            "ProcessEvents",
                            "DoAfterShow",
                            "AddLogProperties",
                            "CheckLanguageResourceModule",
                            "RunMessageLoop",
                            "ReleaseSingleInstance"};

} // namespace

class TestProgramBlock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsInOrderAndLogsTheEnd()
    {
        FakeSteps steps;
        ScriptedPrompter prompter;
        const Run result = run(steps, prompter);
        QCOMPARE(steps.ran, everyStep);
        QCOMPARE(steps.arguments, QStringList{QStringLiteral("RESETDB")});
        QCOMPARE(result.exitCode, 0);
        // The start must be the first thing logged and the end the last, with no line before or
        // after them.
        QVERIFY(result.logged.first().contains(QStringLiteral("LumoraPOS starter opp")));
        QVERIFY(result.logged.last().contains(QStringLiteral("LumoraPOS avsluttet")));
    }

    void aSecondInstanceIsRefusedAndCreatesNothing()
    {
        FakeSteps steps;
        steps.otherInstance = true;
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("LumoraPOS programmet kan ikke startes mer enn en gang"));
        const Run result = run(steps, prompter);
        // No ReleaseSingleInstance here: the instance belongs to the other program, so this one
        // has nothing to give back. The run still logs its end and exits with 1.
        QCOMPARE(steps.ran, (QStringList{"ConfigureLogging", "AcquireSingleInstance"}));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(logged(result, QStringLiteral("LumoraPOS avsluttet")));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void withoutTheServerCheckTheServerIsNotAsked()
    {
        FakeSteps steps;
        steps.skipServerCheck = true;
        ScriptedPrompter prompter;
        run(steps, prompter);
        // Only the server check is left out. The message loop is reached as usual, so skipping
        // must not end the start.
        QVERIFY(!steps.ran.contains(QStringLiteral("CheckSQLServer")));
        QVERIFY(steps.ran.contains(QStringLiteral("RunMessageLoop")));
    }

    void aFailedServerCheckEndsTheStartWithItsOwnText()
    {
        FakeSteps steps;
        steps.failing = QStringList{QStringLiteral("CheckSQLServer")};
        ScriptedPrompter prompter;
        // The bare text of the error, without the "En feil oppstod: " that errors of other steps
        // get.
        prompter.expectMessage(QStringLiteral("CheckSQLServer gikk galt"));
        const Run result = run(steps, prompter);
        // The instance is given back on a failed start too, or the next start would be refused.
        QCOMPARE(steps.ran.last(), QStringLiteral("ReleaseSingleInstance"));
        QVERIFY(!steps.ran.contains(QStringLiteral("CreateDataModule")));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(logged(result, QStringLiteral("CheckSQLServer gikk galt")));
        QVERIFY(logged(result, QStringLiteral("LumoraPOS avsluttet")));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void aNoToAServerQuestionEndsTheStartSilently()
    {
        FakeSteps steps;
        steps.failing = QStringList{QStringLiteral("CheckSQLServer")};
        steps.silentFailure = true;
        // No message is scripted, so one shown by the program would be unexpected.
        ScriptedPrompter prompter;
        const Run result = run(steps, prompter);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void aMissingDataLinkFileEndsTheStart()
    {
        FakeSteps steps;
        steps.dataLinkMissing = true;
        ScriptedPrompter prompter;
        const Run result = run(steps, prompter);
        // The last two entries. Five steps ran here, so mid(3) gives the check and the release,
        // which proves that nothing came between them.
        QCOMPARE(steps.ran.mid(steps.ran.size() - 2),
                 (QStringList{"CheckDataLinkFileAndChangeIni", "ReleaseSingleInstance"}));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(logged(result, QStringLiteral("LumoraPOS avsluttet")));
    }

    // Errors in these two steps must not stop the program: it logs them and carries on with the
    // ini file it has.
    void iniFileErrorsAreLoggedAndTheStartGoesOn_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("replacement") << "CheckForLumoraPosIniReplace";
        QTest::newRow("writing from the database") << "SaveLumoraPOSiniFromDbToDisk";
    }
    void iniFileErrorsAreLoggedAndTheStartGoesOn()
    {
        QFETCH(QString, step);
        FakeSteps steps;
        steps.failing = QStringList{step};
        ScriptedPrompter prompter;
        const Run result = run(steps, prompter);
        // The failing step is in the list as well, because it is noted before it raises, so the
        // whole order must still match.
        QCOMPARE(steps.ran, everyStep);
        QVERIFY(logged(result, step + QStringLiteral(" gikk galt")));
    }

    void anyOtherErrorIsShownAndEndsTheProgram()
    {
        FakeSteps steps;
        steps.failing = QStringList{QStringLiteral("CreateDataModule")};
        ScriptedPrompter prompter;
        // This error gets the general prefix, both a message and a log line, and exit code 1.
        prompter.expectMessage(QStringLiteral("En feil oppstod: CreateDataModule gikk galt"));
        const Run result = run(steps, prompter);
        QCOMPARE(steps.ran.last(), QStringLiteral("ReleaseSingleInstance"));
        QCOMPARE(result.exitCode, 1);
        QVERIFY(logged(result, QStringLiteral("Feil i LumoraPOS")));
        QVERIFY(logged(result, QStringLiteral("LumoraPOS avsluttet")));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }
};

// Qt Test finds the test slots through the moc output included after this line.
LUMORA_GUILESS_TEST_MAIN(TestProgramBlock)
#include "tst_programblock.moc"
