/*
 * Runs the system menu actions against fakes and checks which windows and services they reach. One
 * SystemNeighbours object plays three interfaces and writes to the same Journal as
 * FakeWindowState, so a single list comparison covers both the calls made and their order. Each
 * test function builds its own SystemFixture, which keeps data rows from affecting one another.
 */
#include "frame/actionhandlers/DatabaseMaintenance.h"
#include "frame/actionhandlers/MessagingWindows.h"
#include "frame/actionhandlers/SalesWindows.h"
#include "frame/actionhandlers/SystemActions.h"
#include "frame/actions/FakeMainWindow.h"
#include "frame/Prompter.h"
#include "RecordingNeighbours.h"
#include "support/main/TestMain.h"

#include <QStringList>
#include <QTest>

namespace {

class SystemNeighbours final : public ISalesWindows, public IMessagingWindows, public IDatabaseMaintenance
{
public:
    explicit SystemNeighbours(Journal& journal)
        : journal_(journal)
    {}

    void ExecuteVareSok() override { journal_ << "VareSok"; }
    void ExecuteVareSokAPI(bool okButtonVisible) override
    {
        // The flag becomes part of the entry, so false gives "VareSokAPI(OK hidden)" and the test
        // can check the argument as well as the call.
        journal_ << QStringLiteral("VareSokAPI(OK %1)").arg(okButtonVisible ? "shown" : "hidden");
    }
    void ExecuteMersalgVare() override { journal_ << "MersalgVare"; }
    void ExecuteTilbud() override {}
    void ExecuteMailMain() override { journal_ << "MailMain"; }
    void BackupAndOptimizeSQLDatabase() override { journal_ << "backup and optimisation"; }

private:
    Journal& journal_;
};

// Records each question with its caption; answers them all alike.
class QuestionRecorder final : public Prompter
{
public:
    bool showMessage(const QString& text, TMsgDlgType) override
    {
        asked << text;
        return true;
    }
    bool confirm(const QString& caption, const QString& text, TModalResult, TMsgDlgType, bool*) override
    {
        asked << caption + ": " + text;
        return answer;
    }

    QStringList asked;
    bool answer = true;
};

// Members are built in declaration order and later ones are constructed from earlier ones. The
// journal therefore has to come before its writers, and actions has to stay last.
struct SystemFixture
{
    Journal journal;
    FakeMainWindow window;
    FakeWindowState windowState{journal};
    SystemNeighbours neighbours{journal};
    FakeBackOffice backOffice;
    QuestionRecorder prompter;
    // neighbours is passed three times because the one object implements three of the wanted
    // interfaces.
    SystemActions actions{window, windowState, neighbours, neighbours, backOffice, neighbours, prompter};
};

} // namespace

class TestSystemActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void productSearch_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::addColumn<QString>("search");
        QTest::newRow("back office answers") << true << "VareSokAPI(OK hidden)";
        QTest::newRow("back office silent") << false << "VareSok";
    }
    // The back office's answer picks the search: an answer leads to VareSokAPI without its OK
    // button, silence to VareSok. Comparing the whole journal also fails the test if both searches
    // were opened.
    void productSearch()
    {
        QFETCH(bool, answers);
        QFETCH(QString, search);
        SystemFixture f;
        f.backOffice.answers = {answers};
        f.actions.actiVaresokExecute();
        QCOMPARE(f.journal, QStringList{search});
        // The back office is asked once per search, whichever way it answers.
        QCOMPARE(f.backOffice.checks, 1);
    }

    void backupAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void backupAsksFirst()
    {
        QFETCH(bool, yes);
        SystemFixture f;
        f.prompter.answer = yes;
        f.actions.actiBackupExecute();
        QCOMPARE(f.prompter.asked,
                 QStringList{"Sikkerhetskopi/vedlikehold: Vil du ta sikkerhetskopi og optimalisere nå"});
        // A refusal must leave the journal empty, while a yes gives one backup entry.
        QCOMPARE(f.journal, yes ? QStringList{"backup and optimisation"} : QStringList{});
        // The function groups are hidden even when the user says no, so this count doesn't depend
        // on the answer.
        QCOMPARE(f.window.groupsHidden, 1);
    }

    void closeApplicationClosesTheMainWindow()
    {
        SystemFixture f;
        f.actions.actiCloseApplicationExecute();
        QCOMPARE(f.journal, QStringList{"main closed"});
    }
};

// The Q_OBJECT class above is declared in a .cpp, so the moc include after this line has to stay
// or its meta-object code would be undefined.
LUMORA_GUILESS_TEST_MAIN(TestSystemActions)
#include "tst_systemactions.moc"
