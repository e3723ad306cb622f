/*
 * Runs the main window's goods receipt action from the button press to the booking in the back
 * office's database. GoodsReceiptTill prepares the local database, the data link file and the ini
 * file, and only then builds the window and its data module, which read them. A test presses the
 * action, works in the receipt window through its own fields and buttons, and checks the bookings,
 * the local status and the prompter. Handlers for modal dialogs are registered before the press
 * that opens them. Only a till given the peer gets the method chooser; the others go straight to
 * login and receipt.
 */
#include "app/GoodsReceiptBinding.h"
#include "app/HandheldBinding.h"
#include "backoffice/client/ApiWrapperFactory.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/Tastatur.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "ProgramMainWindowRig.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "stock/receipt/TfrmVaremottak.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "stock/receipt/TfrmVaremottakMetodeVelger.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/TestEnvironment.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The till program's main window with the goods receipt bound as the program binds it, the back office's
// database named by Lumora.UDL in the program folder, the back office's API when one is given and the
// handheld terminal's folder when one is named.
struct GoodsReceiptTill : ProgramMainWindowRig
{
    // Handed to the data module by address, so it has to outlive the module's use of it.
    TapiWrapperFactory apiFactory;
    GoodsReceiptBackOffice backOffice;

    // Both arguments are optional. Without api no BaseUrl is written, and without a folder no
    // handheld folder is named, so those ini entries are simply absent.
    explicit GoodsReceiptTill(const BackOfficePeer* api = nullptr, const QString& handheldFolder = {})
    {
        db::Connection& c = database.connection();
        // The department 12 and the number 3, joined by an underscore, give "12_3", the name the
        // peer is started with in initTestCase. The password must agree with it as well.
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_APIPASSORD = 'hemmelig'");
        // The number 12 is what the tests type into the login dialog; the name is later expected
        // on the receipt.
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Melk', 21.5)");
        // QFile::copy does not overwrite, so the program folder must not already hold a Lumora.UDL
        // at this point.
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        IniFile ini(iniFileName());
        if (api)
            ini.WriteString(QStringLiteral("LumoraApi"), QStringLiteral("BaseUrl"), api->baseUrl());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableProductDelivery"),
                        QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        if (!handheldFolder.isEmpty())
            ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), handheldFolder);
        // The bindings add to the parts before these are moved into the window; p must not be used
        // after that.
        MainWindowParts p = parts();
        BindGoodsReceipt(p, [] { return nullptr; });
        // Waiting moves the test's clock forward instead of sleeping. The lambda holds this, so
        // the till must exist for as long as the window may call it.
        BindHandheld(p, ini, clock, [this](int milliseconds) { clock.advanceMSecs(milliseconds); });
        window = std::make_unique<TfrmMain>(std::move(p));
        // Built after the window, because it takes the window's configuration and log.
        dataModule = std::make_unique<TdmMainForm>(window->Configuration(), prompter, window->Log(),
                                                   database.folder(), [] {});
        // The factory is set before the window gets the data module and runs its start-up work, so
        // that the first API client already comes from it.
        dataModule->setApiFacadeFactory(&apiFactory);
        window->SetDataModule(dataModule.get());
        window->DoAfterShow();
    }
    ~GoodsReceiptTill()
    {
        // Receipts are top-level widgets and are removed here first, while the databases and the
        // window still exist. A test may therefore end with its receipt open, or stop at a failed
        // check. The members go only after this body has run, so close() can still rely on them.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmVaremottak*>(top))
                delete top;
        close();
    }

    // "Varemottak" pressed, Per logging in when asked.
    void pressGoodsReceipt()
    {
        // Registered first, because trigger() does not return while the login dialog is open.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            // Emptied so that the typed digits are not added to a number already standing there.
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("actiVaremottak"))->trigger();
    }
    // Needs no till, as it searches the whole application. A hidden receipt is passed over, which
    // lets the tests poll it for nullptr after closing.
    static TfrmVaremottak* openReceipt()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* receipt = qobject_cast<TfrmVaremottak*>(top); receipt && receipt->isVisible())
                return receipt;
        return nullptr;
    }
};

} // namespace

// The main window's "Varemottak": the method chooser when the back office's API answers, the goods receipt
// against the back office's database, and its booking there.
class TestDbGoodsReceiptProgram : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer api_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(api_.start(QStringLiteral("12_3"), QStringLiteral("hemmelig"))); }
    // Removes replies set by an earlier test, such as the changed status reply for the customer
    // orders.
    void init() { QVERIFY(api_.reset()); }

    // Four pieces of item 1001 are registered as "kassering" and approved. The booking must then
    // stand in the back office's database with the reference KV, and the local receipt must have
    // reached status 2.
    void withoutTheApiTheGoodsReceiptOpensAndBooksInTheBackOffice()
    {
        GoodsReceiptTill till;
        till.pressGoodsReceipt();
        TfrmVaremottak* receipt = GoodsReceiptTill::openReceipt();
        QVERIFY(receipt);
        QCOMPARE(receipt->Receipt().An_Navn(), QString("Per Leder"));
        receipt->fraTastatur->SetQty(4);
        receipt->edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(receipt->edVa_Id, Qt::Key_Return);
        receipt->sBtnKassertVare->click();
        till.prompter.expectQuestion(
            QStringLiteral("Jeg bekrefter at jeg har kontrollert avvik, og godkjenner "
                           "kassering av varer (kan ikke omgjøres)?"),
            true);
        // Answered no, so no message about the printer follows; the next test answers yes and gets
        // one.
        till.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over kassering av varer?"),
                                     false);
        receipt->btnAccept->click();
        // The window closes on its own after the booking, so its closing is polled before the
        // databases are read.
        QTRY_VERIFY_WITH_TIMEOUT(!GoodsReceiptTill::openReceipt(), HangGuardMs);
        QCOMPARE(till.backOffice.bookings(), 1);
        QCOMPARE(till.backOffice.bookedHeader().value(0, "VM_REFERANSE").toString(), QString("KV"));
        // Trimmed because the stored text may be padded with blanks; what counts is the department
        // number set in the constructor.
        QCOMPARE(till.backOffice.bookedHeader().value(0, "VM_IKA_ID").toString().trimmed(), QString("12"));
        QCOMPARE(
            till.database.connection().query("SELECT VM_STATUS FROM VAREMOTTAK").first("VM_STATUS").toInt(),
            2);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The till has no receipt printer: the slip asked for after the approval is told not printed.
    void aSlipWithoutAReceiptPrinterIsToldNotPrinted()
    {
        GoodsReceiptTill till;
        till.pressGoodsReceipt();
        TfrmVaremottak* receipt = GoodsReceiptTill::openReceipt();
        QVERIFY(receipt);
        receipt->fraTastatur->SetQty(2);
        receipt->edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(receipt->edVa_Id, Qt::Key_Return);
        receipt->sBtnKassertVare->click();
        till.prompter.expectQuestion(
            QStringLiteral("Jeg bekrefter at jeg har kontrollert avvik, og godkjenner "
                           "kassering av varer (kan ikke omgjøres)?"),
            true);
        till.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over kassering av varer?"),
                                     true);
        till.prompter.expectMessage(
            QStringLiteral("Kvitteringsskriver er ikke tilgjengelig. Utskriften ble ikke skrevet ut."));
        receipt->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!GoodsReceiptTill::openReceipt(), HangGuardMs);
        // The booking stands although the slip could not be printed: printing comes after it and
        // does not undo it.
        QCOMPARE(till.backOffice.bookings(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // The shop's customer orders go through the till; the back office answers their query with nothing:
    // "Kundeordre" ends with the error and prints nothing (no slip saying there are none).
    void aCustomerOrderQueryWithoutReplyPrintsNothing()
    {
        QFile status(TestEnvironment::sourceDir() +
                     QStringLiteral("/tests/fixtures/backoffice/Status/GetStatus.json"));
        QVERIFY(status.open(QIODevice::ReadOnly));
        // The ordinary status reply is the base and only one setting is changed, so the rest stays
        // as the API client expects it.
        QJsonObject answer = QJsonDocument::fromJson(status.readAll()).object();
        QJsonObject settings = answer.value("settings").toObject();
        settings.insert("posCustomerOrderViaInternetDepartment", false);
        // value() gave a copy of the settings, so the changed object has to be put back into the
        // answer.
        answer.insert("settings", settings);
        // Both replies are set before the till is built, so the first status it fetches already
        // has the changed setting.
        QVERIFY(api_.setReply(QJsonObject{{"route", "Status/GetStatus"},
                                          {"body", QString::fromUtf8(QJsonDocument(answer).toJson())}}));
        QVERIFY(api_.setReply(QJsonObject{{"route", "ProductOrder/Query"}, {"body", ""}}));
        GoodsReceiptTill till(&api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        // The login opens from the chooser's own button, so its handler is registered inside the
        // chooser's handler, just before that click. pressGoodsReceipt does not fit here, as it
        // expects the login to be the first dialog.
        whenModal<TfrmVaremottakMetodeVelger>([](TfrmVaremottakMetodeVelger* chooser) {
            whenModal<TfrmLogin>([](TfrmLogin* login) {
                auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
                number->clear();
                QTest::keyClicks(number, QStringLiteral("12"));
                QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
            });
            chooser->btnVaremottak->click();
        });
        till.window->findChild<QAction*>(QStringLiteral("actiVaremottak"))->trigger();
        TfrmVaremottak* receipt = GoodsReceiptTill::openReceipt();
        QVERIFY(receipt);
        receipt->fraTastatur->SetQty(2);
        receipt->edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(receipt->edVa_Id, Qt::Key_Return);
        QVERIFY(receipt->btnCustomerOrders->isEnabled());
        till.prompter.expectMessage(QStringLiteral("Klarte ikke å hente kundeordre fra Lumora"));
        receipt->btnCustomerOrders->click();
        // Checked here as well as at the end, so that trouble from the customer order query is not
        // mixed up with the closing dialogs.
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        // close() runs through two steps before it returns: the closing dialog, where saving is
        // declined, and then the question about losing the entries. Both must be prepared
        // beforehand.
        whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnCloseDoNotSave->click(); });
        till.prompter.expectQuestion(
            QStringLiteral("Du vil miste endringene som er lagt inn. Avbryte likevel?"), true);
        receipt->close();
        QTRY_VERIFY_WITH_TIMEOUT(!GoodsReceiptTill::openReceipt(), HangGuardMs);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theHandheldsFolderIsReadIntoTheReceipt()
    {
        QTemporaryDir device;
        QVERIFY(QDir(device.path()).mkpath(QStringLiteral("BACKUP/STRAVIK")));
        const QString dataFile = device.filePath(QStringLiteral("BACKUP/STRAVIK/data.txt"));
        QFile data(dataFile);
        QVERIFY(data.open(QIODevice::WriteOnly));
        // One row, so one line is expected in the receipt, with the number 1001 and a count of 4.
        data.write("1001,4\r\n");
        data.close();
        GoodsReceiptTill till(nullptr, device.path());
        till.pressGoodsReceipt();
        TfrmVaremottak* receipt = GoodsReceiptTill::openReceipt();
        QVERIFY(receipt);
        // The terminal is connected some time after the receipt opens, and its two buttons are
        // checked only after that.
        QTRY_COMPARE_WITH_TIMEOUT(receipt->pnlConnection->text(), QString("Koblet til 127.0.0.1"),
                                  HangGuardMs);
        QVERIFY(receipt->btnReadTerminal->isEnabled());
        QVERIFY(receipt->btnSendToTerminal->isEnabled());
        receipt->btnReadTerminal->click();
        QCOMPARE(receipt->pnlMessage->text(), QString("Data hentet fra terminalen (1 linjer)"));
        const GoodsReceiptTables& lines = receipt->Receipt().Tables();
        QCOMPARE(lines.LineCount(), 1);
        QCOMPARE(lines.Va_IdAt(0), QString("1001"));
        QCOMPARE(lines.ReceivedAt(0), Quantity::fromUnits(4));
        // Reading uses the file up, so the counts cannot be fetched a second time.
        QVERIFY(!QFile::exists(dataFile));
        whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnCloseDoNotSave->click(); });
        till.prompter.expectQuestion(
            QStringLiteral("Du vil miste endringene som er lagt inn. Avbryte likevel?"), true);
        receipt->close();
        QTRY_VERIFY_WITH_TIMEOUT(!GoodsReceiptTill::openReceipt(), HangGuardMs);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // A second press must not open another receipt beside the first, so the window's address is
    // compared.
    void aSecondPressBringsTheOpenReceiptBack()
    {
        GoodsReceiptTill till;
        till.pressGoodsReceipt();
        TfrmVaremottak* first = GoodsReceiptTill::openReceipt();
        QVERIFY(first);
        till.pressGoodsReceipt();
        QCOMPARE(GoodsReceiptTill::openReceipt(), first);
        // Nothing has been registered, so no question about losing entries is expected, unlike in
        // the tests that scanned or read items.
        whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnCloseDoNotSave->click(); });
        first->close();
        QTRY_VERIFY_WITH_TIMEOUT(!GoodsReceiptTill::openReceipt(), HangGuardMs);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void withTheApiTheChooserAsksAndCancelDoesNothing()
    {
        GoodsReceiptTill till(&api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        QString title;
        whenModal<TfrmVaremottakMetodeVelger>([&title](TfrmVaremottakMetodeVelger* chooser) {
            // Copied out while the chooser exists; the comparison waits until trigger() has
            // returned, so that a mismatch cannot keep Cancel from being clicked.
            title = chooser->windowTitle();
            chooser->btnCancel->click();
        });
        till.window->findChild<QAction*>(QStringLiteral("actiVaremottak"))->trigger();
        QCOMPARE(title, QString("Velg metode for varemottak"));
        // trigger() returns after the chooser has closed, so a receipt opened in spite of Cancel
        // would be visible by now.
        QVERIFY(!GoodsReceiptTill::openReceipt());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theChoosersClassicReceiptOpens()
    {
        GoodsReceiptTill till(&api_);
        QTRY_VERIFY_WITH_TIMEOUT(till.dataModule->IsLumoraApiAvailable(), HangGuardMs);
        whenModal<TfrmVaremottakMetodeVelger>([](TfrmVaremottakMetodeVelger* chooser) {
            whenModal<TfrmLogin>([](TfrmLogin* login) {
                auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
                number->clear();
                QTest::keyClicks(number, QStringLiteral("12"));
                QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
            });
            chooser->btnVaremottak->click();
        });
        till.window->findChild<QAction*>(QStringLiteral("actiVaremottak"))->trigger();
        // The receipt is left open on purpose of the test's end here; the till's destructor
        // deletes it.
        QVERIFY(GoodsReceiptTill::openReceipt());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbGoodsReceiptProgram)
#include "tst_db_goodsreceiptprogram.moc"
