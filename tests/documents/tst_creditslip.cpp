/*
 * Checks the slip of an issued credit note by its text, its number of print jobs and the file it
 * leaves behind. A sample note goes through the whole printing path, with and without a till copy,
 * and once through rendering alone to see how a digital signature changes the text. The fixture
 * collects the played jobs, and a scripted prompter shows whether the user was asked something
 * unexpected.
 */
#include "documents/CreditSlip.h"
#include "documents/IssuedCreditNotes.h"
#include "documents/SaleFixture.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QTest>

namespace {

// The default id of -1 gives a slip with a line to sign by hand, while a note with id 12 is
// printed as digitally signed.
IssuedCreditNote slipNote(qint64 signatureId = -1)
{
    IssuedCreditNote note;
    note.TG_ID = note.Formatted = "0001239000458";
    note.EmployeeName = "Kari";
    note.OrId = 4567;
    // 25050 with two decimals is 250,50, the value the slip text must show.
    note.Belop = Money::fromDecimal(25050, 2);
    note.IssuedAt = QDateTime(QDate(2026, 3, 5), QTime(14, 30, 15));
    note.ValidUntil = QDate(2027, 3, 5);
    note.SignatureId = signatureId;
    return note;
}

} // namespace

// The credit note's slip after the sale's commit: the note, the till's copy, the print file.
class TestCreditSlip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noteAndTillCopy_data()
    {
        QTest::addColumn<bool>("tillCopy");
        QTest::addColumn<int>("played");
        QTest::newRow("with till copy") << true << 2;
        QTest::newRow("note only") << false << 1;
    }
    void noteAndTillCopy()
    {
        QFETCH(bool, tillCopy);
        SaleFixture sale;
        ReceiptDocuments documents = sale.documents();
        const QString file = sale.folder.path() + "/Creditslip/4567.txt";
        // The path function refers to the local file string, so that string has to outlive the
        // slip.
        CreditSlip slip(documents, {tillCopy, {}, [&](qint64) { return file; }});
        ScriptedPrompter prompter;
        slip.PrintIssued({slipNote()}, prompter, {});
        QCOMPARE(prompter.problems(), QString());
        QTEST(int(sale.played.size()), "played");
        const QStringList lines = sale.played.first().lines();
        QVERIFY(lines.contains("Tilgodelapp nr. 0001239000458 på kvittering nr 4567"));
        QVERIFY(lines.contains("GYLDIG TIL OG MED 05.03.2027"));
        QVERIFY(lines.contains("Verdi på denne tilgodelapp: 250,50"));
        QVERIFY(lines.contains("       SELGERENS SIGNATUR     "));
        QVERIFY(!lines.contains("****         KASSEKOPI           ****"));
        QVERIFY(QFile::exists(file));
        // The till copy is played after the note, so it is the last of the two jobs.
        if (tillCopy)
            QVERIFY(sale.played.last().lines().contains("* DENNE KOPIEN SKAL DU LEGGE I KASSEN *"));
    }

    void signedNoteShowsTheSignature()
    {
        SaleFixture sale;
        ReceiptDocuments documents = sale.documents();
        // The job is read straight from Render, so this case needs neither a path function nor a
        // prompter.
        const PrintJob job = CreditSlip(documents, {false, "signature.jpg", {}}).Render(slipNote(12), false);
        QVERIFY(job.lines().contains("       ** Signert digitalt **          "));
        QVERIFY(!job.lines().contains("       SELGERENS SIGNATUR     "));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCreditSlip)
#include "tst_creditslip.moc"
