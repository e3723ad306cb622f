/*
 * Drives the goods-receipt window as an employee would, by scans, clicks and the dialogs that
 * follow, and checks the shop database, the back office's bookings, the printed slips and the
 * handheld's files. Each test makes its own GoodsReceiptRig, so nothing carries over between
 * tests. Answers to questions and handlers for modal dialogs are set up before the click that
 * brings them up, because that click does not return until they are dealt with. Most tests end by
 * asking the prompter for problems, which covers the messages and questions of the whole run.
 */
#include "frame/sidewindows/HaandTerminalDlg.h"
#include "frame/ui/VelgTekst.h"
#include "GoodsReceiptRig.h"
#include "stock/receipt/BookingOnce.h"
#include "stock/receipt/TfrmOrdreSokFraLumora.h"
#include "stock/receipt/TfrmVaremottakAvvik.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "stock/receipt/TfrmVaremottakSok.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Opened without the text flag, so the line ends in the data reach the file as they are written in
// the test.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The whole slip as one text, so that a test can search it without knowing on which line something
// stands.
QString jobText(const PrintJob& job)
{
    return job.lines().join(QLatin1Char('\n'));
}

} // namespace

// The goods receipt through its window on the shop database, with the back office's database standing in
// and a folder playing the handheld.
class TestDbTfrmVaremottak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows one receipt from its first scan through a refused second employee and a save to a
    // new window under another employee.
    void scannedLinesMergeAreHeldAndResumeAfterSaving()
    {
        GoodsReceiptRig rig;
        TfrmVaremottak& window = rig.open();
        QVERIFY(window.isVisible());
        // The EAN is an alias of 1001, so this scan and the next meet on one line: 2 + 3 = 5.
        rig.scan(QStringLiteral("7038010000010"), 2);
        rig.scan(QStringLiteral("1001"), 3);
        // Ends up on product 123456789, as the Kaffe line below shows.
        rig.scan(QStringLiteral("A10123456789"), 1);
        // The unknown number gives a message and leaves no line behind.
        rig.prompter.expectMessage(QStringLiteral("Varenummer 999 ble ikke funnet"));
        rig.scan(QStringLiteral("999"), 1);
        QCOMPARE(rig.lineText(), QString("1001 Melk 5/0; 123456789 Kaffe 1/0"));

        rig.employee = {QStringLiteral("8"), QStringLiteral("Ola")};
        rig.prompter.expectMessage(
            QStringLiteral("Ingen tilgang. Kari (7) holder allerede på med et varemottak"));
        // Kari's receipt is still open in the window, so Ola is turned away and the receipt keeps
        // employee 7.
        window.Execute(QStringLiteral("8"));
        QCOMPARE(window.Receipt().An_Id(), QString("7"));

        // Closing a receipt that has lines brings up this dialog; btnSave keeps them in the shop
        // database.
        whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnSave->click(); });
        window.close();
        // The window is deleted through the event loop, so the test has to wait for it. After this
        // the reference window is dead, and the receipt is reached through rig.window.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QCOMPARE(rig.storedLines(), 2);

        // Another employee continues the stored receipt in a new window.
        rig.open();
        QCOMPARE(rig.lineText(), QString("1001 Melk 5/0; 123456789 Kaffe 1/0"));
        // Whoever resumes a stored receipt becomes its employee: it was saved by 7 and now belongs
        // to 8.
        QCOMPARE(rig.window->Receipt().An_Id(), QString("8"));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // Follows the handheld's file from connection to cleanup: it is read, backed up and removed,
    // and a number without a product blocks the receipt until it has been resolved.
    void theHandheldsLinesAreReadAndItsFileRemovedAfterwards()
    {
        GoodsReceiptRig rig;
        rig.ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), QStringLiteral("1"));
        rig.ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Convert9DigitsToEan13"),
                            QStringLiteral("1"));
        // One line each of number and quantity. The first number is 10, the product number
        // 123456789, a 0 and the EAN-13 check digit: 26 + 3 * 20 = 86, which lacks 4 to the next
        // ten.
        writeText(rig.onDevice(QStringLiteral("data.txt")), "1012345678904,3\r\n123,1000000\r\n");
        TfrmVaremottak& window = rig.open();
        // The lowest byte is the first part of the address: 0xC0 is 192, and the highest byte 0x05
        // is the 5 at the end.
        rig.link.OnLogIpAddr(0x0501A8C0);
        QTRY_COMPARE_WITH_TIMEOUT(window.pnlConnection->text(), QString("Koblet til 192.168.1.5"),
                                  HangGuardMs);
        QVERIFY(window.btnReadTerminal->isEnabled());
        // The quantity is put to 0 while the line itself is kept, as the 0/0 further down shows.
        rig.prompter.expectMessage(
            QStringLiteral("Varenr 123 med antall 1000000 er muligens feil, og vil settes til 0"));
        rig.prompter.expectMessage(QStringLiteral("Du har varer med ukjent varenummer. Bruk knappene \"Endre "
                                                  "linje\" eller \"Slett linje\" for å korrigere. "
                                                  "Må gjøres før du kan registrere flere varer."));
        QString progressCaption;
        // Runs while the click below is still being handled, which is when the progress dialog is
        // up. After the click it can no longer be found, so its caption is kept in a variable.
        QTimer::singleShot(0, &window, [&window, &progressCaption] {
            if (auto* progress = window.findChild<TfrmHaandTerminalDlg*>())
                progressCaption = progress->windowTitle();
        });
        window.btnReadTerminal->click();
        QCOMPARE(progressCaption, QString("Kommuniserer med håndterminal"));
        QVERIFY(!window.findChild<TfrmHaandTerminalDlg*>());
        // The unknown line has an empty product number, hence the two blanks after the semicolon.
        QCOMPARE(rig.lineText(), QString("123456789 Kaffe 3/0;  Ukjent vare. (Skannet varenr.: 123) 0/0"));
        QCOMPARE(window.pnlMessage->text(), QString("Data hentet fra terminalen (2 linjer)"));
        // The file is gone from the handheld, so the same lines are not read a second time, and a
        // copy of it is left in the program folder.
        QVERIFY(!QFile::exists(rig.onDevice(QStringLiteral("data.txt"))));
        QVERIFY(QFile::exists(rig.programFolder() +
                              QStringLiteral("/TerminalBackup/terminaldata_varemottak.001.txt")));
        // While an unknown number is among the lines, the receipt can neither be approved nor be
        // given new lines.
        QVERIFY(!window.btnAccept->isEnabled());
        QVERIFY(!window.btnNewLine->isEnabled());

        // The unknown number becomes a known product.
        rig.tables().memVareMottakLinje.setRecNo(1);
        rig.chosenProduct = QStringLiteral("1001");
        window.btnEditLine->click();
        // The line takes on the number and name of Melk and keeps its quantity of 0.
        QCOMPARE(rig.lineText(), QString("123456789 Kaffe 3/0; 1001 Melk 0/0"));
        QVERIFY(window.btnNewLine->isEnabled());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // No data file is put on the handheld here. Reading then reports 0 lines without any message
    // to the user.
    void aDataFileThatIsNotThereReadsAsNoLines()
    {
        GoodsReceiptRig rig;
        rig.ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), QStringLiteral("1"));
        TfrmVaremottak& window = rig.open();
        rig.link.OnLogIpAddr(0x0501A8C0);
        QTRY_VERIFY_WITH_TIMEOUT(window.btnReadTerminal->isEnabled(), HangGuardMs);
        window.btnReadTerminal->click();
        QCOMPARE(window.pnlMessage->text(), QString("Data hentet fra terminalen (0 linjer)"));
        QVERIFY(!QFile::exists(rig.onDevice(QStringLiteral("data.txt"))));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void theKindsBookAsTheirShortReferences_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("booked");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("title");
        // Discarded goods and internal consumption leave the stock, so 2 scanned are booked as -2;
        // goods taken back are booked as 2.
        QTest::newRow("discarded") << "sBtnKassertVare"
                                   << "kassering av varer"
                                   << "KV"
                                   << "-2"
                                   << "K A S S E R T E   V A R E R";
        QTest::newRow("internal consumption") << "sBtnInternforbruk"
                                              << "internforbruk"
                                              << "IF"
                                              << "-2"
                                              << "I N T E R N F O R B R U K";
        QTest::newRow("taken back") << "sBtnTattInnIgjen"
                                    << "varemottak"
                                    << "TII"
                                    << "2"
                                    << "V  A  R  E  M  O  T  T  A  K";
    }
    void theKindsBookAsTheirShortReferences()
    {
        QFETCH(QString, button);
        QFETCH(QString, word);
        QFETCH(QString, booked);
        QFETCH(QString, quantity);
        QFETCH(QString, title);
        GoodsReceiptRig rig;
        // A customer order waiting for Melk, so that the booking has a back order to print.
        rig.backOffice.addWaitingCustomerOrder(5001, QStringLiteral("Ola Kunde"), QStringLiteral("1001"),
                                               QStringLiteral("Melk"), 5, 3);
        TfrmVaremottak& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        // The button is found by its object name, which comes from the data row.
        window.findChild<QPushButton*>(button)->click();
        QVERIFY(window.btnAccept->isEnabled());
        // Of the three kinds, just the goods taken back pass through the deviations dialog before
        // the approval question.
        if (booked == QLatin1String("TII"))
            whenModal<TfrmVaremottakAvvik>([](TfrmVaremottakAvvik* dialog) { dialog->OKBtn->click(); });
        // The questions are scripted in the order in which they come: the approval before the
        // booking, the printing of the overview after it.
        rig.prompter.expectQuestion(
            QStringLiteral(
                "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner %1 (kan ikke omgjøres)?")
                .arg(word),
            true);
        rig.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over %1?").arg(word), true);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);

        QCOMPARE(rig.backOffice.bookings(), 1);
        const db::Rows header = rig.backOffice.bookedHeader();
        QCOMPARE(header.value(0, "VM_REFERANSE").toString(), booked);
        // A kind is booked as a short text, with no order number and no employee in VM_AN_ID; the
        // employee stands in VM_IKA_ID.
        QVERIFY(header.isNull(0, "VM_OR_ID"));
        QVERIFY(header.isNull(0, "VM_AN_ID"));
        // The rig's clock says 14:30, but the booking carries the date alone.
        QCOMPARE(header.dateTime(0, "VM_TIDSPUNKT"), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
        QCOMPARE(header.value(0, "VM_AVDELINGSNUMMER").toString(), QString("12"));
        QCOMPARE(header.value(0, "VM_IKA_ID").toString().trimmed(), QString("7"));
        const db::Rows lines = rig.backOffice.bookedLines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(Quantity::fromSqlValue(lines.value(0, "VML_ANTALL")).toPlainString(), quantity);
        // A receipt is stored with 0 while it is open and with 2 once the back office has booked
        // it.
        QCOMPARE(rig.shop.connection().query("SELECT VM_STATUS FROM VAREMOTTAK").first("VM_STATUS").toInt(),
                 2);

        // Goods taken back print the deviations, the back orders and the overview, the other kinds
        // just the last two. The back orders are thus the last slip but one in each case.
        const int slips = booked == QLatin1String("TII") ? 3 : 2;
        QCOMPARE(rig.printed.size(), slips);
        if (booked == QLatin1String("TII"))
            QVERIFY(jobText(rig.printed.first()).contains(QLatin1String("AVVIKSLISTE VAREMOTTAK")));
        const QString backOrders = jobText(rig.printed.at(slips - 2));
        QVERIFY2(backOrders.contains(QLatin1String("R E S T O R D R E R")), qPrintable(backOrders));
        QVERIFY(backOrders.contains(QLatin1String("    5001   Ola Kunde")));
        QVERIFY(backOrders.contains(QLatin1String("      1001  Melk                     2,00")));
        const QString overview = jobText(rig.printed.last());
        QVERIFY2(overview.contains(title), qPrintable(overview));
        QVERIFY(overview.contains(QLatin1String("Mottak nr. ")));
        QVERIFY(overview.contains(QStringLiteral("Totalt: %1,00 enheter. 1 varelinjer").arg(quantity)));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // The failure comes after the booking, when the back orders are fetched. The receipt counts as
    // booked from then on, and no later step may send it again.
    void aBookedReceiptWhoseSlipFailsIsNeverBookedAgain()
    {
        GoodsReceiptRig rig;
        rig.backOffice.breakBackOrders();
        TfrmVaremottak& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        window.sBtnKassertVare->click();
        rig.prompter.expectQuestion(
            QStringLiteral(
                "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner kassering av varer (kan ikke "
                "omgjøres)?"),
            true);
        // Just the start is compared, since the error of the database follows it.
        rig.prompter.expectMessageStartingWith(
            QStringLiteral("Varemottaket er bokført, men restordrelisten kunne ikke skrives ut: "));
        window.btnAccept->click();
        // The window stays open after the failed slip although the receipt is already booked.
        QVERIFY(rig.window);
        QCOMPARE(rig.backOffice.bookings(), 1);
        QCOMPARE(rig.shop.connection().query("SELECT VM_STATUS FROM VAREMOTTAK").first("VM_STATUS").toInt(),
                 2);
        QVERIFY(!window.btnAccept->isEnabled());
        // Calls Approve directly, past the disabled button: the receipt itself has to refuse, and
        // the count of bookings stays at 1.
        QVERIFY(!window.Receipt().Approve());
        QCOMPARE(rig.backOffice.bookings(), 1);
        // Nothing to keep or drop: the window closes without asking.
        window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // With no connection to the back office the approval fails before anything is booked. The
    // lines must then be stored, the receipt still open and the button ready for another try.
    void aFailedBookingKeepsTheReceiptOpenAndSaved()
    {
        GoodsReceiptRig rig;
        TfrmVaremottak& window = *new TfrmVaremottak(rig.services(false));
        // The window is built here and not by open(), so the rig has to be told of it: scan()
        // works on rig.window, and the destructor deletes it.
        rig.window = &window;
        window.Execute(QStringLiteral("7"));
        rig.scan(QStringLiteral("1001"), 2);
        window.sBtnKassertVare->click();
        rig.prompter.expectQuestion(
            QStringLiteral(
                "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner kassering av varer (kan ikke "
                "omgjøres)?"),
            true);
        rig.prompter.expectMessage(
            QStringLiteral("Klarte ikke oppdatere ordre og lage feilmeldingsordre. Prøv igjen "
                           "senere. Feil: Filen Lumora.UDL mangler. Denne funksjonen kan ikke "
                           "benyttes"));
        window.btnAccept->click();
        QVERIFY(rig.window);
        // The line has reached the shop database although the booking failed, and status 0 says
        // that the receipt is still open.
        QCOMPARE(rig.storedLines(), 1);
        QCOMPARE(rig.shop.connection().query("SELECT VM_STATUS FROM VAREMOTTAK").first("VM_STATUS").toInt(),
                 0);
        QVERIFY(window.btnAccept->isEnabled());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // The booking is made once. Its confirmation lost (the till killed after the back office booked it):
    // the receipt is open again, its booking listed as waiting, and "Godkjenn" asks before it sends it again;
    // "Nei" books nothing. Refused by the procedure: nothing was booked, and approving again books it once.
    void aGoodsReceiptIsBookedOnce_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed after booking") << true;
        QTest::newRow("procedure error") << false;
    }
    void aGoodsReceiptIsBookedOnce()
    {
        QFETCH(bool, killed);
        GoodsReceiptRig rig;
        db::Connection& shop = rig.shop.connection();
        const QString approve = QStringLiteral("Jeg bekrefter at jeg har kontrollert avvik, og godkjenner "
                                               "kassering av varer (kan ikke omgjøres)?");
        const QString failed = QStringLiteral(
            "Klarte ikke oppdatere ordre og lage feilmeldingsordre. Prøv igjen senere. Feil: ");
        {
            TfrmVaremottak& window = rig.open();
            rig.scan(QStringLiteral("1001"), 2);
            window.sBtnKassertVare->click();
            // Either the shop loses the confirmation of a booking that was made, or the back
            // office turns the booking down. The user gets a message with the same start in both
            // cases.
            if (killed)
                BookingOnce::loseConfirmations(shop);
            else
                rig.backOffice.refuseBookings(QStringLiteral("Lumora er stengt"));
            rig.prompter.expectQuestion(approve, true);
            rig.prompter.expectMessageStartingWith(failed);
            window.btnAccept->click();
            QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
            // Deleted without being closed, as when the till is killed: no dialog comes up and
            // nothing more is saved. The reference window ends with this block.
            delete rig.window.data();
        }
        // The fault is lifted before the second attempt, so that what happens next depends on what
        // the first one left behind.
        if (killed)
            BookingOnce::keepConfirmations(shop);
        else
            rig.backOffice.refuseBookings(QString());
        const qint64 id = shop.query("SELECT VM_ID FROM VAREMOTTAK").first("VM_ID").toLongLong();
        // The first attempt was booked when its confirmation was lost, and not booked when the
        // procedure refused it.
        QCOMPARE(rig.backOffice.bookings(), killed ? 1 : 0);
        const QList<OutgoingOperations::Record> waiting =
            OutgoingOperations(shop).Waiting(rig.clock.now().addSecs(1));
        // In both cases the shop still lists the attempt, under the name of the operation and with
        // the receipt's id as its reference.
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first().Operation, QString("Lumora.UDL/LumoraPOSVaremottak"));
        QCOMPARE(waiting.first().Reference, QString::number(id));

        TfrmVaremottak& window = rig.open();
        // The window opened again takes up the stored receipt with its one line.
        QCOMPARE(rig.tables().LineCount(), 1);
        rig.prompter.expectQuestion(approve, true);
        // A lost confirmation leaves it unknown whether the booking was made, so the window asks
        // before sending it again; with "Nei" it stays open at status 0. A refusal is certain, so
        // the booking goes out without that question and ends at status 2.
        if (killed) {
            rig.prompter.expectQuestion(
                QStringLiteral("Varemottaket er kanskje allerede registrert. Vil du sende likevel?"), false);
            window.btnAccept->click();
            QVERIFY(rig.window);
            QCOMPARE(shop.query("SELECT VM_STATUS FROM VAREMOTTAK").first("VM_STATUS").toInt(), 0);
        } else {
            rig.prompter.expectQuestion(
                QStringLiteral("Vil du skrive ut en oversikt over kassering av varer?"), false);
            window.btnAccept->click();
            QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
            QCOMPARE(shop.query("SELECT VM_STATUS FROM VAREMOTTAK").first("VM_STATUS").toInt(), 2);
        }
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        // One booking in both cases: 1 + 0 when the confirmation was lost, 0 + 1 after the
        // refusal.
        QCOMPARE(rig.backOffice.bookings(), 1);
        const QString local = BookingOnce::localState(shop, QStringLiteral("LumoraPOSVaremottak"), id);
        // The declined repeat settles nothing, so the killed attempt stays unanswered, while the
        // repeated one ends as confirmed.
        QCOMPARE(local, killed ? QString("unanswered") : QString("confirmed"));
        BookingOnce::log(QStringLiteral("Lumora.UDL/LumoraPOSVaremottak"),
                         killed ? QStringLiteral("killed-after-booking") : QStringLiteral("procedure-error"),
                         rig.backOffice.bookings(), local);
    }

    void anApprovedReceiptFromTheListIsForReadingOnly()
    {
        GoodsReceiptRig rig;
        db::Connection& c = rig.shop.connection();
        // A receipt with status 2, so it is already approved when the window opens.
        c.exec("INSERT INTO VAREMOTTAK (VM_ID, VM_AN_ID, VM_TIDSPUNKT, VM_REFERANSE, VM_STATUS, "
               "VM_ERDIREKTEORDRE) "
               "VALUES (41, '8', '2026-03-04 10:00:00.000', '4711', 2, 1)");
        c.exec(
            "INSERT INTO VAREMOTTAKLINJE (VML_ID, VML_VM_ID, VML_VA_ID, VML_ANTALL, VML_PAKKSEDDEL_ANTALL) "
            "VALUES (410, 41, '1001', 4, 4)");
        TfrmVaremottak& window = rig.open();
        // Starts as true so that the check below also fails if the dialog did not come up and the
        // handler was not run.
        bool deletable = true;
        whenModal<TfrmVaremottakSok>([&deletable](TfrmVaremottakSok* list) {
            list->dbgVaremottak->setCurrentCell(0, 2);
            deletable = list->btnDelete->isEnabled();
            list->OKBtn->click();
        });
        window.actiVaremottakSok->trigger();
        QVERIFY(!deletable);
        QCOMPARE(rig.lineText(), QString("1001 Melk 4/4"));
        QVERIFY(window.Receipt().ReadOnly());
        // The mark stored with the receipt has to come back when it is loaded from the list.
        QVERIFY(rig.tables().memVaremottak.asBoolean("VM_ERDIREKTEORDRE"));
        QVERIFY(!window.btnAccept->isEnabled());
        QVERIFY(!window.edVa_Id->isEnabled());
        rig.prompter.expectMessage(QStringLiteral("Varemottaket er godkjent og kan ikke endres"));
        // The button is switched on by hand to reach its click handler: the handler too must
        // refuse, with the message expected above.
        window.btnDelete->setEnabled(true);
        window.btnDelete->click();
        // No question or dialog is scripted here; a receipt for reading only closes directly.
        window.close();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QCOMPARE(c.query("SELECT VM_STATUS FROM VAREMOTTAK WHERE VM_ID = 41").first("VM_STATUS").toInt(), 2);
        QCOMPARE(rig.storedLines(), 1);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // Deletes a receipt while it is the one open in the window, and checks that both the list and
    // the database have lost it.
    void aReceiptDeletedFromTheListIsGoneFromIt()
    {
        GoodsReceiptRig rig;
        db::Connection& c = rig.shop.connection();
        // Status 0 marks the receipt as open, so rig.open() takes it up although it was stored
        // under employee 8.
        c.exec("INSERT INTO VAREMOTTAK (VM_ID, VM_AN_ID, VM_TIDSPUNKT, VM_REFERANSE, VM_STATUS) "
               "VALUES (42, '8', '2026-03-04 10:00:00.000', 'x', 0)");
        c.exec("INSERT INTO VAREMOTTAKLINJE (VML_ID, VML_VM_ID, VML_VA_ID, VML_ANTALL) VALUES (420, 42, "
               "'1001', 1)");
        TfrmVaremottak& window = rig.open();
        // The open receipt is the one stored; it is deleted from the list.
        int rowsAfter = -1;
        rig.prompter.expectQuestion(QStringLiteral("Vil du slette varemottaket?"), true);
        whenModal<TfrmVaremottakSok>([&rowsAfter](TfrmVaremottakSok* list) {
            list->btnDelete->click();
            rowsAfter = list->dbgVaremottak->rowCount();
            // With the last row gone there is nothing to choose, so the dialog can just be
            // cancelled.
            QVERIFY(!list->OKBtn->isEnabled());
            list->CancelBtn->click();
        });
        window.actiVaremottakSok->trigger();
        QCOMPARE(rowsAfter, 0);
        QCOMPARE(c.query("SELECT COUNT(*) AS N FROM VAREMOTTAK").first("N").toInt(), 0);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void aPackingSlipFarFromTheReceiptIsQuestioned_data()
    {
        QTest::addColumn<int>("orderLines");
        QTest::addColumn<int>("received");
        QTest::addColumn<bool>("asks");
        // The two rows with 10 order lines enclose the limit: 3 missing lines bring the question,
        // 2 do not.
        QTest::newRow("3 of 10 missing") << 10 << 7 << true;
        QTest::newRow("2 of 10 missing") << 10 << 8 << false;
        // One product received and none on the packing slip must bring the question too, although
        // no line of the order is missing.
        QTest::newRow("empty packing slip") << 0 << 1 << true;
    }
    void aPackingSlipFarFromTheReceiptIsQuestioned()
    {
        QFETCH(int, orderLines);
        QFETCH(int, received);
        QFETCH(bool, asks);
        GoodsReceiptRig rig;
        QList<std::tuple<QString, QString, int, int>> lines;
        // Runs to the larger of the two counts, so that each number scanned later is a known
        // product. The empty packing slip still needs P1 in the shop.
        for (int i = 1; i <= qMax(orderLines, received); ++i) {
            const QString number = QStringLiteral("P%1").arg(i);
            rig.shop.connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES (?, ?)",
                                       {number, QStringLiteral("Vare %1").arg(i)});
            if (i <= orderLines)
                lines.append({number, QStringLiteral("Vare %1").arg(i), 2, 1});
        }
        rig.backOffice.addOrder(7001, 8, 1, lines);
        TfrmVaremottak& window = rig.open();
        for (int i = 1; i <= received; ++i)
            rig.scan(QStringLiteral("P%1").arg(i), 1);
        whenModal<TfrmOrdreSokFraLumora>([](TfrmOrdreSokFraLumora* search) {
            QCOMPARE(search->dbgOrdre->rowCount(), 1);
            search->OKBtn->click();
        });
        if (asks)
            rig.prompter.expectQuestion(
                QStringLiteral("Det er stort avvik mellom pakkseddel nr. 7001 og mottatte "
                               "varer. Er du sikker på at du har valgt riktig pakkseddel?"),
                false);
        // Accepting the order in the dialog starts the comparison with what was scanned. The
        // question, if it comes, is answered with no.
        window.btnReference->click();
        if (asks) {
            // After a no the receipt has no reference, just as before the search.
            QCOMPARE(rig.tables().Reference(), QString());
            QCOMPARE(window.lblReferanse->text(), QString("Ikke oppgitt"));
        } else {
            QCOMPARE(rig.tables().Reference(), QString("7001"));
            // The 8 scanned lines and the 2 that are on the packing slip alone make 10. P10 was
            // not scanned and has 1 on the packing slip.
            QCOMPARE(rig.tables().LineCount(), 10);
            QCOMPARE(rig.tables().PackingSlipAt(rig.tables().LineOf("P10")).toPlainString(), QString("1"));
            // An ordinary order may leave this field null or store false; either will do.
            QVERIFY(rig.tables().memVaremottak.isNull("VM_ERDIREKTEORDRE") ||
                    !rig.tables().memVaremottak.asBoolean("VM_ERDIREKTEORDRE"));
            // With an order as its reference the button leads to the deviations; a typed reference
            // below leaves it at "Godkjenn".
            QCOMPARE(window.btnAccept->text(), QString("Se avvik"));
        }
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void theWaitingCustomerOrdersGetPickListsOfWhatIsStillDue()
    {
        GoodsReceiptRig rig;
        WaitingCustomerOrder order;
        order.Or_Id = 501;
        order.Or_Dato = QDate(2026, 3, 1);
        order.Ku_Navn = QStringLiteral("Ola Kunde");
        order.Ku_Mobil = QStringLiteral("91234567");
        // What is still due is the first quantity less the second: 3 - 1 = 2 for Melk, 1 - 1 = 0
        // for Paraply and 2 - 0 = 2 for Dagsavis. Paraply must therefore be missing from the pick
        // list. The third quantity is what this receipt brings in, 2 for Melk.
        order.lines = {{QStringLiteral("1001"), QStringLiteral("Melk"), Quantity::fromUnits(3),
                        Quantity::fromUnits(1), Quantity::fromUnits(2)},
                       {QStringLiteral("2001"), QStringLiteral("Paraply"), Quantity::fromUnits(1),
                        Quantity::fromUnits(1), Quantity()},
                       {QStringLiteral("3001"), QStringLiteral("Dagsavis"), Quantity::fromUnits(2),
                        Quantity(), Quantity()}};
        // Has to be set before open(), since the services take the callback over while the window
        // is being built.
        rig.waitingCustomerOrders = [order](const QMap<QString, Quantity>&) {
            return QList<WaitingCustomerOrder>{order};
        };
        TfrmVaremottak& window = rig.open();
        QVERIFY(window.btnCustomerOrders->isEnabled());
        rig.scan(QStringLiteral("1001"), 2);
        window.btnCustomerOrders->click();
        // The callback was asked with the quantities of the open receipt, here the 2 just scanned.
        QCOMPARE(rig.askedForWaiting.value(QStringLiteral("1001")).toPlainString(), QString("2"));
        // A heading slip and one pick list for the single order.
        QCOMPARE(rig.printed.size(), 2);
        QVERIFY(jobText(rig.printed.first()).contains(QLatin1String("              PLUKKLISTER")));
        const QString pickList = jobText(rig.printed.last());
        QVERIFY2(pickList.contains(QLatin1String("PLUKKLISTE, ORDRENR. 501, 01.03.2026")),
                 qPrintable(pickList));
        QVERIFY(pickList.contains(QLatin1String("Kunde  : Ola Kunde")));
        QVERIFY(pickList.contains(QLatin1String("    2,00 Melk")));
        QVERIFY(pickList.contains(QLatin1String("         Ant. i varemottak  :2,00")));
        QVERIFY(pickList.contains(QLatin1String("    2,00 Dagsavis")));
        QVERIFY(!pickList.contains(QLatin1String("Paraply")));
        // The product received now stands out.
        const auto& steps = rig.printed.last().steps();
        // Walks through the print steps and keeps track of whether double strike is on. Melk came
        // with this receipt and must be printed while it is on, Dagsavis did not and must be
        // printed while it is off.
        bool boldMelk = false;
        bool bold = false;
        for (const PrintJob::Step& step : steps) {
            if (step.kind == PrintJob::Kind::DoubleStrike)
                bold = step.on;
            if (step.kind == PrintJob::Kind::Line && step.text.contains(QLatin1String("Melk")))
                boldMelk = bold;
            if (step.kind == PrintJob::Kind::Line && step.text.contains(QLatin1String("Dagsavis")))
                QVERIFY(!bold);
        }
        QVERIFY(boldMelk);

        // The lines changed since they were printed: the approval offers them again.
        window.sBtnKassertVare->click();
        rig.prompter.expectQuestion(
            QStringLiteral(
                "Vil du skrive ut plukklister for kundeordre som venter på varer i dette mottaket?"),
            false);
        // The approval is declined as well, so the test ends with nothing booked.
        rig.prompter.expectQuestion(
            QStringLiteral(
                "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner kassering av varer (kan ikke "
                "omgjøres)?"),
            false);
        window.btnAccept->click();
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void withoutWaitingOrdersTheFirstSlipSaysSo()
    {
        GoodsReceiptRig rig;
        // An empty list differs from a callback that is not set: there is an API, but no order is
        // waiting. The window then prints a single slip that says so.
        rig.waitingCustomerOrders = [](const QMap<QString, Quantity>&) {
            return QList<WaitingCustomerOrder>();
        };
        TfrmVaremottak& window = rig.open();
        rig.scan(QStringLiteral("1001"), 1);
        window.btnCustomerOrders->click();
        QCOMPARE(rig.printed.size(), 1);
        QVERIFY(jobText(rig.printed.first()).contains(QLatin1String("INGEN KUNDEORDRE I DETTE MOTTAKET")));
    }

    // Pick lists that did not reach the printer are offered again by the approval; once printed, they are
    // not.
    void pickListsThePrinterDidNotTakeAreOfferedAgain()
    {
        GoodsReceiptRig rig;
        rig.waitingCustomerOrders = [](const QMap<QString, Quantity>&) {
            return QList<WaitingCustomerOrder>();
        };
        TfrmVaremottak& window = rig.open();
        rig.scan(QStringLiteral("1001"), 1);
        window.sBtnKassertVare->click();
        // The rig's printer callback now returns false and keeps no slip, so the window learns
        // that the pick lists did not get out.
        rig.printerTakes = false;
        window.btnCustomerOrders->click();
        const QString pickListsAgain = QStringLiteral(
            "Vil du skrive ut plukklister for kundeordre som venter på varer i dette mottaket?");
        const QString approve = QStringLiteral("Jeg bekrefter at jeg har kontrollert avvik, og godkjenner "
                                               "kassering av varer (kan ikke omgjøres)?");
        // The offer comes before the approval question. Both are declined, which leaves the
        // receipt open for the second round.
        rig.prompter.expectQuestion(pickListsAgain, false);
        rig.prompter.expectQuestion(approve, false);
        window.btnAccept->click();
        rig.printerTakes = true;
        window.btnCustomerOrders->click();
        // One slip in all: the first try added none, the second was taken.
        QCOMPARE(rig.printed.size(), 1);
        // Just the approval question is scripted this time; a new offer of the pick lists would
        // come unexpected.
        rig.prompter.expectQuestion(approve, false);
        window.btnAccept->click();
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // The receipt keeps the words "Ny ordre" as its reference in the shop. The text the back
    // office is to see is asked for during the approval.
    void aReceiptAgainstANewOrderAsksItsReferenceWhenBooked()
    {
        GoodsReceiptRig rig;
        rig.ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableProductDeliveryAgainstNewOrder"),
                            QStringLiteral("1"));
        TfrmVaremottak& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        rig.prompter.expectQuestion(QStringLiteral("Vil du føre varemottaket mot en ny ordre?"), true);
        whenModal<TfrmOrdreSokFraLumora>([](TfrmOrdreSokFraLumora* search) { search->btnNewOrder->click(); });
        window.btnReference->click();
        QCOMPARE(rig.tables().Reference(), QString("Ny ordre"));
        // There is no packing slip behind a new order, so the second quantity stays 0.
        QCOMPARE(rig.lineText(), QString("1001 Melk 2/0"));
        // Both handlers wait for the same click on btnAccept: first the deviations are accepted,
        // then the reference is typed and confirmed with Return.
        whenModal<TfrmVaremottakAvvik>([](TfrmVaremottakAvvik* dialog) { dialog->OKBtn->click(); });
        whenModal<TfrmVelgTekst>([](TfrmVelgTekst* text) {
            text->edTekst->setText(QStringLiteral("Faktura 88"));
            QTest::keyClick(text->edTekst, Qt::Key_Return);
        });
        rig.prompter.expectQuestion(
            QStringLiteral(
                "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner varemottak (kan ikke omgjøres)?"),
            true);
        rig.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over varemottak?"), false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        const db::Rows header = rig.backOffice.bookedHeader();
        QCOMPARE(header.value(0, "VM_REFERANSE").toString(), QString("Faktura 88"));
        QVERIFY(header.isNull(0, "VM_OR_ID"));
        // The typed text went to the back office alone; the shop's own receipt still has "Ny
        // ordre".
        QCOMPARE(rig.shop.connection()
                     .query("SELECT VM_REFERANSE FROM VAREMOTTAK")
                     .first("VM_REFERANSE")
                     .toString(),
                 QString("Ny ordre"));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // With EnableProductDelivery at 2 the reference is a typed text, and the receipt is finished
    // in the shop without a booking.
    void aManualReferenceIsApprovedWithoutTheBackOffice()
    {
        GoodsReceiptRig rig;
        rig.ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableProductDelivery"),
                            QStringLiteral("2"));
        TfrmVaremottak& window = rig.open();
        QCOMPARE(window.btnReference->text(), QString("Referanse"));
        rig.scan(QStringLiteral("1001"), 2);
        whenModal<TfrmVelgTekst>([](TfrmVelgTekst* text) {
            text->edTekst->setText(QStringLiteral("Pakke 1"));
            QTest::keyClick(text->edTekst, Qt::Key_Return);
        });
        window.btnReference->click();
        QCOMPARE(window.lblReferanse->text(), QString("Pakke 1"));
        QCOMPARE(window.btnAccept->text(), QString("Godkjenn"));
        rig.prompter.expectQuestion(
            QStringLiteral(
                "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner varemottak (kan ikke omgjøres)?"),
            true);
        rig.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over varemottak?"), true);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        // Nothing reached the back office, and the status is 1 where a booked receipt gets 2.
        QCOMPARE(rig.backOffice.bookings(), 0);
        QCOMPARE(rig.shop.connection().query("SELECT VM_STATUS FROM VAREMOTTAK").first("VM_STATUS").toInt(),
                 1);
        // The overview is the one slip; no deviations or back orders are printed for such a
        // receipt.
        QCOMPARE(rig.printed.size(), 1);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void theProductFileGoesToTheHandheld()
    {
        GoodsReceiptRig rig;
        rig.ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), QStringLiteral("1"));
        rig.ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Convert9DigitsToEan13"),
                            QStringLiteral("1"));
        TfrmVaremottak& window = rig.open();
        rig.link.OnLogIpAddr(0x0501A8C0);
        QTRY_VERIFY_WITH_TIMEOUT(window.btnSendToTerminal->isEnabled(), HangGuardMs);
        rig.prompter.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"), true);
        window.btnSendToTerminal->click();
        QCOMPARE(window.pnlMessage->text(), QString("Vareregisteret er kopiert til terminalen..."));
        QFile sent(rig.onDevice(QStringLiteral("vare.txt")));
        QVERIFY(sent.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = sent.readAll().split('\n');
        // The number is padded to 15 characters and the price has a decimal point and two places,
        // so 21.5 is written as 21.50. Splitting at the line feed leaves the carriage return at
        // the end.
        QCOMPARE(lines.at(0), QByteArray("1001           Melk                               21.50\r"));
        // Kaffe goes out under the EAN-13 form of 123456789, the same number the handheld sends
        // back when its lines are read.
        QCOMPARE(lines.at(1), QByteArray("1012345678904  Kaffe                              59.90\r"));
        // The alias has a line of its own with the name and price of Melk, so Melk is listed
        // twice.
        QCOMPARE(lines.at(2), QByteArray("7038010000010  Melk                               21.50\r"));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void aHandheldThatConnectsGetsTheProductFileWhenItIsDue()
    {
        GoodsReceiptRig rig;
        rig.ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("Enabled"), QStringLiteral("1"));
        rig.ini.WriteString(QStringLiteral("CEDevice"), QStringLiteral("AutoUpdateProducts"),
                            QStringLiteral("0"));
        rig.open();
        // Scripted before the handheld connects, because here the connection itself brings the
        // question, without a click.
        rig.prompter.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"), true);
        rig.link.OnLogIpAddr(0x0501A8C0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(rig.onDevice(QStringLiteral("vare.txt"))), HangGuardMs);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void aReceiptAgainstAnOrderBooksTheOrderNumberAndPrintsItsDeviations()
    {
        GoodsReceiptRig rig;
        // 4 and 3 are the order's two quantities for Melk; the 3 is the one on the packing slip,
        // which the receipt is compared with.
        rig.backOffice.addOrder(7002, 8, 1, {{QStringLiteral("1001"), QStringLiteral("Melk"), 4, 3}});
        TfrmVaremottak& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        whenModal<TfrmOrdreSokFraLumora>([](TfrmOrdreSokFraLumora* search) { search->OKBtn->click(); });
        window.btnReference->click();
        QCOMPARE(rig.lineText(), QString("1001 Melk 2/3"));
        whenModal<TfrmVaremottakAvvik>([](TfrmVaremottakAvvik* dialog) {
            QCOMPARE(dialog->dbgOrdrelinje->rowCount(), 1);
            // Column 4 shows received less packing slip: 2 - 3 = -1. The 4 of the order plays no
            // part in it.
            QCOMPARE(dialog->dbgOrdrelinje->item(0, 4)->text(), QString("-1,00"));
            dialog->OKBtn->click();
        });
        rig.prompter.expectQuestion(
            QStringLiteral(
                "Jeg bekrefter at jeg har kontrollert avvik, og godkjenner varemottak (kan ikke omgjøres)?"),
            true);
        rig.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over varemottak?"), false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        const db::Rows header = rig.backOffice.bookedHeader();
        // A reference that is an order number is booked as the order's id, and the reference text
        // stays empty.
        QCOMPARE(header.value(0, "VM_OR_ID").toInt(), 7002);
        QCOMPARE(header.value(0, "VM_REFERANSE").toString(), QString());
        // Just the deviations are printed: the overview was declined, and no customer order was
        // waiting for a back order slip.
        QCOMPARE(rig.printed.size(), 1);
        const QString deviations = jobText(rig.printed.first());
        QVERIFY2(deviations.contains(QLatin1String("1001               2,00     3,00    -1,00 ")),
                 qPrintable(deviations));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbTfrmVaremottak)
#include "tst_db_tfrmvaremottak.moc"
