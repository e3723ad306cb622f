/*
 * Follows one data file from the handheld's folder into the workbench, with only the stock and
 * handheld parts bound instead of the whole program. The file and the settings are laid down
 * first, then the window and its data module are put together by hand, and last the action is
 * triggered with the answers to its modal windows already registered. What the workbench showed is
 * copied out while it is open and compared after it has closed.
 */
#include "app/HandheldBinding.h"
#include "app/StockBinding.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "ProgramMainWindowRig.h"
#include "stock/handheld/TfrmHaandTerminal.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The main window's "Håndterminal" as the program binds it: after the login the workbench fetches the
// handheld's data file from the handheld's folder, shows its lines with their products, and only then the
// file is gone from the handheld.
class TestDbHandheldWorkbenchProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWorkbenchFetchesTheHandheldsData()
    {
        QTemporaryDir device;
        // Only the handheld's folder is configured below and not the file name, so the file has to
        // lie at this path under it to be found.
        QVERIFY(QDir(device.path()).mkpath(QStringLiteral("BACKUP/STRAVIK")));
        const QString dataFile = device.filePath(QStringLiteral("BACKUP/STRAVIK/data.txt"));
        QFile data(dataFile);
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write("1001,4\r\n");
        data.close();

        ProgramMainWindowRig till;
        db::Connection& c = till.database.connection();
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Melk', 21.5)");
        IniFile ini(till.iniFileName());
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), device.path());
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        MainWindowParts parts = till.parts();
        BindStock(parts);
        // A pause the handheld code asks for moves the manual clock forward instead of holding up
        // the test.
        BindHandheld(parts, ini, till.clock,
                     [&till](int milliseconds) { till.clock.advanceMSecs(milliseconds); });
        till.window = std::make_unique<TfrmMain>(std::move(parts));
        // The data module takes its configuration and log from the window, so the window is made
        // first. The till owns both; the window gets a plain pointer, before DoAfterShow runs.
        till.dataModule = std::make_unique<TdmMainForm>(till.window->Configuration(), till.prompter,
                                                        till.window->Log(), till.database.folder(), [] {});
        till.window->SetDataModule(till.dataModule.get());
        till.window->DoAfterShow();

        QList<HandheldEditedLines::Line> shown;
        QString employee;
        QString status;
        // Starts as true, so a workbench that never opened fails the last check.
        bool deviceFileKept = true;
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        whenModal<TfrmHaandTerminal>([&](TfrmHaandTerminal* workbench) {
            QTRY_VERIFY_WITH_TIMEOUT(workbench->btnLesTerminal->isEnabled(), HangGuardMs);
            workbench->btnLesTerminal->click();
            shown = workbench->Lines();
            status = workbench->StatusText();
            employee = workbench->An_Navn();
            // Looked up before the workbench closes, so it is the fetch and not the closing that
            // must have removed the file.
            deviceFileKept = QFile::exists(dataFile);
            workbench->btnTilbake->click();
        });
        // Leaving by btnTilbake with fetched lines asks whether to save; the answer here is no.
        till.prompter.expectQuestion(QStringLiteral("Skal endringene lagres?"), false);
        till.window->findChild<QAction*>(QStringLiteral("actiHaandTerminal"))->trigger();
        QCOMPARE(employee, QString("Per Leder"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(status, QString("Data hentet fra terminalen (1 linjer)"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).Va_Navn, QString("Melk"));
        QCOMPARE(shown.at(0).Antall, Quantity::fromUnits(4));
        QVERIFY(!deviceFileKept);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbHandheldWorkbenchProgram)
#include "tst_db_handheldworkbenchprogram.moc"
