/*
 * Presses the main window's three stock adjustment actions and follows each one through login,
 * scanned lines and approval to the rows booked and the bytes printed. A shared fixture prepares
 * the database, ini file, registry and serial link before it builds the main window, then logs in,
 * scans and finds open windows for the test methods. Dialogs are modal, so their handlers and the
 * expected prompts have to be registered before the click that raises them. Closing windows,
 * printer output and the handheld link are polled up to HangGuardMs. The last test is data-driven
 * and checks which windows send the product file to a handheld folder.
 */
#include "app/ProgramBinding.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "stock/adjustment/TfrmAvdelingSok.h"
#include "stock/adjustment/TfrmBeholdningsavvik.h"
#include "stock/adjustment/TfrmInternflytting.h"
#include "stock/adjustment/TfrmInternflyttingResultat.h"
#include "stock/adjustment/TfrmInternforbruk.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// The till program with every subsystem bound in as the program binds it, its receipt printer on a
// pseudo-terminal and the back office's database named by Lumora.UDL in the program folder; the three stock
// adjustments are shown and book at approval.
struct StockAdjustmentTill : ProgramMainWindowRig
{
    // Writes the data link file that is copied into the program folder, and later reads back what
    // was booked, so the checks look at the receiving database and not only at the till's own
    // tables.
    GoodsReceiptBackOffice backOffice;
    PtyDevice printer;

    // With an empty handheldFolder the CEDevice keys are not written at all. Rows, files, registry
    // and ini values are all put in place before BindProgram and TfrmMain, which receive the ini
    // file's name.
    explicit StockAdjustmentTill(const QString& handheldFolder = {})
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3'");
        // Employee 12 is the one press() logs in with, and the transfer test expects the same
        // number in IF_AN_ID of the booked rows.
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('5000', 'Kaffesett', 300), ('5001', 'Kopp', "
            "50), ('5002', 'Skål', 60)");
        // Product 5000 consists of two 5001 and three 5002. One scan of 5000 therefore gives three
        // document lines, the product and its two parts, which is the count the transfer test
        // expects.
        c.exec(
            "INSERT INTO DELVARE (DV_HOVED_VA_ID, DV_DELVARE_VA_ID, DV_ANTALL) VALUES ('5000', '5001', 2), "
            "('5000', '5002', 3)");
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        // Three settings have to agree for the slip to reach the pseudo-terminal: the registry
        // names port COM1, the ini gives the device pattern com%d in the database folder, and the
        // printer is linked there as com0. Port 1 thus ends up at device number 0.
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        // The hex escape ends at "r", which is no hex digit, so the request is three bytes: 0x1d,
        // "r" and "2". The pseudo-terminal answers it with the single byte 0x01, and this is set
        // up before the window that talks to the printer exists.
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        for (const char* key :
             {"EnableInternalTransfer", "EnableInternalConsume", "EnableStockAdjustment",
              "InternalTransferUpdateLumoraTransfer", "InternalConsumeUpdateLumoraTransfer"})
            ini.WriteString(QStringLiteral("General"), QString::fromLatin1(key), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        if (!handheldFolder.isEmpty()) {
            ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), handheldFolder);
            // The value 0 does not turn the update off: three rows of the handheld test run with
            // this setting and expect vare.txt to arrive.
            ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("AutoUpdateProducts"),
                            QStringLiteral("0"));
        }
        MainWindowParts p = parts();
        p.power = std::make_unique<DisabledPowerControl>();
        // The prompter and clock handed over here are the rig's own, so an expectation a test sets
        // on till.prompter meets the questions the bound windows ask.
        BindProgram(p, {iniFileName(), prompter, logger, clock});
        // The parts are moved into the window, so p must not be used after this. The data module
        // needs the window's configuration and log and can only be built afterwards; it stays
        // owned by the rig, and the window gets a plain pointer to it before DoAfterShow runs.
        window = std::make_unique<TfrmMain>(std::move(p));
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    // A failed check returns from the test method at once and may leave an adjustment window open.
    // Such windows are deleted here, before close() and before the members and the base they may
    // use are destroyed.
    ~StockAdjustmentTill()
    {
        // topLevelWidgets() returns a list by value, so deleting a widget inside the loop does not
        // disturb the iteration.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmStockAdjustment*>(top))
                delete top;
        close();
    }

    // The action pressed, Per logging in when asked; the open window.
    TfrmStockAdjustment* press(const char* action)
    {
        // The login handler must be waiting before trigger(), because the modal login runs inside
        // that call. The field is cleared first so that it holds exactly 12 when OK is clicked.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        // The action name must be the object name of a QAction in the main window, as the result
        // of findChild is used directly. When no adjustment window is visible afterwards, the
        // caller gets null.
        window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        return openWindow();
    }
    // Hidden windows are skipped, so null means that no adjustment window is on screen. The tests
    // poll for that null to learn that an approval has finished.
    static TfrmStockAdjustment* openWindow()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* open = qobject_cast<TfrmStockAdjustment*>(top); open && open->isVisible())
                return open;
        return nullptr;
    }
    static void scan(TfrmStockAdjustment& window, const QString& number, double quantity)
    {
        // The quantity has to be on the keypad before Return is pressed, since Return registers
        // the number with the quantity set at that moment.
        window.fraTastatur->SetQty(quantity);
        window.edVa_Id->setText(number);
        QTest::keyClick(window.edVa_Id, Qt::Key_Return);
    }
    // The parameters come as table then column, while the SQL takes the column first, hence the
    // swapped arg() order. Both are pasted in as identifiers and must be literal names. The value
    // is read from the first row, so the tests use it on tables holding their one document.
    int status(const QString& table, const QString& column)
    {
        return database.connection()
            .query(QStringLiteral("SELECT %1 AS S FROM %2").arg(column, table))
            .first(QStringLiteral("S"))
            .toInt();
    }
};

} // namespace

// The main window's "Internflytting", "Internforbruk" and "Behold. avvik": each window through the login, its
// lines, its approval booked in the back office's database, and its slip on the receipt printer.
class TestDbStockAdjustmentProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aTransferGoesToTheDepartmentChosenAndIsPrintedTwice()
    {
        StockAdjustmentTill till;
        TfrmStockAdjustment* transfer = till.press("actiInternflytting");
        QVERIFY(qobject_cast<TfrmInternflytting*>(transfer));
        StockAdjustmentTill::scan(*transfer, QStringLiteral("5000"), 4);
        QCOMPARE(transfer->Document().Tables().LineCount(), 3);
        QStringList departments;
        // The handler waits until OK is enabled, so the department rows are read only when a
        // choice can be made.
        whenModalWhere<TfrmAvdelingSok>([](TfrmAvdelingSok* search) { return search->OKBtn->isEnabled(); },
                                        [&departments](TfrmAvdelingSok* search) {
                                            QTableWidget* grid = search->cxGridAvdeling;
                                            for (int row = 0; row < grid->rowCount(); ++row)
                                                departments << grid->item(row, 0)->text();
                                            // indexOf compares whole strings, so "1" does not
                                            // match "12". The departments are listed as 1 and 12,
                                            // and row 0 is chosen.
                                            grid->setCurrentCell(departments.indexOf(QStringLiteral("1")), 0);
                                            search->OKBtn->click();
                                        });
        transfer->btnAvdeling->click();
        QCOMPARE(departments, QStringList({"1", "12"}));
        QCOMPARE(transfer->lblAvdeling->text(), QString("1 Lagerveien 1"));
        QString grouped;
        // The result window groups the lines by receiving department. The heading and the number
        // of children are joined into one string, so "Til avdeling: 1/3" says that all three lines
        // lie under department 1.
        whenModal<TfrmInternflyttingResultat>([&grouped](TfrmInternflyttingResultat* result) {
            grouped = result->cxGrid->topLevelItem(0)->text(0) + QLatin1Char('/') +
                      QString::number(result->cxGrid->topLevelItem(0)->childCount());
            result->OKBtn->click();
        });
        till.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere internflyttingen (kan ikke omgjøres) ?"), true);
        // The till's ini prints a transfer without asking.
        transfer->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!StockAdjustmentTill::openWindow(), HangGuardMs);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(grouped, QString("Til avdeling: 1/3"));
        QCOMPARE(till.status("INTERNFLYTTING", "IF_STATUS"), 1);
        // Read from the back office's database: the three document lines must arrive there as
        // three rows.
        const db::Rows booked = till.backOffice.bookedTransfers();
        QCOMPARE(booked.size(), 3);
        QCOMPARE(booked.value(0, "IF_IK_KU_ID").toInt(), 900001);
        QCOMPARE(booked.value(0, "IF_AN_ID").toString(), QString("12"));
        // The heading is counted to tell the number of slips, and two copies are expected.
        // Printing may still be going on when the window has closed, hence the polling.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().count("I N T E R N F L Y T T I N G") == 2,
                                 HangGuardMs);
    }

    void aConsumptionIsBookedAndItsSlipTotalsTheUnits()
    {
        StockAdjustmentTill till;
        TfrmStockAdjustment* consumption = till.press("actiInternforbruk");
        QVERIFY(qobject_cast<TfrmInternforbruk*>(consumption));
        StockAdjustmentTill::scan(*consumption, QStringLiteral("5001"), 1.5);
        StockAdjustmentTill::scan(*consumption, QStringLiteral("5002"), 2);
        // Two questions are expected, approval first and the printout after it. The transfer test
        // expects only the approval question.
        till.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere Internforbruket (kan ikke omgjøres) ?"), true);
        till.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over Internforbruket?"),
                                     true);
        consumption->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!StockAdjustmentTill::openWindow(), HangGuardMs);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(till.status("INTERNFORBRUK", "IFO_STATUS"), 1);
        QCOMPARE(till.backOffice.bookedConsumptions().size(), 2);
        // The units are summed over both lines, 1.5 + 2 = 3.5, and printed with a decimal comma
        // and two decimals.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("Totalt: 3,50 enheter. 2 varelinjer"),
                                 HangGuardMs);
        QVERIFY(till.printer.Received().contains("I N T E R N F O R B R U K"));
    }

    void aStockDiscrepancyIsBookedAsCountedAndPrinted()
    {
        StockAdjustmentTill till;
        TfrmStockAdjustment* discrepancy = till.press("actiBeholdningsavvik");
        QVERIFY(qobject_cast<TfrmBeholdningsavvik*>(discrepancy));
        // Here the quantity scanned is the stock actually counted: the 5 entered for product 5001
        // comes back unchanged as BHAL_FAKTISK_BEHOLDNING of the first booked line.
        StockAdjustmentTill::scan(*discrepancy, QStringLiteral("5001"), 5);
        StockAdjustmentTill::scan(*discrepancy, QStringLiteral("5002"), 2);
        till.prompter.expectQuestion(QStringLiteral("Jeg bekrefter at justert beholdning er korrekt"), true);
        till.prompter.expectQuestion(
            QStringLiteral("Vil du skrive ut en oversikt over beholdningskorrigeringen?"), true);
        discrepancy->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!StockAdjustmentTill::openWindow(), HangGuardMs);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // A booked discrepancy ends in status 2, whereas the transfer and the consumption end in
        // status 1.
        QCOMPARE(till.status("BEHOLDNINGSAVVIK", "BHA_STATUS"), 2);
        const db::Rows lines = till.backOffice.bookedDiscrepancyLines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.value(0, "BHAL_FAKTISK_BEHOLDNING").toDouble(), 5.0);
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("Totalt: 2 varelinjer"), HangGuardMs);
        QVERIFY(till.printer.Received().contains("BEHOLDNINGSAVVIK"));
    }

    // With "AutoUpdateProducts" due the product file goes to the handheld when the discrepancy opens with one
    // connected, and for every window when one connects while it is open; the status bar shows the link.
    void theProductFileGoesToAConnectedHandheld_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("connectLater");
        QTest::addColumn<bool>("sent");
        // With the handheld present from the start only the discrepancy sends the file. The
        // transfer and the consumption send it only when the handheld connects while their window
        // is open.
        QTest::newRow("discrepancy opened") << "actiBeholdningsavvik" << false << true;
        QTest::newRow("transfer opened") << "actiInternflytting" << false << false;
        QTest::newRow("consumption opened") << "actiInternforbruk" << false << false;
        QTest::newRow("transfer, handheld connects") << "actiInternflytting" << true << true;
        QTest::newRow("consumption, handheld connects") << "actiInternforbruk" << true << true;
    }
    void theProductFileGoesToAConnectedHandheld()
    {
        QFETCH(QString, action);
        QFETCH(bool, connectLater);
        QFETCH(bool, sent);
        // Declared before the till, so the folder outlives it: locals are destroyed in reverse
        // order and the till may look at the folder until it closes.
        QTemporaryDir device;
        const QString terminal = device.filePath(QStringLiteral("terminal"));
        const QString products = terminal + QStringLiteral("/BACKUP/STRAVIK/vare.txt");
        // The handheld counts as connected once BACKUP/STRAVIK exists below its folder. Creating
        // that path before or after the window opens is what separates the two cases.
        if (!connectLater)
            QVERIFY(QDir(terminal).mkpath(QStringLiteral("BACKUP/STRAVIK")));
        StockAdjustmentTill till(terminal);
        TfrmStockAdjustment* adjustment = till.press(action.toLatin1().constData());
        QVERIFY(adjustment);
        if (connectLater) {
            QCOMPARE(adjustment->pnlConnection->text(), QString("Ikke tilkoblet"));
            QVERIFY(!adjustment->btnReadTerminal->isEnabled());
            QVERIFY(QDir(terminal).mkpath(QStringLiteral("BACKUP/STRAVIK")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(adjustment->pnlConnection->text(), QString("Koblet til 127.0.0.1"),
                                  HangGuardMs);
        QVERIFY(adjustment->btnReadTerminal->isEnabled());
        QVERIFY(adjustment->btnUpdateTerminal->isEnabled());
        // This check is not polled. It relies on the product file having been copied by the time
        // the status text is seen to change to connected.
        QCOMPARE(QFile::exists(products), sent);
        if (sent) {
            QFile file(products);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().contains("Kaffesett"));
        }
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbStockAdjustmentProgram)
#include "tst_db_stockadjustmentprogram.moc"
