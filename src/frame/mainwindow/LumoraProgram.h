#pragma once

#include "frame/data/ApiFacade.h"
#include "frame/mainwindow/MainWindowParts.h"
#include "frame/mainwindow/ProgramBlock.h"

#include <functional>
#include <memory>
#include <QElapsedTimer>
#include <QLockFile>

class LumoraApplication;
class StopSignal;
class TdmMainForm;
class TfrmMain;

// The steps of the till program's start and end over the real parts: the lock file in the program folder,
// the ini and data-link files, the database-server check, the main window and the main data module.
class LumoraProgram final : public IProgramSteps
{
public:
    using PartsFactory = std::function<MainWindowParts()>;

    // The parts of the main window; the stand-ins of MainWindowParts when none are given.
    explicit LumoraProgram(LumoraApplication& application, PartsFactory makeParts = {});
    ~LumoraProgram() override;

    // The main window asked for the program to start again once this run has ended.
    bool RestartRequested() const { return restartRequested_; }
    // The back office's facade for the data module; without one the till runs as with no back office.
    void SetApiFacadeFactory(IApiFacadeFactory* factory) { apiFacadeFactory_ = factory; }
    TfrmMain* MainWindow() const { return frmMain_.get(); }

    void ConfigureLogging() override;
    bool AcquireSingleInstance() override;
    void ReleaseSingleInstance() override;
    void CheckForLumoraPosIniReplace() override;
    bool CheckDataLinkFileAndChangeIni() override;
    void SaveLumoraPOSiniFromDbToDisk() override;
    void ApplyLanguageAndScrollBars() override;
    void CreateMainWindow(const QStringList& arguments) override;
    bool SkipSQLServerRunningTest() override;
    bool SkipAvailableSpaceTest() override;
    void CheckSQLServer(bool skipAvailableSpaceTest) override;
    void CreateDataModule() override;
    void ProcessEvents() override;
    void DoAfterShow() override;
    void AddLogProperties() override;
    void CheckLanguageResourceModule() override;
    int RunMessageLoop() override;

    // The single-instance lock beside the program.
    static QString LockFileName();

private:
    void requestTermination();
    // The ini files stored in the database can only be looked at once the database exists.
    bool shopDatabaseExists();

    LumoraApplication& application_;
    PartsFactory makeParts_;
    QElapsedTimer started_;
    QLockFile lock_;
    std::unique_ptr<TfrmMain> frmMain_;
    std::unique_ptr<TdmMainForm> dmMainForm_;
    IApiFacadeFactory* apiFacadeFactory_ = nullptr;
    std::unique_ptr<StopSignal> stopSignal_;
    bool terminationRequested_ = false;
    bool restartRequested_ = false;
};
