/*
 * Runs the handheld exchange of the count line window against a temporary folder that plays the
 * handheld. init() builds a fresh till with one existing count line and ini paths leading into
 * that folder, and cleanup() destroys the till. Each test sets up the handheld's file or the
 * expected prompts, runs its steps inside the nested modal windows, and checks database, messages
 * and files once those have closed. Checks on widgets are first stored in locals, because the
 * widgets can only be read while their window is open.
 */
#include "app/HandheldBinding.h"
#include "app/StockBinding.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "ProgramMainWindowRig.h"
#include "sales/lookup/VareSok.h"
#include "stock/count/TfrmSone.h"
#include "stock/count/TfrmVaretelling.h"
#include "stock/count/TfrmVaretelling2.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// The count line window's handheld exchange as the program binds it, from the main window's "Varetelling":
// "Les terminal" reads the handheld's folder into the count lines of the zone chosen, a file that fails
// leaves the lines and the handheld's file alone, "Oppdater terminal med varer" puts the product file on the
// handheld, and "Endre linje" gives a number the shop did not know its product.
class TestDbStockCountHandheldProgram : public QObject
{
    Q_OBJECT

private:
    // One folder serves all test methods, unlike the till, which is rebuilt for each. Files left
    // by one test would be seen by the next, so init() removes them.
    QTemporaryDir device_;
    std::unique_ptr<ProgramMainWindowRig> till_;

    // Gives the local path of a file the ini names as \My Documents\..., which lies below the
    // configured CEDevice folder. The two spellings must stay in step.
    QString deviceFile(const QString& name) const
    {
        return device_.filePath(QStringLiteral("My Documents/") + name);
    }
    // Usable only between init() and cleanup(), while till_ holds a rig.
    db::Connection& c() { return till_->database.connection(); }
    void writeDeviceData(const QByteArray& bytes)
    {
        // Truncating drops earlier content. The file is closed and its buffer written when the
        // QFile goes out of scope, before a caller goes on to open the line window.
        QFile data(deviceFile(QStringLiteral("data.txt")));
        QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        data.write(bytes);
    }
    // Gives one string per count line: product, number from the terminal, quantity, zones and
    // batch. The batch number varies between runs, so only -1 is shown as such and other values
    // read "batch", for example "2002|2002|3|4|batch".
    QStringList countLines()
    {
        QStringList lines;
        const db::Rows rows = c().query("SELECT VL_VA_ID, VL_TERMINAL_VA_ID, VL_ANTALL, VL_SONER, VL_BUNT "
                                        "FROM VARETELLINGLINJE ORDER BY VL_ID");
        for (int row = 0; row < rows.size(); ++row)
            lines.append(QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(rows.value(row, "VL_VA_ID").toString().trimmed(),
                                  rows.value(row, "VL_TERMINAL_VA_ID").toString().trimmed(),
                                  Quantity::fromSqlValue(rows.value(row, "VL_ANTALL")).toPlainString(),
                                  rows.value(row, "VL_SONER").toString(),
                                  rows.value(row, "VL_BUNT").toLongLong() == -1 ? QStringLiteral("-1")
                                                                                : QStringLiteral("batch")));
        // The engines order empty numbers apart, so the lines are compared as a sorted list.
        lines.sort();
        return lines;
    }
    // Opens the line window of a pre-count through the main window and runs the steps in it.
    void inTheLineWindow(const std::function<void(TfrmVaretelling2*)>& steps)
    {
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        // Each handler is registered just before the click that opens its window: the line
        // window's inside the count window's, and that one before the action is triggered. The
        // steps are copied into both lambdas.
        whenModal<TfrmVaretelling>([steps](TfrmVaretelling* count) {
            whenModal<TfrmVaretelling2>([steps](TfrmVaretelling2* lines) {
                // Reading becomes possible only once the handheld is connected, so the steps wait
                // for that. The back button afterwards ends the modal line window and lets the
                // click on btnForhaandsTelling return.
                QTRY_VERIFY_WITH_TIMEOUT(lines->actiReadTerminal->isEnabled(), HangGuardMs);
                steps(lines);
                lines->btnTilbake->click();
            });
            count->btnForhaandsTelling->click();
            count->btnBack->click();
        });
        // Returns only when the count window has closed again. Tests can therefore let their steps
        // write to locals by reference and check them on the next line.
        till_->window->findChild<QAction*>(QStringLiteral("actiVaretelling"))->trigger();
    }
    static void readIntoZone(TfrmVaretelling2* lines, int zone)
    {
        // Reading asks for a zone in a modal picker, so the handler choosing it must be registered
        // before the read is started.
        whenModal<TfrmSone>([zone](TfrmSone* picker) {
            picker->PressZone(zone);
            picker->OKBtn->click();
        });
        lines->actiReadTerminal->click();
    }
    void verifyPrompts()
    {
        QVERIFY2(till_->prompter.problems().isEmpty(), qPrintable(till_->prompter.problems()));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(QDir(device_.path()).mkpath(QStringLiteral("My Documents")));
        QFile::remove(deviceFile(QStringLiteral("data.txt")));
        QFile::remove(deviceFile(QStringLiteral("vare.txt")));
        till_ = std::make_unique<ProgramMainWindowRig>();
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', 'Melk', 21.5, 15), "
                 "('2002', 'Brød', 35, 15)");
        // The line the tests build on: product 1001, quantity 1, zone 2, batch -1. A read or a
        // correction that meets product 1001 adds to this line instead of making a new one.
        c().exec(
            "INSERT INTO VARETELLINGLINJE (VL_ID, VL_VA_ID, VL_AN_ID, VL_NAVN, VL_ANTALL, VL_BUNT, VL_SONER) "
            "VALUES (900, '1001', '12', 'Melk', 1, -1, '2')");
        // The ini has to be complete before the bindings and the window are made, since
        // BindHandheld receives it and the window reads its configuration from the same file.
        IniFile ini(till_->iniFileName());
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), device_.path());
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("RemoteDataFileName"),
                        QStringLiteral("\\My Documents\\data.txt"));
        ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("RemoteVareFileName"),
                        QStringLiteral("\\My Documents\\vare.txt"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("StockTakingZones"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        MainWindowParts parts = till_->parts();
        BindStock(parts);
        // Waits asked for by the handheld code move the rig's clock forward instead of sleeping,
        // so they cost no real time. The lambda looks up till_ when it is called.
        BindHandheld(parts, ini, till_->clock,
                     [this](int milliseconds) { till_->clock.advanceMSecs(milliseconds); });
        till_->window = std::make_unique<TfrmMain>(std::move(parts));
        till_->dataModule =
            std::make_unique<TdmMainForm>(till_->window->Configuration(), till_->prompter,
                                          till_->window->Log(), till_->database.folder(), [] {});
        till_->window->SetDataModule(till_->dataModule.get());
        till_->window->DoAfterShow();
    }
    // Qt Test calls this after a failed test as well, so no till is carried into the next one.
    void cleanup() { till_.reset(); }

    void theHandheldsScansBecomeCountLinesOfTheZone()
    {
        writeDeviceData("1001,2\r\n2002,3\r\n");
        QString message;
        QString connection;
        inTheLineWindow([&](TfrmVaretelling2* lines) {
            connection = lines->pnlConnection->text();
            // Both zones survive the merge. Product 1001 had 1 in zone 2 and gets 2 in zone 4,
            // giving quantity 3 and zones "2,4"; product 2002 is new and gets a line of its own.
            readIntoZone(lines, 4);
            message = lines->MessageText();
        });
        verifyPrompts();
        QCOMPARE(connection, QStringLiteral("Koblet til 127.0.0.1"));
        // The total is the sum of the quantities read, 2 + 3 = 5, not of the resulting lines.
        QCOMPARE(message, QStringLiteral("Data hentet fra terminalen (2 linjer, antall: 5,00)"));
        QCOMPARE(countLines(), (QStringList{"1001||3|2,4|-1", "2002|2002|3|4|batch"}));
        // A successful read removes the file from the handheld, so the same scans are not counted
        // again.
        QVERIFY(!QFile::exists(deviceFile(QStringLiteral("data.txt"))));
    }

    void aFileThatFailsLeavesTheLinesAndTheHandheldsFile()
    {
        // The first line is valid and the second is not. No line for 2002 may appear afterwards,
        // which shows that a read is taken as a whole or not at all.
        writeDeviceData("2002,3\r\nfeil\r\n");
        till_->prompter.expectMessage(QStringLiteral("Klarte ikke å hente data fra terminalen. Feil: Feil i "
                                                     "filen. Avbryter innlesing. Innhold: feil"));
        QString message;
        bool readEnabledAfter = false;
        inTheLineWindow([&](TfrmVaretelling2* lines) {
            readIntoZone(lines, 4);
            message = lines->MessageText();
            // After the failure the clerk must be able to try again or leave, so both buttons are
            // checked while the window is still open.
            readEnabledAfter = lines->actiReadTerminal->isEnabled() && lines->btnTilbake->isEnabled();
        });
        verifyPrompts();
        QCOMPARE(message, QStringLiteral("Klarte ikke å hente data fra terminalen"));
        QVERIFY(readEnabledAfter);
        QCOMPARE(countLines(), QStringList{"1001||1|2|-1"});
        QVERIFY(QFile::exists(deviceFile(QStringLiteral("data.txt"))));
    }

    void theProductRegisterReachesTheHandheld()
    {
        till_->prompter.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"), true);
        QString message;
        inTheLineWindow([&](TfrmVaretelling2* lines) {
            lines->btnSendToTerminal->click();
            message = lines->MessageText();
        });
        verifyPrompts();
        QCOMPARE(message, QStringLiteral("Vareregisteret er kopiert til terminalen..."));
        QFile products(deviceFile(QStringLiteral("vare.txt")));
        QVERIFY(products.open(QIODevice::ReadOnly));
        const QByteArray bytes = products.readAll();
        // The number is filled up with spaces so that the name starts at a fixed column.
        QVERIFY2(bytes.startsWith("1001           Melk"), bytes.constData());
        // The ø is expected as the single byte 0xf8, as in Latin-1, not as UTF-8. The literal is
        // split because "d" is a hex digit and would otherwise be taken into the escape.
        QVERIFY(bytes.contains("2002           Br\xf8"
                               "d"));
    }

    // The number the shop does not know stops registration until "Endre linje" gives it a product; the
    // product chosen has a line already, which takes its quantity.
    void anUnknownNumberIsCorrectedWithEndreLinje()
    {
        writeDeviceData("9999,2\r\n");
        till_->prompter.expectMessage(QStringLiteral(
            "Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett linje\" for "
            "å korrigere. Må gjøres før du kan registrere flere varer."));
        bool panelShown = false;
        bool readHidden = false;
        bool newLineDisabled = false;
        bool changeEnabled = false;
        // Starts as true, so the final check passes only if the steps really ran and found the
        // panel hidden.
        bool panelAfter = true;
        inTheLineWindow([&](TfrmVaretelling2* lines) {
            readIntoZone(lines, 4);
            // isVisibleTo() asks about the widget relative to the line window, so the answer does
            // not depend on whether that window is itself shown.
            panelShown = lines->pnlUnknownVa_Id->isVisibleTo(lines);
            readHidden = !lines->actiReadTerminal->isVisibleTo(lines);
            newLineDisabled = !lines->btnNyLinje->isEnabled();
            // The unknown number has no product, so its row is the one with an empty column 1. It
            // is made current because "Endre linje" works on the current row.
            for (int row = 0; row < lines->dbgData->rowCount(); ++row)
                if (lines->dbgData->item(row, 1)->text().isEmpty())
                    lines->dbgData->setCurrentCell(row, 1);
            changeEnabled = lines->btnEndreLinje->isEnabled();
            whenModal<TfrmVareSok>([](TfrmVareSok* search) {
                search->edSok->setText(QStringLiteral("Melk"));
                search->SearchNow();
                // Key down moves from the search field into the hits; OK is clicked only once it
                // is enabled.
                QTest::keyClick(search->edSok, Qt::Key_Down);
                QTRY_VERIFY_WITH_TIMEOUT(search->OKBtn->isEnabled(), HangGuardMs);
                search->OKBtn->click();
            });
            lines->btnEndreLinje->click();
            panelAfter = lines->pnlUnknownVa_Id->isVisibleTo(lines);
        });
        verifyPrompts();
        QVERIFY(panelShown);
        QVERIFY(readHidden);
        QVERIFY(newLineDisabled);
        QVERIFY(changeEnabled);
        // The 2 units of 9999 are added to the existing line, 1 + 2 = 3, and the unknown line is
        // gone. The zones stay "2", unlike a direct read of a known number, which adds the zone.
        QCOMPARE(countLines(), QStringList{"1001||3|2|-1"});
        QVERIFY(!panelAfter);
    }
};

LUMORA_TEST_MAIN(TestDbStockCountHandheldProgram)
#include "tst_db_stockcounthandheldprogram.moc"
