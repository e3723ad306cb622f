#include "frame/config/IniFile.h"
#include "frame/config/IniTemplate.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The till program's main window over a shop whose Swedish keyboard has a space key of its own, the ini
// file choosing that keyboard; no devices.
struct KeyboardTill
{
    KeyboardTill()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ProgramFolder::setPath(database.folder());
        database.writeDataLinkFile();
        upgradeToProgramSchema(database);
        database.connection().exec(
            QStringLiteral(
                "UPDATE Keyboard SET Keyb_SpacekeyCaption = 'Butikkens mellomrom' WHERE Keyb_Id = ?"),
            {int(TKeyboardLayout::SE)});
        const QString iniFileName = QDir(database.folder()).filePath(QStringLiteral("LumoraPOS.ini"));
        IniTemplate::writeIfMissing(iniFileName);
        IniFile ini(iniFileName);
        ini.WriteString(QStringLiteral("Database"), QStringLiteral("SkipSQLServerRunningTest"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("KeyboardLayout"), QStringLiteral("SE"));

        MainWindowParts parts;
        parts.prompter = &prompter;
        parts.logger = &logger;
        parts.clock = &clock;
        parts.terminate = [] {};
        parts.pauseWithEvents = [](int) {};
        window = std::make_unique<TfrmMain>(std::move(parts));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    ~KeyboardTill()
    {
        window.reset();
        dataModule.reset();
        ProgramFolder::setPath({});
    }

    QTemporaryDir config;
    TestDatabase database;
    ScriptedPrompter prompter;
    TLogger logger;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TdmMainForm> dataModule;
};

} // namespace

// The on-screen keyboard of any window the program opens reads its layout from the till's ini file and its
// keys from the shop database, once the main window has connected; it lends them no longer than it lives.
class TestDbKeyboardLayoutProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aWindowsKeyboardHasTheShopsLayout()
    {
        {
            KeyboardTill till;
            TfraTastaturFull keyboard;
            keyboard.Initialize();
            QCOMPARE(int(keyboard.KeyboardLayout()), int(TKeyboardLayout::SE));
            QCOMPARE(keyboard.findChild<QPushButton*>(QStringLiteral("btnSpace"))->text(),
                     QStringLiteral("Butikkens mellomrom"));
            QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        }
        TfraTastaturFull afterTheProgram;
        QVERIFY_THROWS_EXCEPTION(std::exception, afterTheProgram.Initialize());
    }
};

LUMORA_TEST_MAIN(TestDbKeyboardLayoutProgram)
#include "tst_db_keyboardlayoutprogram.moc"
