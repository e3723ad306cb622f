#pragma once

#include <QStringList>

class Prompter;
class TLogger;

// The steps of the program's start and end, each done by the part of the program it belongs to.
class IProgramSteps
{
public:
    virtual ~IProgramSteps() = default;

    virtual void ConfigureLogging() = 0;
    // False when another copy of the program runs.
    virtual bool AcquireSingleInstance() = 0;
    virtual void ReleaseSingleInstance() = 0;
    // A new ini file waiting in the database.
    virtual void CheckForLumoraPosIniReplace() = 0;
    // False, after telling why, when the data-link file is missing: the start ends.
    virtual bool CheckDataLinkFileAndChangeIni() = 0;
    virtual void SaveLumoraPOSiniFromDbToDisk() = 0;
    virtual void ApplyLanguageAndScrollBars() = 0;
    virtual void CreateMainWindow(const QStringList& arguments) = 0;
    virtual bool SkipSQLServerRunningTest() = 0;
    virtual bool SkipAvailableSpaceTest() = 0;
    virtual void CheckSQLServer(bool skipAvailableSpaceTest) = 0;
    virtual void CreateDataModule() = 0;
    virtual void ProcessEvents() = 0;
    virtual void DoAfterShow() = 0;
    virtual void AddLogProperties() = 0;
    virtual void CheckLanguageResourceModule() = 0;
    // Shows the main window and runs until it closes; at once when the start asked for the end.
    virtual int RunMessageLoop() = 0;
};

// The program block: sets up logging, keeps a second copy out, brings the ini file up to date, checks the
// data link and the database server, creates the main window and the data module, runs the main window's
// start-up and the message loop, and logs the end on every path.
class ProgramBlock
{
public:
    ProgramBlock(IProgramSteps& steps, TLogger& logger, Prompter& prompter)
        : steps_(steps)
        , logger_(logger)
        , prompter_(prompter)
    {}

    // The exit code: 0 after a normal end, 1 when the start failed or was refused.
    int Run(const QStringList& arguments);

private:
    int runSingleInstance(const QStringList& arguments);
    void logAndContinue(void (IProgramSteps::*step)(), const QString& context);

    IProgramSteps& steps_;
    TLogger& logger_;
    Prompter& prompter_;
};
