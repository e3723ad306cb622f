/*
 * Drives the stock adjustment window for transfers, consumptions and discrepancies, from scanned
 * lines to saved, approved and booked documents. A typical test builds a StockAdjustmentRig for
 * one kind, opens the window, scans, queues the expected questions with their answers on the
 * prompter, clicks or closes, and then compares the window, the shop's rows and the back office's
 * bookings. Expectations have to be queued before the click that raises them, and
 * prompter.problems() is read afterwards to see whether the dialogue matched. The rig outlives its
 * windows, so a second open() on the same rig shows what was really stored.
 */
#include "frame/db/NumberSeries.h"
#include "frame/db/ScriptRunner.h"
#include "frame/db/ScriptSource.h"
#include "frame/log/Logger.h"
#include "frame/ui/OppgiTekst.h"
#include "stock/receipt/BookingOnce.h"
#include "stock/receipt/TfrmVaremottakLukk.h"
#include "StockAdjustmentRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QBrush>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using Document = StockAdjustmentKind::Document;

// Joins the printed lines so that a failed slip check shows the whole slip in its message.
QString slipText(const PrintJob& job)
{
    return job.lines().join(QLatin1Char('\n'));
}

// The handler for the dialog is registered before close(), because the modal dialog comes up
// inside that call and something must press its button. Callers then wait for rig.window to become
// null before they read what was stored.
void saveAndClose(TfrmStockAdjustment& window)
{
    whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnSave->click(); });
    window.close();
}

// Takes the question from the kind's own definition, so the tests follow its wording instead of
// repeating it. Discrepancy leaves the switch and is answered by the last return; an enum value
// added without a case would get the discrepancy's question too.
QString approveQuestion(Document document)
{
    switch (document) {
    case Document::Transfer:
        return StockAdjustmentKind::Transfer().approveQuestion;
    case Document::Consumption:
        return StockAdjustmentKind::Consumption().approveQuestion;
    case Document::Discrepancy:
        break;
    }
    return StockAdjustmentKind::Discrepancy().approveQuestion;
}

} // namespace

// QTest's columns hold their values by meta type, so the enum must be declared for addColumn and
// QFETCH. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(StockAdjustmentKind::Document)

// The internal transfer, internal consumption and stock discrepancy through their windows on the shop
// database, booked into the back office's database standing in on the engine under test.
class TestDbStockAdjustment : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Product 5000 scanned with quantity 4 brings 5001 at 2 per unit (4 x 2 = 8) and 5002 at 3 per
    // unit (4 x 3 = 12). In the cycle row 6001 leads to 6002 and back to 6001: each gets one line
    // with 4, and the repeat is reported instead of added.
    void componentsFollowTheirProductAndComeBackAfterASave_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("warning");
        QTest::newRow("transfer, 2 and 3 units, 4 times") << Document::Transfer << "5000"
                                                          << "5000 4; 5001 8; 5002 12"
                                                          << "";
        QTest::newRow("consumption, 2 and 3 units, 4 times") << Document::Consumption << "5000"
                                                             << "5000 4; 5001 8; 5002 12"
                                                             << "";
        QTest::newRow("consumption, a cycle") << Document::Consumption << "6001"
                                              << "6001 4; 6002 4"
                                              << "Delvaren 6001 inngår i seg selv og er ikke lagt til";
    }
    void componentsFollowTheirProductAndComeBackAfterASave()
    {
        QFETCH(Document, document);
        QFETCH(QString, product);
        QFETCH(QString, lines);
        QFETCH(QString, warning);
        StockAdjustmentRig rig(document);
        TfrmStockAdjustment& window = rig.open();
        // An empty warning means that no message is expected.
        if (!warning.isEmpty())
            rig.prompter.expectMessage(warning);
        rig.scan(product, 4);
        QCOMPARE(rig.lineText(), lines);
        saveAndClose(window);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QCOMPARE(rig.storedLines(), lines);
        // Status 2 is "saved, not approved" for the two kinds in this table.
        QCOMPARE(rig.storedStatuses(), QString("2"));
        // Reopening loads the stored component lines as they are. Expanding 5000 once more on load
        // would change the text, for instance by a second 5001 line or a quantity above 8.
        rig.open();
        QCOMPARE(rig.lineText(), lines);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // The total is 1.5 + 2 = 3.50 units on two lines; the discrepancy's slip gives the number of
    // lines without a sum. The approved status depends on the kind: 1 for a transfer or
    // consumption, but 2 for a discrepancy, the number that means merely saved for the other two.
    void approvalBooksOnceAndPrintsTheSlip_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("printQuestion");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("status");
        QTest::newRow("transfer") << Document::Transfer
                                  << "Vil du skrive ut en oversikt over internflyttingen?"
                                  << "I N T E R N F L Y T T I N G"
                                  << "Totalt: 3,50 enheter. 2 varelinjer" << 2 << "1";
        QTest::newRow("consumption") << Document::Consumption
                                     << "Vil du skrive ut en oversikt over Internforbruket?"
                                     << "I N T E R N F O R B R U K"
                                     << "Totalt: 3,50 enheter. 2 varelinjer" << 1 << "1";
        QTest::newRow("discrepancy") << Document::Discrepancy
                                     << "Vil du skrive ut en oversikt over beholdningskorrigeringen?"
                                     << "BEHOLDNINGSAVVIK"
                                     << "Totalt: 2 varelinjer" << 1 << "2";
    }
    void approvalBooksOnceAndPrintsTheSlip()
    {
        QFETCH(Document, document);
        QFETCH(QString, printQuestion);
        QFETCH(QString, heading);
        QFETCH(QString, total);
        QFETCH(int, copies);
        QFETCH(QString, status);
        StockAdjustmentRig rig(document);
        TfrmStockAdjustment& window = rig.open();
        rig.scan(QStringLiteral("1001"), 1.5);
        rig.scan(QStringLiteral("1002"), 2);
        // The button is null for a kind that has no department to choose. Where it exists it is
        // clicked before approving, since a transfer without a department is turned down.
        if (window.btnAvdeling)
            window.btnAvdeling->click();
        // Approval is asked about first and printing after it; both are answered with yes here.
        rig.prompter.expectQuestion(approveQuestion(document), true);
        rig.prompter.expectQuestion(printQuestion, true);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(rig.storedStatuses(), status);
        // The two scanned lines count as two bookings for a transfer or consumption, but as one
        // for a discrepancy, whose two lines are checked separately below.
        QCOMPARE(rig.bookings(), document == Document::Discrepancy ? 1 : 2);
        QCOMPARE(rig.printed.size(), copies);
        // QStringList::contains compares whole lines, so the padding in the expected texts counts:
        // the quantity fills 8 characters with a decimal comma, and the product number stands on a
        // line of its own.
        const QStringList slip = rig.printed.first().lines();
        QVERIFY2(slip.contains(heading), qPrintable(slipText(rig.printed.first())));
        QVERIFY2(slip.contains(total), qPrintable(slipText(rig.printed.first())));
        QVERIFY(slip.contains(QStringLiteral("    1,50 Melk                ")));
        QVERIFY(slip.contains(QStringLiteral("         1001")));
        if (document == Document::Transfer) {
            QVERIFY(slip.contains(QStringLiteral("Overført til 1 Lagerveien 1")));
            // Header and line columns come back in the same rows, one row for each line: row 0 is
            // read for the header values, row 1 for the second product scanned.
            const db::Rows booked = rig.backOffice.bookedTransfers();
            QCOMPARE(booked.value(0, "IF_AVDNR").toString(), QString("12"));
            QCOMPARE(booked.value(0, "IF_KASSENR").toString(), QString("3"));
            QCOMPARE(booked.value(0, "IF_AN_ID").toString(), QString("7"));
            QCOMPARE(booked.value(0, "IF_IK_KU_ID").toInt(), 900001);
            QCOMPARE(booked.value(1, "IFL_VA_ID").toString(), QString("1002"));
            QCOMPARE(booked.value(1, "IFL_ANTALL").toDouble(), 2.0);
        }
        if (document == Document::Discrepancy) {
            // The counted and the theoretical stock are booked side by side, not as a difference:
            // 1.5 counted against 0 expected by the system.
            const db::Rows lines = rig.backOffice.bookedDiscrepancyLines();
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.value(0, "BHAL_FAKTISK_BEHOLDNING").toDouble(), 1.5);
            QCOMPARE(lines.value(0, "BHAL_TEORETISK_BEHOLDNING").toDouble(), 0.0);
            QCOMPARE(rig.shop.connection()
                         .query("SELECT BHA_AN_ID FROM BEHOLDNINGSAVVIK")
                         .first("BHA_AN_ID")
                         .toString()
                         .trimmed(),
                     QString("7"));
        }
        // Approved documents are not loaded again.
        rig.open();
        QCOMPARE(rig.tables().LineCount(), 0);
    }

    // Booked, its approved status not stored: the document is approved again without a second booking.
    void aStatusThatCannotBeStoredIsStoredAgainWithoutBookingAgain_data()
    {
        QTest::addColumn<Document>("document");
        QTest::newRow("transfer") << Document::Transfer;
        QTest::newRow("consumption") << Document::Consumption;
        QTest::newRow("discrepancy") << Document::Discrepancy;
    }
    // Approves the same document twice on one rig, first with the approved status refused and then
    // with it accepted. The booking count has to be 1 after both rounds.
    void aStatusThatCannotBeStoredIsStoredAgainWithoutBookingAgain()
    {
        QFETCH(Document, document);
        StockAdjustmentRig rig(document);
        int lines = 0;
        {
            TfrmStockAdjustment& window = rig.open();
            rig.scan(QStringLiteral("1001"), 2);
            if (window.btnAvdeling)
                window.btnAvdeling->click();
            // Kept for comparison with the reopened document, which must come back with as many
            // lines.
            lines = rig.tables().LineCount();
            // From here only the storing of the approved status fails. The booking still goes
            // through, which produces the half-finished state this test is about.
            rig.refuseApprovedStatus();
            rig.prompter.expectQuestion(approveQuestion(document), true);
            rig.prompter.expectMessageStartingWith(
                QStringLiteral("Dokumentet er registrert i Lumora, men status kunne ikke lagres: "));
            // A discrepancy stays open after the message and does not get to the print question,
            // so the test closes it by hand. The other kinds still ask about printing and then
            // close by themselves.
            if (document == Document::Discrepancy) {
                window.btnAccept->click();
                QVERIFY(rig.window);
                // Booked: closing does not offer to drop it.
                window.close();
            } else {
                rig.prompter.expectQuestion(rig.kind().printQuestion, false);
                window.btnAccept->click();
            }
            QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        }
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        // The failure is written to the log as well as shown to the clerk.
        QVERIFY(!rig.logged.isEmpty());
        QCOMPARE(rig.bookings(), 1);
        // The shop still has the document as merely saved although the back office has booked it;
        // this is why the next open() finds it again.
        QCOMPARE(rig.storedStatuses(), QString::number(rig.kind().savedStatus));
        // Without this the second approval would run into the same refusal.
        rig.acceptApprovedStatus();
        TfrmStockAdjustment& window = rig.open();
        QCOMPARE(rig.tables().LineCount(), lines);
        rig.prompter.expectQuestion(approveQuestion(document), true);
        rig.prompter.expectQuestion(rig.kind().printQuestion, false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        // Still 1: the second approval stored the status and sent nothing.
        QCOMPARE(rig.bookings(), 1);
        QCOMPARE(rig.storedStatuses(), QString::number(rig.kind().approvedStatus));
    }

    void aRefusedBookingKeepsTheDocumentToBeApprovedAgain_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("status");
        QTest::newRow("consumption") << Document::Consumption
                                     << "Internforbruket kunne ikke registreres i Lumora: "
                                     << "1";
        QTest::newRow("discrepancy")
            << Document::Discrepancy
            << "Klarte ikke oppdatere ordre og lage beholdningsavvik. Prøv igjen senere. Feil: "
            << "2";
    }
    // A refusal by the back office must leave the window open with its lines, so that the clerk
    // can approve again from the same window. The status column holds the approved status expected
    // at the end, 1 for the consumption and 2 for the discrepancy.
    void aRefusedBookingKeepsTheDocumentToBeApprovedAgain()
    {
        QFETCH(Document, document);
        QFETCH(QString, failure);
        QFETCH(QString, status);
        StockAdjustmentRig rig(document);
        TfrmStockAdjustment& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        rig.backOffice.refuseBookings(QStringLiteral("Lumora er stengt"));
        rig.prompter.expectQuestion(approveQuestion(document), true);
        rig.prompter.expectMessageStartingWith(failure);
        window.btnAccept->click();
        QVERIFY(rig.window);
        // Nobody saved the document by hand, so a stored row with the saved status shows that
        // approving saves first and books afterwards.
        QCOMPARE(rig.storedStatuses(), QString::number(rig.kind().savedStatus));
        QCOMPARE(rig.bookings(), 0);
        // Lifts the refusal, so that the next click can book.
        rig.backOffice.refuseBookings(QString());
        rig.prompter.expectQuestion(approveQuestion(document), true);
        rig.prompter.expectQuestion(rig.kind().printQuestion, false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(rig.bookings(), 1);
        QCOMPARE(rig.storedStatuses(), status);
    }

    // Each document is booked once. Its confirmation lost (the till killed after the back office booked it):
    // the document is saved to be approved, its booking listed as waiting, and "Godkjenn" asks before it
    // sends it again; "Nei" books nothing. Refused by the procedure: nothing was booked, and approving again
    // books it once.
    void aDocumentIsBookedOnce_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<bool>("killed");
        // Only the first entry names std::pair. It fixes the element type as a pair of const char*
        // and Document, to which the braces after it convert, and the char pointer is what the %s
        // in addRow needs.
        for (const auto& [name, document] : {std::pair{"transfer", Document::Transfer},
                                             {"consumption", Document::Consumption},
                                             {"discrepancy", Document::Discrepancy}}) {
            QTest::addRow("%s killed after booking", name) << document << true;
            QTest::addRow("%s procedure error", name) << document << false;
        }
    }
    // The clerk sees the same failure message in both variants. The difference lies in the back
    // office, with 1 booking after a lost confirmation and 0 after a refusal, and the second
    // approval has to end with exactly 1 in either case.
    void aDocumentIsBookedOnce()
    {
        QFETCH(Document, document);
        QFETCH(bool, killed);
        StockAdjustmentRig rig(document);
        db::Connection& shop = rig.shop.connection();
        const StockAdjustmentKind& kind = rig.kind();
        // The discrepancy has a message of its own, while the other two begin theirs with the
        // kind's bookedWord. Only the beginning is compared, as the cause of the failure follows
        // it.
        const QString failed =
            document == Document::Discrepancy
                ? QStringLiteral(
                      "Klarte ikke oppdatere ordre og lage beholdningsavvik. Prøv igjen senere. Feil: ")
                : kind.bookedWord + QStringLiteral(" kunne ikke registreres i Lumora: ");
        {
            TfrmStockAdjustment& window = rig.open();
            rig.scan(QStringLiteral("1001"), 2);
            if (window.btnAvdeling)
                window.btnAvdeling->click();
            // The confirmation is lost on the shop's connection, after the back office has its
            // booking. The refusal acts in the back office itself, before anything is booked.
            if (killed)
                BookingOnce::loseConfirmations(shop);
            else
                rig.backOffice.refuseBookings(QStringLiteral("Lumora er stengt"));
            rig.prompter.expectQuestion(approveQuestion(document), true);
            rig.prompter.expectMessageStartingWith(failed);
            window.btnAccept->click();
            QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
            // Destroying the window directly skips the close dialog and its offer to save. The
            // saved status checked below must therefore come from the approval itself.
            delete rig.window.data();
        }
        // Back to normal before the second round, so that its outcome depends on what the shop
        // remembers and not on a new failure.
        if (killed)
            BookingOnce::keepConfirmations(shop);
        else
            rig.backOffice.refuseBookings(QString());
        QCOMPARE(rig.bookings(), killed ? 1 : 0);
        QCOMPARE(rig.storedStatuses(), QString::number(kind.savedStatus));
        // Column names differ from kind to kind, so headerColumn builds the right one and the
        // alias ID lets the result be read alike. The id is needed because the waiting operation
        // refers to its document by it.
        const qint64 id = shop.query(QStringLiteral("SELECT %1 AS ID FROM %2")
                                         .arg(kind.headerColumn(QStringLiteral("ID")), kind.shopTable))
                              .first("ID")
                              .toLongLong();
        // Asks one second past the rig's present time, so that an operation recorded at this very
        // moment lies before the limit.
        const QList<OutgoingOperations::Record> waiting =
            OutgoingOperations(shop).Waiting(rig.clock.now().addSecs(1));
        // A refused booking is listed as waiting just like an unanswered one, and each document
        // has a single entry.
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first().Operation, QStringLiteral("Lumora.UDL/") + kind.procedure);
        QCOMPARE(waiting.first().Reference, QString::number(id));

        TfrmStockAdjustment& window = rig.open();
        QVERIFY(rig.tables().LineCount() > 0);
        rig.prompter.expectQuestion(approveQuestion(document), true);
        // Only the unanswered booking brings the second question, as sending it again could book
        // twice. "Nei" leaves the window open and the status as saved. After a refusal nothing was
        // booked, so approval goes straight on to booking and printing.
        if (killed) {
            rig.prompter.expectQuestion(
                QStringLiteral("Dokumentet er kanskje allerede registrert. Vil du sende likevel?"), false);
            window.btnAccept->click();
            QVERIFY(rig.window);
            QCOMPARE(rig.storedStatuses(), QString::number(kind.savedStatus));
        } else {
            rig.prompter.expectQuestion(kind.printQuestion, false);
            window.btnAccept->click();
            QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
            QCOMPARE(rig.storedStatuses(), QString::number(kind.approvedStatus));
        }
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(rig.bookings(), 1);
        // Declining to send again settles nothing, so the shop's record stays unanswered. The
        // successful second attempt after a refusal turns it into confirmed.
        const QString local = BookingOnce::localState(shop, kind.procedure, id);
        QCOMPARE(local, killed ? QString("unanswered") : QString("confirmed"));
        // Reached only when the checks above have held, since a failing QCOMPARE returns from the
        // test at once.
        BookingOnce::log(QStringLiteral("Lumora.UDL/") + kind.procedure,
                         killed ? QStringLiteral("killed-after-booking") : QStringLiteral("procedure-error"),
                         rig.bookings(), local);
    }

    // A document left with the former mark of a booking under way (status 3) is open again after the shop
    // database's defaults script ran, its booking waiting: "Godkjenn" asks before it sends it again.
    void aDocumentMarkedAsBeingBookedIsAskedAboutAfterTheUpgrade_data()
    {
        QTest::addColumn<Document>("document");
        QTest::newRow("transfer") << Document::Transfer;
        QTest::newRow("consumption") << Document::Consumption;
        QTest::newRow("discrepancy") << Document::Discrepancy;
    }
    void aDocumentMarkedAsBeingBookedIsAskedAboutAfterTheUpgrade()
    {
        QFETCH(Document, document);
        StockAdjustmentRig rig(document);
        db::Connection& shop = rig.shop.connection();
        const StockAdjustmentKind& kind = rig.kind();
        {
            TfrmStockAdjustment& window = rig.open();
            rig.scan(QStringLiteral("1001"), 2);
            if (window.btnAvdeling)
                window.btnAvdeling->click();
            // The document is saved but never approved, so the back office has no booking for it.
            // The question asked further down rests on the shop's records alone, and the booking
            // count ends at 0.
            saveAndClose(window);
            QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        }
        // Puts the old mark in by SQL. The document just saved is the one in the table, so no
        // WHERE is needed.
        shop.exec(QStringLiteral("UPDATE %1 SET %2 = 3").arg(kind.shopTable, kind.headerColumn("STATUS")));
        {
            TLogger logger;
            db::ResourceScriptSource scripts;
            db::NumberSeries series(shop);
            // The runner asks this callback for new ids by series name while the script executes.
            // The series is captured by reference and so has to live until the run is over, which
            // its declaration earlier in the same block ensures.
            db::ScriptRunner(shop, scripts, logger, [&series](const QString& name) {
                return series.GetID(name);
            }).ExecuteScriptResource(QStringLiteral("check_db"));
        }
        // The script has turned status 3 back into the kind's saved status, which is what lets
        // open() load the document again.
        QCOMPARE(rig.storedStatuses(), QString::number(kind.savedStatus));
        // The limit is a year ahead, not a second as in the test above: the script writes this
        // entry, and the runner is not given the rig's clock.
        const QList<OutgoingOperations::Record> waiting =
            OutgoingOperations(shop).Waiting(rig.clock.now().addYears(1));
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first().Operation, QStringLiteral("Lumora.UDL/") + kind.procedure);

        TfrmStockAdjustment& window = rig.open();
        QVERIFY(rig.tables().LineCount() > 0);
        rig.prompter.expectQuestion(approveQuestion(document), true);
        // The second answer is "Nei", so the window stays open, nothing is sent and the document
        // remains saved.
        rig.prompter.expectQuestion(
            QStringLiteral("Dokumentet er kanskje allerede registrert. Vil du sende likevel?"), false);
        window.btnAccept->click();
        QVERIFY(rig.window);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(rig.bookings(), 0);
        QCOMPARE(rig.storedStatuses(), QString::number(kind.savedStatus));
    }

    // An apostrophe ends a text literal in SQL, so a remark pasted into a statement would break it
    // or arrive changed. The text is compared at each stop: the window's label, the shop's row and
    // the back office's row.
    void aRemarkWithAnApostropheIsSavedAndBookedUnchanged()
    {
        StockAdjustmentRig rig(Document::Transfer);
        TfrmStockAdjustment& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        window.btnAvdeling->click();
        // Registered before btnMerknad is clicked, because the text dialog is modal and holds that
        // click until OKBtn is pressed.
        whenModal<TfrmOppgiTekst>([](TfrmOppgiTekst* dialog) {
            dialog->meText->setPlainText(QStringLiteral("Til Ola's lager"));
            dialog->OKBtn->click();
        });
        window.btnMerknad->click();
        QCOMPARE(window.lblMerknad->text(), QString("Til Ola's lager"));
        rig.prompter.expectQuestion(approveQuestion(Document::Transfer), true);
        rig.prompter.expectQuestion(rig.kind().printQuestion, false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(
            rig.shop.connection().query("SELECT IF_INFO FROM INTERNFLYTTING").first("IF_INFO").toString(),
            QString("Til Ola's lager"));
        QCOMPARE(rig.backOffice.bookedTransfers().value(0, "IF_INFO").toString(), QString("Til Ola's lager"));
    }

    // With the setting at 0 the questions stay the same and the document gets its approved status
    // 1, but the back office receives nothing.
    void withoutBookingAConsumptionIsOnlyApprovedInTheShop()
    {
        StockAdjustmentRig rig(Document::Consumption);
        // Written before open(), so the setting is in force whenever the window reads it.
        rig.ini.WriteString(QStringLiteral("General"), QStringLiteral("InternalConsumeUpdateLumoraTransfer"),
                            QStringLiteral("0"));
        TfrmStockAdjustment& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        rig.prompter.expectQuestion(approveQuestion(Document::Consumption), true);
        rig.prompter.expectQuestion(rig.kind().printQuestion, false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(rig.storedStatuses(), QString("1"));
        QCOMPARE(rig.bookings(), 0);
        rig.open();
        QCOMPARE(rig.tables().LineCount(), 0);
    }

    // Unlike a refused booking, a missing back office closes the window after the message, and no
    // print question is expected. The document keeps status 2 with its line, so it can be approved
    // later.
    void withoutTheBackOfficesDatabaseTheDocumentStaysSaved()
    {
        StockAdjustmentRig rig(Document::Consumption);
        rig.withBackOffice = false;
        TfrmStockAdjustment& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        rig.prompter.expectQuestion(approveQuestion(Document::Consumption), true);
        rig.prompter.expectMessage(
            QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"));
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
        QCOMPARE(rig.storedStatuses(), QString("2"));
        QCOMPARE(rig.storedLines(), QString("1001 2"));
    }

    // The department button is left alone on purpose. Only the message is queued, as the check
    // comes before the approve question, and the window stays open for the clerk to choose.
    void aTransferNeedsItsDepartment()
    {
        StockAdjustmentRig rig(Document::Transfer);
        TfrmStockAdjustment& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        rig.prompter.expectMessage(
            QStringLiteral("Du må velge hvilken avdeling varene skal sendes til. Trykk på "
                           "knappen Avdeling for å velge"));
        window.btnAccept->click();
        QVERIFY(rig.window);
        QCOMPARE(rig.bookings(), 0);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // Answers for one product are summed on a single line: 0 and then 3 gives 3. A count of 0
    // still makes a line, because an empty shelf is a result too. With 2 and then -1 the line
    // stays at 2; the negative answer is ignored, not subtracted.
    void theCountedStockOfAProductIsAddedUp_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("lines");
        QTest::newRow("0 counts") << QStringList{"0"} << "1001 0";
        QTest::newRow("then 3 more") << QStringList{"0", "3"} << "1001 3";
        QTest::newRow("a negative answer adds nothing") << QStringList{"2", "-1"} << "1001 2";
    }
    void theCountedStockOfAProductIsAddedUp()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, lines);
        StockAdjustmentRig rig(Document::Discrepancy);
        rig.open();
        for (const QString& answer : answers)
            rig.scanAnswering(QStringLiteral("1001"), answer);
        QCOMPARE(rig.lineText(), lines);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void theCloseDialogSpeaksOfTheDocument_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("dropQuestion");
        QTest::addColumn<QString>("deleteQuestion");
        const QString drop = QStringLiteral("Du vil miste endringene som er lagt inn. Avbryte likevel?");
        QTest::newRow("transfer")
            << Document::Transfer << "Lukk internflytting" << drop
            << "Du vil miste dataene som er lagt inn (internflyttingen slettes). Avbryte likevel?";
        QTest::newRow("consumption")
            << Document::Consumption << "Lukk internforbruk" << drop
            << "Du vil miste dataene som er lagt inn (internforbruket slettes). Avbryte likevel?";
        // The discrepancy shows the caption "Lukk varemottak", and its empty drop question tells
        // the test to expect no question before unsaved lines are dropped.
        QTest::newRow("discrepancy, dropped without a question")
            << Document::Discrepancy << "Lukk varemottak"
            << ""
            << "Du vil miste dataene som er lagt inn (beholdningsavviket slettes). Avbryte likevel?";
    }
    // Takes one document through three windows: the first saves product 1001, the second adds 1002
    // and closes without saving, and the third deletes the document. This covers both ways of
    // losing data, each with its own question.
    void theCloseDialogSpeaksOfTheDocument()
    {
        QFETCH(Document, document);
        QFETCH(QString, caption);
        QFETCH(QString, dropQuestion);
        QFETCH(QString, deleteQuestion);
        StockAdjustmentRig rig(document);
        TfrmStockAdjustment& window = rig.open();
        rig.scan(QStringLiteral("1001"), 2);
        saveAndClose(window);
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        TfrmStockAdjustment& again = rig.open();
        rig.scan(QStringLiteral("1002"), 1);
        if (!dropQuestion.isEmpty())
            rig.prompter.expectQuestion(dropQuestion, true);
        // Filled by the handler while close() has the dialog open, and compared after the window
        // is gone. It is captured by reference, so it must outlive that call.
        QString shownCaption;
        whenModal<TfrmVaremottakLukk>([&shownCaption](TfrmVaremottakLukk* dialog) {
            shownCaption = dialog->windowTitle();
            dialog->btnCloseDoNotSave->click();
        });
        again.close();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QCOMPARE(shownCaption, caption);
        // Only the line added since the last save is lost; the one saved by the first window is
        // still there.
        QCOMPARE(rig.storedLines(), QString("1001 2"));
        TfrmStockAdjustment& third = rig.open();
        rig.prompter.expectQuestion(deleteQuestion, true);
        whenModal<TfrmVaremottakLukk>([](TfrmVaremottakLukk* dialog) { dialog->btnCloseAndDelete->click(); });
        third.close();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        // No status and no lines means that header and lines were both deleted.
        QCOMPARE(rig.storedStatuses(), QString());
        QCOMPARE(rig.storedLines(), QString());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // The device holds 1001 x 2, 5000 x 1, 1001 x 1 and 99 x 4. A transfer keeps each reading as a
    // line and adds the components 5001 (1 x 2) and 5002 (1 x 3). A discrepancy adds up the
    // readings of 1001 to 2 + 1 = 3 and leaves components out.
    void theHandheldsLinesAreReadWholeBeforeTheDeviceForgetsThem_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QString>("lines");
        QTest::newRow("transfer: lines of their own with components")
            << Document::Transfer << "1001 2; 5000 1; 5001 2; 5002 3; 1001 1; 99 4";
        QTest::newRow("discrepancy: counted stock added up")
            << Document::Discrepancy << "1001 3; 5000 1; 99 4";
    }
    void theHandheldsLinesAreReadWholeBeforeTheDeviceForgetsThem()
    {
        QFETCH(Document, document);
        QFETCH(QString, lines);
        StockAdjustmentRig rig(document);
        TfrmStockAdjustment& window = rig.open();
        rig.putOnDevice("1001,2\r\n5000,1\r\n1001,1\r\n99,4\r\n");
        // An empty file under the kind's data set name is placed in the program folder beforehand,
        // to check that reading the device removes it.
        const QString leftover =
            QDir(rig.programFolder()).filePath(window.Document().Kind().dataSetFileName());
        QFile edited(leftover);
        QVERIFY(edited.open(QIODevice::WriteOnly));
        edited.close();
        rig.prompter.expectMessage(QStringLiteral(
            "Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller \"Slett linje\" for å "
            "korrigere. Må gjøres før du kan registrere flere varer."));
        window.btnReadTerminal->click();
        // An unknown product is stored with a blank product number, so the table's "99 4" shows as
        // " 4". The number that was scanned survives in the line's name, checked next.
        QCOMPARE(rig.lineText(), lines.replace(QStringLiteral("99 4"), QStringLiteral(" 4")));
        QCOMPARE(rig.tables().NameAt(rig.tables().LineCount() - 1),
                 QString("Ukjent vare. (Skannet varenr.: 99)"));
        // The device's file may go only because its lines are now in the document, the unknown one
        // included.
        QVERIFY(!QFile::exists(rig.deviceDataFile()));
        QVERIFY(!QFile::exists(leftover));
        // Approval is blocked as long as a line has an unknown product.
        QVERIFY(!window.btnAccept->isEnabled());
        // The line to fix comes first, red, and the clerk is kept on it.
        const QAbstractItemModel* grid = window.dbgOrdrelinje->model();
        // The column is looked up by field name, since its name depends on the kind. The rows used
        // below are the grid's, where the unknown product is row 0 although it is the last line in
        // the tables.
        const int number =
            rig.tables().lines.fieldIndex(window.Document().Kind().lineColumn(QStringLiteral("VA_ID")));
        QCOMPARE(grid->index(0, number).data().toString().trimmed(), QString());
        QCOMPARE(grid->index(0, number).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
        // A known product has no background value at all, so the view paints it as usual.
        QVERIFY(!grid->index(1, number).data(Qt::BackgroundRole).isValid());
        QCOMPARE(window.dbgOrdrelinje->currentIndex().row(), 0);
        // Tries to move on to row 1; the current row has to be 0 again right after, which keeps
        // the clerk on the line to fix.
        window.dbgOrdrelinje->setCurrentIndex(grid->index(1, number));
        QCOMPARE(window.dbgOrdrelinje->currentIndex().row(), 0);
        QVERIFY(window.btnEditLine->isEnabled());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    // The quantity "to" is not a number, so the reading fails. No line is added and the file stays
    // on the device, where nothing is lost and it can be read again.
    void aFileThatCannotBeReadStaysOnTheDevice()
    {
        StockAdjustmentRig rig(Document::Consumption);
        TfrmStockAdjustment& window = rig.open();
        rig.putOnDevice("1001,to\r\n");
        rig.prompter.expectMessageStartingWith(QString());
        window.btnReadTerminal->click();
        QCOMPARE(rig.tables().LineCount(), 0);
        QVERIFY(QFile::exists(rig.deviceDataFile()));
    }

    // The first scan is typed straight into the field because it takes quantity 1 without asking.
    // The second brings up the quantity question, answered with 3. A transfer keeps both as
    // separate lines, "1001 1; 1001 3", where a discrepancy would add them up.
    void theNextTransferredProductAsksForItsQuantity()
    {
        StockAdjustmentRig rig(Document::Transfer);
        TfrmStockAdjustment& window = rig.open();
        window.edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(window.edVa_Id, Qt::Key_Return);
        rig.scanAnswering(QStringLiteral("1001"), QStringLiteral("3"));
        QCOMPARE(rig.lineText(), QString("1001 1; 1001 3"));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }
};

// The Q_OBJECT class is declared in this source file, so its moc output is included here, after
// the class is complete.
LUMORA_TEST_MAIN(TestDbStockAdjustment)
#include "tst_db_stockadjustment.moc"
