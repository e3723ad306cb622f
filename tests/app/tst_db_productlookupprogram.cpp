#include "app/SalesLookupBinding.h"
#include "frame/config/IniFile.h"
#include "frame/config/IniTemplate.h"
#include "frame/data/MainDataModule.h"
#include "frame/db/Connection.h"
#include "frame/log/Logger.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "sales/lookup/VareSok.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The till program's main window over a shop with two products, its sale's windows bound as the program
// binds them, without devices.
struct LookupTill
{
    LookupTill()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        ProgramFolder::setPath(database.folder());
        database.writeDataLinkFile();
        upgradeToProgramSchema(database);
        database.connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES "
                                   "('8101', 'Kopp hvit', 100, 25), ('8102', 'Kaffe mørk', 49.9, 15)");
        const QString iniFileName = QDir(database.folder()).filePath(QStringLiteral("LumoraPOS.ini"));
        IniTemplate::writeIfMissing(iniFileName);
        IniFile(iniFileName)
            .WriteString(QStringLiteral("Database"), QStringLiteral("SkipSQLServerRunningTest"),
                         QStringLiteral("1"));
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);

        MainWindowParts parts;
        parts.prompter = &prompter;
        parts.logger = &logger;
        parts.clock = &clock;
        parts.terminate = [] {};
        parts.pauseWithEvents = [](int) {};
        BindSalesLookup(parts, [] { return nullptr; });
        window = std::make_unique<TfrmMain>(std::move(parts));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    ~LookupTill()
    {
        window.reset();
        dataModule.reset();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
        ProgramFolder::setPath({});
    }

    QTemporaryDir config;
    TestDatabase database;
    SeededKeyboardLayouts layouts;
    ScriptedPrompter prompter;
    TLogger logger;
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 0))};
    std::unique_ptr<TfrmMain> window;
    std::unique_ptr<TdmMainForm> dataModule;
};

} // namespace

// The main window's "Vareoppslag" opens the product search of the program.
class TestDbProductLookupProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vareoppslagOpensTheShopsSearchAsALookUp()
    {
        LookupTill till;
        bool shownAsLookUp = false;
        int found = -1;
        ModalDriver::onNextModal([&](QWidget* shown) {
            auto* search = qobject_cast<TfrmVareSok*>(shown);
            QVERIFY(search);
            QVERIFY(!qobject_cast<TfrmVareSokAPI*>(shown));
            shownAsLookUp = !search->OKBtn->isVisible();
            search->edSok->setText(QStringLiteral("kaffe"));
            search->SearchNow();
            found = search->grdVare->model()->rowCount();
            ModalDriver::click(shown, "CancelBtn");
        });
        till.window->findChild<QAction*>(QStringLiteral("actiVaresok"))->trigger();
        QVERIFY(shownAsLookUp);
        QCOMPARE(found, 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbProductLookupProgram)
#include "tst_db_productlookupprogram.moc"
