/*
 * Drives complaints through the whole till program, from the main window or a sale to the shop's
 * database, the back office's database and the receipt printer. ComplaintTill prepares the
 * databases, files and settings first, since the program is bound and opened at the end of its
 * constructor. The tests then click through real windows. Handlers for modal dialogs and the
 * expected questions are registered before the click that brings them up, because that click does
 * not return until the dialog is answered. Printer output and the closing of some windows come
 * later and are waited for.
 */
#include "app/ProgramBinding.h"
#include "DemoShopSeed.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/OppgiGrunn.h"
#include "payment/BetalingWindow.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "returns/complaints/TfrmReklamasjon.h"
#include "returns/complaints/TfrmReklamasjonAarsak.h"
#include "returns/ReturMetodeDlg.h"
#include "sales/window/TfrmOrdre.h"
#include "stock/receipt/GoodsReceiptBackOffice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

void complaintClerkLogsIn()
{
    // The handler has to be in place before the action that opens the login, which is why callers
    // run this function first and trigger the action afterwards. The number field is cleared so
    // that a number already in it cannot mix with the typed 12.
    whenModal<TfrmLogin>([](TfrmLogin* login) {
        auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
        number->clear();
        QTest::keyClicks(number, QStringLiteral("12"));
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
    });
}

// The till program with every subsystem bound in as the program binds it, complaints with repairs on, its
// receipt printer on a pseudo-terminal and the back office's database named by Lumora.UDL in the program
// folder.
struct ComplaintTill : ProgramMainWindowRig
{
    // Both members outlive the body of the destructor, so the database and the printer device are
    // still there while the windows are deleted and the main window closes.
    GoodsReceiptBackOffice backOffice;
    PtyDevice printer;

    // An empty folder leaves the handheld unset in the ini. Only the test that reads a terminal
    // passes one.
    explicit ComplaintTill(const QString& handheldFolder = {})
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3'");
        // The same number 12 is used by the login handler and by the identity set further down, so
        // the employee behind the till and the one who logs in are the same.
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        // A return for this reason asks what is wrong with the goods: it is a complaint.
        c.exec("INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN, GR_AKTIV, GR_REKLAMASJON) "
               "VALUES (900, 8, 'DEFEKT VARE', 1, 1)");
        // The data link file is copied into the program folder before the program is bound, so
        // that bookings go to this test's own back office database, where bookedComplaintLines can
        // read them.
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        Registry registry(Registry::defaultFileName());
        // The port is named COM1 in the registry, while the device is linked as com0: the %d of
        // the SerialDevice setting below is filled with a number counted from zero, so COM1 leads
        // to the file com0 in the database folder.
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        // Whenever the till sends the three bytes 1D, r and 2, the pseudo-terminal replies with
        // the single byte 01.
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableComplaints"), QStringLiteral("2"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        // Returns have to ask for a reason here, since the reason chosen in that dialog is what
        // turns a return into a complaint.
        for (const char* key : {"RequireReasonOnReturnOfGoods", "AskForProductStatusOnReturns"})
            ini.WriteString(QStringLiteral("General"), QString::fromLatin1(key), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("AutoNewOrder"), QStringLiteral("0"));
        if (!handheldFolder.isEmpty())
            ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Folder"), handheldFolder);
        // Deleting a line and aborting a sale must go through without a reason dialog, because the
        // tests register no handler for one there.
        for (const char* key : {"RequireReasonOnDeleteLine", "RequireReasonOnCancelSale"})
            ini.WriteString(QStringLiteral("General"), QString::fromLatin1(key), QStringLiteral("0"));
        // The parts start from the rig's defaults. The power control and the employee are set
        // before BindProgram, which adds the program's own, and open then takes them all over.
        MainWindowParts p = parts();
        p.power = std::make_unique<DisabledPowerControl>();
        // Per is behind the till, and sells.
        p.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails per;
        per.An_Id = QStringLiteral("12");
        per.An_Navn = QStringLiteral("Per Leder");
        per.Partial_An_Id = per.An_Id;
        p.employee->CurrentIdentityItem().SetIdentityDetails(per);
        BindProgram(p, {iniFileName(), prompter, logger, clock});
        open(std::move(p));
    }
    // Complaint and sale windows are top-level widgets of their own, so they are deleted here,
    // before the main window they were opened from is closed.
    ~ComplaintTill()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmReklamasjon*>(top) || qobject_cast<TfrmOrdre*>(top))
                delete top;
        close();
    }
    // The sale of Per, who logs in to it.
    TfrmOrdre* openSale()
    {
        // The login handler is registered first, since the action below asks for the login before
        // the sale is shown. The result is null if no sale became visible, which callers check.
        complaintClerkLogsIn();
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(top); sale && sale->isVisible())
                return sale;
        return nullptr;
    }
    // Unlike openComplaint, this also finds hidden windows, because the complaint that belongs to
    // a sale stays hidden while it is filled. Closed complaints that have not been deleted yet are
    // left out.
    static QList<TfrmReklamasjon*> complaints()
    {
        QList<TfrmReklamasjon*> found;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* complaint = qobject_cast<TfrmReklamasjon*>(top); complaint && !complaint->IsClosed())
                found.append(complaint);
        return found;
    }
    // Finds only a complaint that is on screen, so null after an approval tells that its window is
    // gone.
    static TfrmReklamasjon* openComplaint()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* complaint = qobject_cast<TfrmReklamasjon*>(top); complaint && complaint->isVisible())
                return complaint;
        return nullptr;
    }
    // Reasons of group 12 are the ones offered in the complaint's own reason dialog, where the
    // radio button is named after the id. Reason 900, inserted above, belongs to group 8 and is
    // picked earlier, in the return's dialog.
    qint64 firstReason()
    {
        return database.connection()
            .query("SELECT MIN(GR_ID) AS ID FROM GRUNN WHERE GR_GT_ID = 12")
            .first("ID")
            .toLongLong();
    }
};

// "Retur" keyed by hand: product 1001 returned for the complaint reason DEFEKT VARE; the reason of the
// complaint is answered, or cancelled.
void returnDefectiveProduct(TfrmOrdre& sale, qint64 complaintReason, bool answered)
{
    // Three dialogs come up one after the other. This one answers the click on the return button,
    // while the two handlers below wait for the product number to be entered.
    whenModal<TfrmReturMetodeDlg>(
        [](TfrmReturMetodeDlg* method) { QTest::mouseClick(method->btnManual, Qt::LeftButton); });
    QTest::mouseClick(sale.findChild<QToolButton*>(QStringLiteral("sBtnReturn")), Qt::LeftButton);
    whenModal<TfrmOppgiGrunn>([](TfrmOppgiGrunn* reasons) {
        // The button's name ends in the id of the reason, 900, as ComplaintTill inserted it with
        // the complaint flag set.
        QTest::mouseClick(reasons->findChild<QPushButton*>(QStringLiteral("btnGrunn900")), Qt::LeftButton);
    });
    whenModal<TfrmReklamasjonAarsak>([complaintReason, answered](TfrmReklamasjonAarsak* dialog) {
        // Cancelling leaves the dialog without a reason or order number; the early return keeps
        // the handler from touching the fields of a dialog it has just closed.
        if (!answered) {
            dialog->CancelBtn->click();
            return;
        }
        dialog->findChild<QRadioButton*>(QStringLiteral("rbGrunn%1").arg(complaintReason))->click();
        dialog->meBestNr->setText(QStringLiteral("4711"));
        dialog->OKBtn->click();
    });
    auto* field = sale.findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
    QTest::keyClicks(field, QStringLiteral("1001"));
    // Return in the number field starts the product lookup, and with it the reason dialog and then
    // the complaint's dialog. Both are finished when this call returns.
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// The main window's "Reparasjon": the complaint window through the login, its repair line approved, stored,
// booked in the back office's database and printed twice on the receipt printer.
class TestDbComplaintProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRepairIsStoredBookedAndPrintedForShopAndCustomer()
    {
        ComplaintTill till;
        complaintClerkLogsIn();
        till.window->findChild<QAction*>(QStringLiteral("actiReparasjon"))->trigger();
        TfrmReklamasjon* complaint = ComplaintTill::openComplaint();
        QVERIFY(complaint);
        const qint64 reason = till.firstReason();
        // The state of the dialog can only be read while it is open, so the handler keeps it here.
        // It starts as false, so the check below also fails if the dialog never came up.
        bool repairOnly = false;
        whenModal<TfrmReklamasjonAarsak>([reason, &repairOnly](TfrmReklamasjonAarsak* dialog) {
            // Opened through the repair action, the dialog has repair chosen already and hides the
            // group with the choice.
            repairOnly = dialog->rbRepareres->isChecked() && dialog->gbModus->isHidden();
            dialog->findChild<QRadioButton*>(QStringLiteral("rbGrunn%1").arg(reason))->click();
            dialog->meBestNr->setText(QStringLiteral("4711"));
            dialog->OKBtn->click();
        });
        complaint->edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(complaint->edVa_Id, Qt::Key_Return);
        QVERIFY(repairOnly);
        // The expected questions are given in the order in which approving asks them: first the
        // approval itself, then the printout. Both are answered with yes, and a refusal of either
        // would leave nothing to check further down.
        till.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere Reklamasjonen (kan ikke omgjøres) ?"), true);
        till.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over Reklamasjonen?"),
                                     true);
        complaint->btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!ComplaintTill::openComplaint(), HangGuardMs);
        QCOMPARE(till.database.connection()
                     .query("SELECT REK_STATUS FROM REKLAMASJON")
                     .first("REK_STATUS")
                     .toInt(),
                 2);
        // Read from the back office's database, not the shop's, so this proves that the approval
        // reached both.
        QCOMPARE(till.backOffice.bookedComplaintLines().value(0, "REKL_TYPE").toInt(), 2);
        // The heading has to appear exactly twice, once for the shop's copy and once for the
        // customer's. The bytes reach the pseudo-terminal after the click has returned, so the
        // count is tried again until it fits.
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().count("R E K L A M A S J O N") == 2, HangGuardMs);
        QVERIFY(till.printer.Received().contains("VARER SOM SKAL REPARERES:"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // "Les terminal" merges the handheld's scans into the complaint by product number, a number the shop does
    // not know being a line to correct; "Oppdater terminal med varer" sends the shop's products.
    void theHandheldIsReadIntoTheComplaintAndSentTheProducts()
    {
        QTemporaryDir device;
        QVERIFY(QDir(device.path()).mkpath(QStringLiteral("BACKUP/STRAVIK")));
        const QString dataFile = device.filePath(QStringLiteral("BACKUP/STRAVIK/data.txt"));
        QFile data(dataFile);
        QVERIFY(data.open(QIODevice::WriteOnly));
        // Each row holds a product number and a quantity. The two rows of 1001 add up to 3 pieces
        // on one line, and 4242 is unknown to the shop, so three rows in the file become two lines
        // in the complaint.
        data.write("1001,2\r\n1001,1\r\n4242,1\r\n");
        data.close();
        // The file has to be complete before the till is built, since the constructor writes the
        // device folder into the ini and opens the program.
        ComplaintTill till(device.path());
        complaintClerkLogsIn();
        till.window->findChild<QAction*>(QStringLiteral("actiReklamasjon"))->trigger();
        TfrmReklamasjon* complaint = ComplaintTill::openComplaint();
        QVERIFY(complaint);
        // The connection shows up some time after the window does. The read button is checked only
        // after that.
        QTRY_COMPARE_WITH_TIMEOUT(complaint->pnlConnection->text(), QString("Koblet til 127.0.0.1"),
                                  HangGuardMs);
        QVERIFY(complaint->btnReadTerminal->isEnabled());
        till.prompter.expectMessage(
            QStringLiteral("Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett "
                           "linje\" for å korrigere. Må gjøres før du kan registrere flere varer."));
        complaint->btnReadTerminal->click();
        QCOMPARE(complaint->pnlMessage->text(), QString("Data hentet fra terminalen (3 linjer)"));
        // Reading takes the file off the device, so the same scans cannot be added a second time.
        QVERIFY(!QFile::exists(dataFile));
        const ComplaintTables& lines = complaint->Current().Tables();
        QCOMPARE(lines.LineCount(), 2);
        QCOMPARE(lines.Va_IdAt(0), QString("1001"));
        QCOMPARE(lines.QuantityAt(0), Quantity::fromUnits(3));
        // The unknown product gets a line with an empty product number, and the scanned 4242
        // survives only in the line's text, where the clerk can see what to correct.
        QCOMPARE(lines.Va_IdAt(1), QString());
        QCOMPARE(lines.NameAt(1), QString("Ukjent vare. (Skannet varenr.: 4242)"));
        // A line without a product number blocks the approval as long as it is there.
        QVERIFY(!complaint->btnAccept->isEnabled());
        till.prompter.expectMessage(
            QStringLiteral("Du har varelinjer som mangler varenummer. Du kan bruke \"Endre "
                           "linje\" eller \"Slett linje\" for å fikse disse."));
        // Keying in a known product is refused too while the unknown line remains: the message
        // comes, and the lines stay at two with the quantity of 1001 still at 3.
        complaint->edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(complaint->edVa_Id, Qt::Key_Return);
        QCOMPARE(lines.LineCount(), 2);
        QCOMPARE(lines.QuantityAt(0), Quantity::fromUnits(3));

        till.prompter.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"), true);
        complaint->btnSendToTerminal->click();
        QCOMPARE(complaint->pnlMessage->text(), QString("Vareregisteret er kopiert til terminalen..."));
        // The shop's products arrive as vare.txt in the folder the scans came from. One product
        // name from the demo shop is enough to show that the list was written.
        QFile sent(device.filePath(QStringLiteral("BACKUP/STRAVIK/vare.txt")));
        QVERIFY(sent.open(QIODevice::ReadOnly));
        QVERIFY(sent.readAll().contains("Kaffe 500 g"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    // A sale's return for a complaint reason adds a complaint line tied to the sale line; paying the sale
    // approves the complaint without a question: stored with the sale line, booked and printed.
    void aSaleReturnIsBookedAsAComplaintWhenTheSaleIsPaid()
    {
        ComplaintTill till;
        // A QPointer turns null when the window is deleted, which the sale may be once it has been
        // paid or aborted.
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        const qint64 reason = till.firstReason();
        returnDefectiveProduct(*sale, reason, true);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        db::MemTable& lines = sale->screen().ordre().memOrdrelinje;
        QCOMPARE(lines.recordCount(), 1);
        lines.first();
        // The id is taken from the sale's own table before the payment, to be compared with the
        // stored sale line, the complaint line and the back office's booking afterwards.
        const qint64 saleLine = lines.asInteger(QStringLiteral("Ol_Id"));
        QCOMPARE(ComplaintTill::complaints().size(), 1);
        TfrmReklamasjon* complaint = ComplaintTill::complaints().first();
        // The complaint is filled behind the sale and tied to it, without showing a window of its
        // own.
        QVERIFY(!complaint->isVisible());
        QCOMPARE(complaint->frmOrdreConnected() != nullptr, true);

        // The amount is formatted with the default locale and two decimals, because it goes into
        // the payment field as text.
        const QString total =
            sale->screen().ordre().memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")).toString(QLocale(), 2);
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        whenModal<TfrmBetalingWindow>([total](TfrmBetalingWindow* payment) {
            payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount"))->setText(total);
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            // The complete button is enabled only after the tender has been taken in, so the click
            // has to wait for it. A wait that runs out leaves just this handler, not the test.
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));

        db::Connection& c = till.database.connection();
        // The join gives one row per complaint line, so a single row shows both that the complaint
        // was stored and that it was stored once.
        const db::Rows stored =
            c.query("SELECT REK_STATUS, REKL_OL_ID, REKL_VA_ID, REKL_GR_ID, REKL_BESTNR FROM REKLAMASJON "
                    "JOIN REKLAMASJONLINJE ON REKL_REK_ID = REK_ID");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.value(0, "REK_STATUS").toInt(), 2);
        QCOMPARE(stored.value(0, "REKL_OL_ID").toLongLong(), saleLine);
        QCOMPARE(stored.value(0, "REKL_VA_ID").toString().trimmed(), QStringLiteral("1001"));
        QCOMPARE(stored.value(0, "REKL_GR_ID").toLongLong(), reason);
        QCOMPARE(stored.value(0, "REKL_BESTNR").toString(), QStringLiteral("4711"));
        // The sale line keeps its id when it is stored, so the reference in the complaint leads to
        // a row that exists.
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS N FROM ORDRELINJE WHERE OL_ID = ?"), {saleLine})
                     .first("N")
                     .toInt(),
                 1);
        QCOMPARE(till.backOffice.bookedComplaintLines().value(0, "REKL_OL_ID").toLongLong(), saleLine);
        QTRY_VERIFY_WITH_TIMEOUT(till.printer.Received().contains("R E K L A M A S J O N"), HangGuardMs);
        QVERIFY(till.printer.Received().contains("VARER SOM SKAL KASTES:"));
        // The complaint closes after the payment has returned, hence the wait. Unlike the visible
        // window of a repair, it has to be looked for among the hidden ones.
        QTRY_VERIFY_WITH_TIMEOUT(ComplaintTill::complaints().isEmpty(), HangGuardMs);
    }

    // Cancelling the complaint's reason gives the return line up: the sale drops it and no complaint stays.
    void aCancelledComplaintReasonDropsTheReturnLine()
    {
        ComplaintTill till;
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        // With false, the handler cancels the complaint's dialog after the return's reason has
        // already been chosen, so both the return line and the complaint have to be undone.
        returnDefectiveProduct(*sale, till.firstReason(), false);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QCOMPARE(sale->screen().ordre().memOrdrelinje.recordCount(), 0);
        QVERIFY(ComplaintTill::complaints().isEmpty());
    }

    // Deleting the return line takes its complaint line away, and the emptied complaint with it; aborting a
    // sale discards its complaint.
    void theComplaintFollowsTheSaleLineAndTheSale()
    {
        ComplaintTill till;
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        returnDefectiveProduct(*sale, till.firstReason(), true);
        QCOMPARE(ComplaintTill::complaints().size(), 1);
        // No question is expected here, and a reason is not asked for since ComplaintTill turned
        // that off. The complaint is gone as soon as the action returns.
        sale->findChild<QAction*>(QStringLiteral("actiDeleteItem"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QVERIFY(ComplaintTill::complaints().isEmpty());

        // The second return in the same sale meets this question, which the first did not,
        // although the only line has been deleted in between.
        till.prompter.expectQuestion(
            QStringLiteral("Du har allerede begynt å registrere varer i denne bongen. Fortsette likevel?"),
            true);
        returnDefectiveProduct(*sale, till.firstReason(), true);
        QCOMPARE(ComplaintTill::complaints().size(), 1);
        sale->findChild<QAction*>(QStringLiteral("actiAbortOrder"))->trigger();
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
        QTRY_VERIFY_WITH_TIMEOUT(ComplaintTill::complaints().isEmpty(), HangGuardMs);
        // Neither the emptied complaint nor the discarded one may leave a row behind: a complaint
        // reaches the database only when it is approved.
        QCOMPARE(till.database.connection().query("SELECT COUNT(*) AS N FROM REKLAMASJON").first("N").toInt(),
                 0);
    }
};

LUMORA_TEST_MAIN(TestDbComplaintProgram)
#include "tst_db_complaintprogram.moc"
