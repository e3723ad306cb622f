/*
 * Drives the complaint window from scan to approval and compares what it leaves in the shop
 * database, the back office and the printed slips. Each test builds a rig of its own, so no
 * complaint carries over. Replies to the reason dialog and the expected prompts have to be lined
 * up before the scan or click that brings them up. Together the tests fix the order of an
 * approval: question, check of the lines, storing in the shop, booking in the back office,
 * printing, closing.
 */
#include "ComplaintRig.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QLabel>
#include <QTest>

namespace {

// Joined with line breaks so that a test can look for a section, its heading and its first line in
// one piece.
QString slipText(const PrintJob& job)
{
    return job.lines().join(QLatin1Char('\n'));
}

// The expected wording of the prompts, shared by the tests; a changed text in the window has to be
// changed here as well.
const QString approvalQuestion =
    QStringLiteral("Vil du godkjenne og registrere Reklamasjonen (kan ikke omgjøres) ?");
const QString printQuestion = QStringLiteral("Vil du skrive ut en oversikt over Reklamasjonen?");

} // namespace

// The complaint through its window on the shop database, booked in the back office's database standing in on
// the engine under test.
class TestDbTfrmReklamasjon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anApprovedComplaintIsStoredBookedAndPrinted_data()
    {
        QTest::addColumn<int>("enableComplaints");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("slips");
        // The type is the number stored with the line: 0 for thrown away, 1 for discounted, 2 for
        // repaired. A repair is run with EnableComplaints at 2 and yields two slips, the others
        // one.
        QTest::newRow("thrown away") << 1 << "rbKastes" << 0 << "VARER SOM SKAL KASTES:" << 1;
        QTest::newRow("kept for sale") << 1 << "rbRabatteres" << 1 << "VARER SOM SKAL RABATTERES:" << 1;
        QTest::newRow("repaired") << 2 << "rbRepareres" << 2 << "VARER SOM SKAL REPARERES:" << 2;
    }
    void anApprovedComplaintIsStoredBookedAndPrinted()
    {
        QFETCH(int, enableComplaints);
        QFETCH(QString, mode);
        QFETCH(int, type);
        QFETCH(QString, section);
        QFETCH(int, slips);
        ComplaintRig rig;
        rig.ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableComplaints"),
                            QString::number(enableComplaints));
        TfrmReklamasjon& window = rig.open();
        // The dialog opens inside scan(), so its answer must be waiting before that call.
        rig.answerReason(mode, QStringLiteral("4711"));
        rig.scan(QStringLiteral("1001"));
        QCOMPARE(window.Current().Tables().LineCount(), 1);
        // Both prompts appear during the click on approve, first the approval, then the printout.
        rig.prompter.expectQuestion(approvalQuestion, true);
        rig.prompter.expectQuestion(printQuestion, true);
        window.btnAccept->click();
        // The window may be deleted a little after the click, so the event loop runs until the
        // pointer is null. From here on the reference window must not be used.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QCOMPARE(rig.status(), 2);
        const db::Rows stored =
            rig.shop.connection().query("SELECT REKL_ID, REKL_REK_ID, REKL_GR_ID, REKL_VA_ID, REKL_BESTNR, "
                                        "REKL_TYPE FROM REKLAMASJONLINJE");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.value(0, "REKL_TYPE").toInt(), type);
        QCOMPARE(stored.value(0, "REKL_GR_ID").toLongLong(), rig.firstReason());
        QCOMPARE(stored.value(0, "REKL_BESTNR").toString(), QString("4711"));
        const db::Rows header = rig.backOffice.bookedComplaints();
        QCOMPARE(header.size(), 1);
        // The back office keeps the complaint under the shop's own number, and its line under the
        // shop's line number, so the two databases can be matched.
        QCOMPARE(header.value(0, "REK_ID").toLongLong(), stored.value(0, "REKL_REK_ID").toLongLong());
        QCOMPARE(header.value(0, "REK_AVDNR").toString(), QString("12"));
        // Trimmed so that blanks filling up the column do not matter.
        QCOMPARE(header.value(0, "REK_AN_ID").toString().trimmed(), QString("7"));
        const db::Rows booked = rig.backOffice.bookedComplaintLines();
        QCOMPARE(booked.size(), 1);
        QCOMPARE(booked.value(0, "REKL_ID").toLongLong(), stored.value(0, "REKL_ID").toLongLong());
        QCOMPARE(booked.value(0, "REKL_TYPE").toInt(), type);
        QCOMPARE(rig.printed.size(), slips);
        const QString slip = slipText(rig.printed.first());
        // The quantity ends under "Antall", the name is filled up with blanks, and the product
        // number stands on the next line below the name. The scan counts as 1,00; the 3 which the
        // rig answers for a quantity plays no part.
        QVERIFY2(slip.contains(section + QStringLiteral("\n  Antall Beskrivelse\n") +
                               QString(41, QLatin1Char('-')) +
                               QStringLiteral("\n    1,00 Melk                \n         1001")),
                 qPrintable(slip));
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void goodsOfUnknownNumberWaitForTheirNumberBeforeApproval()
    {
        ComplaintRig rig;
        TfrmReklamasjon& window = rig.open();
        rig.answerReason(QStringLiteral("rbKastes"), QStringLiteral("1"));
        rig.scan(QStringLiteral("100044"));
        QCOMPARE(window.Current().Tables().LineCount(), 1);
        // The line is taken in, but its product number stays empty, and that blocks the approval
        // while leaving the line open to editing.
        QCOMPARE(window.Current().Tables().Va_IdAt(0), QString());
        QVERIFY(!window.btnAccept->isEnabled());
        QVERIFY(window.btnEditLine->isEnabled());
        rig.prompter.expectMessage(
            QStringLiteral("Du har varelinjer som mangler varenummer. Du kan bruke "
                           "\"Endre linje\" eller \"Slett linje\" for å fikse disse."));
        // No reason is lined up for this scan: it is turned away with the message before the
        // dialog would open, and the line count stays at 1.
        rig.scan(QStringLiteral("1001"));
        QCOMPARE(window.Current().Tables().LineCount(), 1);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void aLineWithoutReasonStopsTheApproval()
    {
        ComplaintRig rig;
        TfrmReklamasjon& window = rig.open();
        // Written straight into the table, past the reason dialog, which does not confirm without
        // a reason. REKL_GR_ID is left unset on purpose.
        db::MemTable& lines = window.Current().Tables().memReklamasjonLinje;
        lines.append();
        lines.setValue("REKL_VA_ID", QStringLiteral("1001"));
        lines.setValue("REKL_VA_NAVN", QStringLiteral("Melk"));
        lines.setValue("REKL_ANTALL", QVariant::fromValue(Quantity::fromUnits(1)));
        lines.setValue("REKL_TYPE", 0);
        // The row is complete with post(); changed() then tells the window about a line it did not
        // add itself.
        lines.post();
        window.Current().changed();
        // The check for reasons follows the approval question, so a yes has to be ready although
        // the approval then stops.
        rig.prompter.expectQuestion(approvalQuestion, true);
        rig.prompter.expectMessage(QStringLiteral(
            "Du må først oppgi årsak på alle linjene (linjer med blank årsakskode). Merk linjen og "
            "trykke på knappen \"Detaljer\"."));
        window.btnAccept->click();
        QVERIFY(rig.window);
        // The check runs before storing: the window stays open and the shop has no complaint row.
        QCOMPARE(rig.shop.connection().query("SELECT COUNT(*) AS N FROM REKLAMASJON").first("N").toInt(), 0);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void aFailedBookingIsBookedByTheNextApprovalUnderTheSameNumber()
    {
        ComplaintRig rig;
        TfrmReklamasjon& window = rig.open();
        rig.answerReason(QStringLiteral("rbKastes"), QStringLiteral("1"));
        rig.scan(QStringLiteral("1001"));
        // From here the back office refuses bookings with this text until it is cleared below.
        rig.backOffice.refuseComplaints(QStringLiteral("Lumora er stengt"));
        rig.prompter.expectQuestion(approvalQuestion, true);
        rig.prompter.expectMessageStartingWith(QString());
        window.btnAccept->click();
        QVERIFY(rig.window);
        // The shop stores first and books afterwards, so a refused booking leaves the complaint at
        // status 1 with its number given. No printout is offered in this case.
        QCOMPARE(rig.status(), 1);
        const qint64 number = window.Current().Rek_Id();
        QVERIFY(number > 0);
        QCOMPARE(rig.backOffice.bookedComplaints().size(), 0);
        rig.backOffice.refuseComplaints(QString());
        rig.prompter.expectQuestion(approvalQuestion, true);
        rig.prompter.expectQuestion(printQuestion, false);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        const db::Rows stored = rig.shop.connection().query("SELECT REK_ID, REK_STATUS FROM REKLAMASJON");
        // The second approval must reuse the stored row. A second row here would mean a new number
        // and the chance of booking the same goods twice.
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.value(0, "REK_ID").toLongLong(), number);
        QCOMPARE(stored.value(0, "REK_STATUS").toInt(), 2);
        QCOMPARE(rig.backOffice.bookedComplaints().size(), 1);
        QCOMPARE(rig.backOffice.bookedComplaints().value(0, "REK_ID").toLongLong(), number);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void aBookedComplaintApprovedAgainBooksNothing()
    {
        ComplaintRig rig;
        TfrmReklamasjon& window = rig.open();
        rig.answerReason(QStringLiteral("rbKastes"), QStringLiteral("1"));
        rig.scan(QStringLiteral("1001"));
        // Makes printing fail after the booking has gone through, which leaves a booked complaint
        // in an open window.
        rig.printerOff = true;
        rig.prompter.expectQuestion(approvalQuestion, true);
        rig.prompter.expectQuestion(printQuestion, true);
        rig.prompter.expectMessage(QStringLiteral("Skriveren svarer ikke"));
        window.btnAccept->click();
        QVERIFY(rig.window);
        // Already 2, as a failing printer does not undo the booking.
        QCOMPARE(rig.status(), 2);
        rig.printerOff = false;
        // The second approval asks both questions again, but now has just the printing left to do.
        rig.prompter.expectQuestion(approvalQuestion, true);
        rig.prompter.expectQuestion(printQuestion, true);
        window.btnAccept->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.window, HangGuardMs);
        QCOMPARE(rig.backOffice.bookedComplaints().size(), 1);
        QCOMPARE(rig.shop.connection().query("SELECT COUNT(*) AS N FROM REKLAMASJON").first("N").toInt(), 1);
        // One slip, as the failed attempt was never kept.
        QCOMPARE(rig.printed.size(), 1);
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbTfrmReklamasjon)
#include "tst_db_tfrmreklamasjon.moc"
