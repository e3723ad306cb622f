/*
 * Tests the purchase order from scanning to approval through the real window, against a shop
 * database and a back office standing in. Each test makes its own PurchaseOrderRig, so no order
 * carries over from one test or data row to the next. Dialogs and questions are prepared before
 * the action that raises them, because that action blocks until they are answered. After a close
 * or an approval the test waits for the window to be deleted, then compares the stored lines, the
 * status, the back office's bookings and the printed slip, and finally checks that the prompter
 * has no problems.
 */
#include "frame/ui/VelgTekst.h"
#include "PurchaseOrderRig.h"
#include "stock/purchase/PurchaseOrderStore.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QPushButton>
#include <QTest>

namespace {

QString slipText(const PrintJob& job)
{
    return job.lines().join(QLatin1Char('\n'));
}

// Prepares the answer to the next text dialog, so call it before the step that opens the dialog.
// The text is captured by value because this function has returned by the time the dialog appears.
void typeText(const QString& text)
{
    whenModal<TfrmVelgTekst>([text](TfrmVelgTekst* dialog) {
        dialog->edTekst->setText(text);
        QTest::keyClick(dialog->edTekst, Qt::Key_Return);
    });
}

// The answer to the closing dialog is prepared first, since close() does not return until that
// dialog has been dealt with.
void saveAndClose(TfrmVarebestilling& window)
{
    whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnSave->click(); });
    window.close();
}

// Makes every update of an order to status 2 fail, as a lost connection would.
void refusePassedOnStatus(db::Connection& shop)
{
    // A PostgreSQL trigger can only run a function, so one is created that raises the error. The
    // WHEN condition lets other updates through, so the order can still be saved and given status
    // 1.
    if (shop.engine() == db::Engine::PostgreSQL) {
        shop.execBatch("CREATE FUNCTION refuse_status() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                       "'forbindelsen er brutt'; END $$ LANGUAGE plpgsql;\n"
                       "CREATE TRIGGER refuse_status BEFORE UPDATE ON VAREBESTILLING FOR EACH ROW WHEN "
                       "(NEW.VB_STATUS = 2) EXECUTE FUNCTION refuse_status();");
        return;
    }
    // SQLite raises the error in the trigger itself; ABORT undoes the update that fired it, so the
    // order keeps the status it had.
    shop.execBatch("CREATE TRIGGER refuse_status BEFORE UPDATE ON VAREBESTILLING WHEN NEW.VB_STATUS = 2 "
                   "BEGIN SELECT RAISE(ABORT, 'forbindelsen er brutt'); END;");
}

} // namespace

// The purchase order through its window on the shop database, passed on to the back office's database
// standing in on the engine under test.
class TestDbTfrmVarebestilling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void componentsFollowTheirProductAndComeBackAfterASave_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no components") << "1001" << 2 << "1001 2"
                                       << "";
        // The set's components are multiplied by its quantity: 4 × 2 = 8 of 5001 and 4 × 3 = 12 of
        // 5002.
        QTest::newRow("2 and 3 units, 4 times") << "5000" << 4 << "5000 4; 5001 8; 5002 12"
                                                << "";
        // 6001 brings 6002, whose own component is 6001 again. That second 6001 is left out with a
        // warning, so two lines remain.
        QTest::newRow("a cycle") << "6001" << 1 << "6001 1; 6002 1"
                                 << "Delvaren 6001 inngår i seg selv og er ikke lagt til";
    }
    void componentsFollowTheirProductAndComeBackAfterASave()
    {
        QFETCH(QString, product);
        QFETCH(int, quantity);
        QFETCH(QString, lines);
        QFETCH(QString, warning);
        PurchaseOrderRig rig;
        TfrmVarebestilling& window = rig.open();
        // Expected before the scan, because the warning comes up while the scan is being handled.
        if (!warning.isEmpty())
            rig.prompter.expectMessage(warning);
        rig.scan(product, quantity);
        QCOMPARE(rig.lineText(), lines);
        saveAndClose(window);
        // The window may be deleted a little after close() returns. Waiting for the pointer to
        // turn null makes sure the next open() creates a new window that reads the stored order.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QCOMPARE(rig.storedLines(), lines);
        // An order without a reference asks for one when it opens.
        typeText(QStringLiteral("Uke 9"));
        rig.open();
        // These lines come from the database, so components that were lost in the save, or added
        // once more on loading, would show here.
        QCOMPARE(rig.lineText(), lines);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void theNextProductAsksForItsQuantityAndIsALineOfItsOwn()
    {
        PurchaseOrderRig rig;
        TfrmVarebestilling& window = rig.open();
        rig.scan(QStringLiteral("1001"), 1);
        QCOMPARE(rig.window->Order().Tables().LineCount(), 1);
        // The quantity asked for is typed into a dialog that opens on Return below, so its answer
        // is prepared first.
        typeText(QStringLiteral("3"));
        // Entered by hand instead of with scan(), which would set a quantity beforehand and so
        // keep the question away.
        window.edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(window.edVa_Id, Qt::Key_Return);
        // The same product gives two lines, 1 and 3, and not one line of 4.
        QCOMPARE(rig.lineText(), QString("1001 1; 1001 3"));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void theReferenceTakesThirtyCharacters_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("message");
        QTest::newRow("30") << 30 << "";
        // One character above the limit; together with the row of 30 it pins the limit from both
        // sides.
        QTest::newRow("31") << 31 << "Maks lengde på referanse er 30 tegn. Du har nå 31 tegn.";
    }
    void theReferenceTakesThirtyCharacters()
    {
        QFETCH(int, length);
        QFETCH(QString, message);
        PurchaseOrderRig rig;
        TfrmVarebestilling& window = rig.open();
        rig.scan(QStringLiteral("1001"), 1);
        const QString typed(length, QLatin1Char('R'));
        if (!message.isEmpty())
            rig.prompter.expectMessage(message);
        typeText(typed);
        window.btnReference->click();
        // A text that is too long is refused as a whole: the reference stays empty and is not cut
        // to 30 characters.
        QCOMPARE(rig.tables().Reference(), message.isEmpty() ? typed : QString());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void approvalPassesTheStoredLinesToTheBackOfficesDatabaseAndPrints()
    {
        PurchaseOrderRig rig;
        TfrmVarebestilling& window = rig.open();
        rig.scan(QStringLiteral("5000"), 4);
        // Saving and reopening first means that three of the approved lines have been through the
        // database, while the fourth, 1001, is added to the reopened order.
        saveAndClose(window);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        // The reopened order has no reference and asks for one; the text is found again in the
        // back office's header below.
        typeText(QStringLiteral("Uke 10"));
        TfrmVarebestilling& reopened = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        // The two questions come in this order, the approval first and then the printout, and both
        // are answered yes.
        rig.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere varebestillingen (kan ikke omgjøres)?"), true);
        rig.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over varebestillingen?"),
                                    true);
        reopened.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        db::Connection& shop = rig.shop.connection();
        const db::Rows stored = shop.query("SELECT VB_ID, VB_STATUS, VB_REFERANSE FROM VAREBESTILLING");
        QCOMPARE(stored.size(), 1);
        // Status 2 marks an order that was passed on; an order approved without being passed on
        // ends at 1, as the next test shows.
        QCOMPARE(stored.value(0, "VB_STATUS").toInt(), 2);
        const db::Rows header = rig.backOffice.bookedPurchaseOrders();
        QCOMPARE(header.size(), 1);
        QCOMPARE(header.value(0, "VB_ID").toLongLong(), stored.value(0, "VB_ID").toLongLong());
        QCOMPARE(header.value(0, "VB_AVDNR").toString(), QString("12"));
        QCOMPARE(header.value(0, "KASSENR").toString(), QString("3"));
        // The booking carries "POS" as its employee, not "7", the employee the window was opened
        // for.
        QCOMPARE(header.value(0, "VB_AN_ID").toString().trimmed(), QString("POS"));
        QCOMPARE(header.value(0, "VB_REFERANSE").toString(), QString("Uke 10"));
        const db::Rows storedLines =
            shop.query("SELECT VBL_ID, VBL_VA_ID FROM VAREBESTILLINGLINJE ORDER BY VBL_ID");
        const db::Rows booked = rig.backOffice.bookedPurchaseOrderLines();
        QCOMPARE(booked.size(), 4);
        // Both sizes are checked before the loop because rows are compared by position; both
        // queries sort by VBL_ID, so equal positions mean the same line.
        QCOMPARE(storedLines.size(), 4);
        for (int row = 0; row < booked.size(); ++row) {
            QCOMPARE(booked.value(row, "VBL_ID").toLongLong(), storedLines.value(row, "VBL_ID").toLongLong());
            QCOMPARE(booked.value(row, "VBL_VA_ID").toString().trimmed(),
                     storedLines.value(row, "VBL_VA_ID").toString().trimmed());
        }
        QCOMPARE(rig.printed.size(), 1);
        const QString slip = slipText(rig.printed.first());
        QVERIFY2(slip.contains(QStringLiteral("V A R E   B E S T I L L I N G")), qPrintable(slip));
        QVERIFY2(slip.contains(QStringLiteral("Ordre nr.:  70001")), qPrintable(slip));
        // The total adds up the units of all lines, components included: 4 + 8 + 12 + 2 = 26.
        QVERIFY2(slip.contains(QStringLiteral("Totalt: 26,00 enheter. 4 varelinjer")), qPrintable(slip));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void withoutPassingOnApprovalKeepsTheOrderInTheShop()
    {
        PurchaseOrderRig rig;
        // Replaces the "1" that the rig's constructor wrote, before the window is opened.
        rig.ini.WriteString(QStringLiteral("General"), QStringLiteral("ProductOrderUpdateLumoraOrder"),
                            QStringLiteral("0"));
        TfrmVarebestilling& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        // This order has not been saved and reopened, so the reference is asked for during the
        // approval.
        typeText(QStringLiteral("Uke 11"));
        rig.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere varebestillingen (kan ikke omgjøres)?"), true);
        rig.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over varebestillingen?"),
                                    false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QCOMPARE(
            rig.shop.connection().query("SELECT VB_STATUS FROM VAREBESTILLING").first("VB_STATUS").toInt(),
            1);
        // The approval must leave no booking at all in the back office.
        QCOMPARE(rig.backOffice.bookedPurchaseOrders().size(), 0);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void aStatusThatCannotBeStoredAfterTheSendIsShownAndLogged()
    {
        PurchaseOrderRig rig;
        // Put in place before the window opens; the send then succeeds and just the update to
        // status 2 fails.
        refusePassedOnStatus(rig.shop.connection());
        TfrmVarebestilling& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        typeText(QStringLiteral("Uke 12"));
        rig.prompter.expectQuestion(
            QStringLiteral("Vil du godkjenne og registrere varebestillingen (kan ikke omgjøres)?"), true);
        // Compares the start of the message alone, because what follows is the database's error
        // text, which differs between the engines.
        rig.prompter.expectMessageStartingWith(
            QStringLiteral("Varebestillingen er sendt til Lumora, men status kunne ikke lagres: "));
        rig.prompter.expectQuestion(QStringLiteral("Vil du skrive ut en oversikt over varebestillingen?"),
                                    false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        // The order has reached the back office although the shop still shows status 1 below; the
        // message and the log line are what tell of the difference.
        QCOMPARE(rig.backOffice.bookedPurchaseOrders().size(), 1);
        QCOMPARE(
            rig.shop.connection().query("SELECT VB_STATUS FROM VAREBESTILLING").first("VB_STATUS").toInt(),
            1);
        QCOMPARE(rig.logged.size(), 1);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbTfrmVarebestilling)
#include "tst_db_tfrmvarebestilling.moc"
