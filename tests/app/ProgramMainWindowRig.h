#pragma once

#include "frame/config/IniFile.h"
#include "frame/config/IniTemplate.h"
#include "frame/data/MainDataModule.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QDir>
#include <QTemporaryDir>

// The till program's main window as the program starts it: its folder holds the shop database at the
// program's schema and the ini from its template, without the SQL-server check. The test fills the shop and
// the ini, then opens the window with what it binds into the parts.
struct ProgramMainWindowRig
{
    QTemporaryDir config;
    TestDatabase database;
    ScriptedPrompter prompter;
    TLogger logger;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TdmMainForm> dataModule;

    ProgramMainWindowRig()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ProgramFolder::setPath(database.folder());
        database.writeDataLinkFile();
        upgradeToProgramSchema(database);
    }
    ~ProgramMainWindowRig()
    {
        close();
        ProgramFolder::setPath({});
    }

    // The program's ini file, written from its template the first time.
    QString iniFileName()
    {
        const QString fileName = QDir(database.folder()).filePath(QStringLiteral("LumoraPOS.ini"));
        IniTemplate::writeIfMissing(fileName);
        IniFile(fileName).WriteString(QStringLiteral("Database"), QStringLiteral("SkipSQLServerRunningTest"),
                                      QStringLiteral("1"));
        return fileName;
    }
    // The parts every program's main window has: the test's prompter, log and clock, and no exit or pauses.
    MainWindowParts parts()
    {
        MainWindowParts parts;
        parts.prompter = &prompter;
        parts.logger = &logger;
        parts.clock = &clock;
        parts.terminate = [] {};
        parts.pauseWithEvents = [](int) {};
        return parts;
    }
    void open(MainWindowParts parts)
    {
        window = std::make_unique<TfrmMain>(std::move(parts));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    void close()
    {
        window.reset();
        dataModule.reset();
    }
};
