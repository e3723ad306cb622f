/*
 * Follows the receipt files from the database to the server. CreateXMLFile puts the forms whose
 * TF_SENT is null into a numbered file in the out folder and stamps them; SendXMLFiles uploads
 * what waits there and moves it to the sent folder. The tests insert forms directly, run one or
 * both steps, and inspect the rows, the folders, the log and what the server received. Tables,
 * number series, TaxFree folder and log are reset before each test, but settings written to ini_
 * stay for the tests after it.
 */
#include "frame/config/IniDocument.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "FtpsServerPeer.h"
#include "returns/taxfree/TaxFreeReceiptFiles.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// A file that cannot be opened reads as empty, so a check that it contains something fails instead
// of crashing.
QByteArray contents(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The operator's receipt files: written from the unexported forms, stamped with them, and uploaded to a
// real implicit-TLS FTP server.
class TestDbTaxFreeReceiptFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> database_;
    ManualClock clock_{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    // The merchant number returns in the file names, padded to five digits: 489 becomes 00489. The
    // password is there so that tests can search the log and error messages for it.
    IniDocument ini_ = IniDocument::fromBytes("[TaxFree]\r\nMerchantId=489\r\nPassword=hemmelig-passord\r\n");
    QStringList log_;
    QList<int> pauses_;

    db::Connection& connection() { return database_->connection(); }
    // Builds a new writer at each call, so what one call leaves for the next lies in the database,
    // the folders and the settings. Pauses are recorded instead of waited for, which keeps the
    // uploads fast.
    TaxFreeReceiptFiles files()
    {
        return TaxFreeReceiptFiles({connection(), ini_, clock_,
                                    [this](const QString& line) { log_.append(line); },
                                    [this](int ms) { pauses_.append(ms); }});
    }
    // Leaves TF_SENT unset, so the form counts as unexported. The referral code ends in the id
    // padded to five digits: id 1 gives NI004890000001, which the tests look for in the files.
    // VAT, fee and net are plain ones that do not add up to the gross; no test here checks them.
    void addForm(int id, const char* gross, const char* refund)
    {
        connection().exec(
            "INSERT INTO TAXFREE (TF_ID, TF_TIME, TF_REFERRALCODE, TF_DATACODE, TF_DATEOFSALE, "
            "TF_CURRENCY, TF_TOTALGROSSAMOUNT, TF_TOTALREFUNDAMOUNT, TF_IDENTIFIER1, TF_IDENTIFIER2) "
            "VALUES (?, ?, ?, '24001000004065', ?, 'NOK', ?, ?, 'MANUAL', 'Y1')",
            {id, clock_.now(), QStringLiteral("NI0048900%1").arg(id, 5, 10, QLatin1Char('0')), clock_.now(),
             gross, refund});
        connection().exec(
            "INSERT INTO TAXFREEITEM (TFI_ID, TFI_TF_ID, TFI_TAXRATE, TFI_VATAMOUNT, TFI_ADMINFEE, "
            "TFI_NETAMOUNT, TFI_GROSSAMOUNT, TFI_REFUNDAMOUNT) VALUES (?, ?, 25, 1, 1, 1, ?, ?)",
            {id, id, gross, refund});
    }
    qint64 unexported()
    {
        return connection()
            .query("SELECT COUNT(*) FROM TAXFREE WHERE TF_SENT IS NULL")
            .value(0, 0)
            .toLongLong();
    }
    // When trusted is false, the server's CA file is not named in the settings, so its certificate
    // cannot be verified through them.
    void useServer(const FtpsServerPeer& server, bool trusted)
    {
        ini_.WriteString(QStringLiteral("TaxFree"), QStringLiteral("Host"), server.host());
        ini_.WriteString(QStringLiteral("TaxFree"), QStringLiteral("User"), QStringLiteral("anonymous"));
        ini_.WriteString(QStringLiteral("TaxFree"), QStringLiteral("CACertFile"),
                         trusted ? server.caFile() : QString());
    }
    // Lists everything in the out folder sorted by name, so a leftover .tmp file would show up in
    // a comparison too.
    QStringList waiting() { return QDir(files().OutFolder()).entryList(QDir::Files, QDir::Name); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The files are written below the program folder, so pointing it at the test database's
        // folder keeps them with the test data.
        ProgramFolder::setPath(database_->folder());
    }
    void cleanupTestCase()
    {
        database_.reset();
        ProgramFolder::setPath({});
    }
    void init()
    {
        connection().exec("DELETE FROM TAXFREEITEM");
        connection().exec("DELETE FROM TAXFREE");
        // The first file a test writes therefore gets number 12, the second 13.
        db::NumberSeries(connection()).SetNumberSeries(QStringLiteral("TaxFreeSequenceNo"), 12);
        // Removes both waiting and sent files, which would otherwise be counted or uploaded by the
        // next test.
        QDir(ProgramFolder::filePath(QStringLiteral("TaxFree"))).removeRecursively();
        log_.clear();
    }

    void theUnexportedFormsGoIntoOneWellFormedFileAndAreStamped()
    {
        addForm(1, "1234.5", "120");
        addForm(2, "1000", "120");
        const QString file = files().CreateXMLFile();
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("REC_N_00489_00000012.xml"));
        QProcess xmllint;
        // Only parses the file and reports through its exit code, so the program xmllint has to be
        // installed where the tests run.
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        QVERIFY(xmllint.waitForFinished(HangGuardMs));
        QCOMPARE(xmllint.exitCode(), 0);
        const QByteArray xml = contents(file);
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        QVERIFY(xml.contains("<GenerationTime>2024-03-05T14:07:09</GenerationTime>"));
        QVERIFY(xml.contains("<SequenceNumber>12</SequenceNumber>"));
        QVERIFY(xml.contains("<Body xmlns=\"EuroRefundv1.2\">"));
        // The namespace stands on Body alone; a second xmlns would mean that it was repeated on an
        // element inside or around it.
        QCOMPARE(xml.count("xmlns"), 1);
        QCOMPARE(xml.count("<ReceiptDataEntry>"), 2);
        // The form was added with 1234.5; the file writes two decimals.
        QVERIFY(xml.contains("<TotalGrossAmount>1234.50</TotalGrossAmount>"));
        QVERIFY(xml.contains("<TaxRate>25.00</TaxRate>"));
        QVERIFY(xml.contains("<InvoiceNr>Invalid</InvoiceNr>"));
        QVERIFY(xml.contains("<DateOfSale>2024-03-05</DateOfSale>"));
        QCOMPARE(unexported(), 0);
        // COUNT(DISTINCT) skips nulls, so this holds only together with the check above: both
        // forms are stamped, and with the same time.
        QCOMPARE(connection().query("SELECT COUNT(DISTINCT TF_SENT) FROM TAXFREE").value(0, 0).toLongLong(),
                 1);
        // Exported forms are never written again: the next file holds the header alone.
        const QByteArray next = contents(files().CreateXMLFile());
        QVERIFY(next.contains("<SequenceNumber>13</SequenceNumber>"));
        QVERIFY(!next.contains("<Body"));
    }

    void aFormAddedAfterTheFileWasWrittenWaitsForTheNextFile()
    {
        addForm(1, "100", "12");
        // One writer makes both files, which shows that it looks up the unexported forms anew at
        // each call.
        TaxFreeReceiptFiles writer = files();
        writer.CreateXMLFile();
        addForm(2, "200", "24");
        QCOMPARE(unexported(), 1);
        QVERIFY(contents(writer.CreateXMLFile()).contains("NI004890000002"));
    }

    void aFileLeftByACrashTakesItsNameOnlyWhenItsFormsWereStamped()
    {
        addForm(1, "100", "12");
        QDir().mkpath(files().OutFolder());
        // The crash came after the commit: the forms are stamped and the file is kept.
        const QString stamped =
            QDir(files().OutFolder()).filePath(QStringLiteral("REC_N_00489_00000010.xml.tmp"));
        {
            QFile file(stamped);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The referral code is the one thing that ties this leftover file to form 1.
            file.write(
                "<?xml version=\"1.0\"?><TFSReceiptFile><Body><ReceiptDataEntry><ReferalCode>NI004890000001"
                "</ReferalCode></ReceiptDataEntry></Body></TFSReceiptFile>");
        }
        // Needs no WHERE because form 1 is the only row so far; it has to run before form 2 is
        // added.
        connection().exec("UPDATE TAXFREE SET TF_SENT = ?", {clock_.now()});
        // The crash came before the commit: the form is still unexported and goes into the new file.
        addForm(2, "200", "24");
        const QString unstamped =
            QDir(files().OutFolder()).filePath(QStringLiteral("REC_N_00489_00000011.xml.tmp"));
        {
            QFile file(unstamped);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "<?xml version=\"1.0\"?><TFSReceiptFile><Body><ReceiptDataEntry><ReferalCode>NI004890000002"
                "</ReferalCode></ReceiptDataEntry></Body></TFSReceiptFile>");
        }
        files().CreateXMLFile();
        // File 10 lost its .tmp ending and will be sent. File 11 is gone, since sending it as well
        // would report form 2 twice.
        QCOMPARE(waiting(), (QStringList{"REC_N_00489_00000010.xml", "REC_N_00489_00000012.xml"}));
        QVERIFY(contents(QDir(files().OutFolder()).filePath("REC_N_00489_00000012.xml"))
                    .contains("NI004890000002"));
    }

    void theUploadMovesEachFileToSentAndNamesNoPassword()
    {
        FtpsServerPeer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        useServer(server, true);
        ini_.WriteString(QStringLiteral("TaxFree"), QStringLiteral("TargetFolder"), QStringLiteral("IN"));
        files().CreateXMLFile(); // no forms: the header alone still goes up
        addForm(1, "100", "12");
        files().CreateXMLFile();
        // A file of that name already sent is replaced.
        QDir().mkpath(files().SentFolder());
        QFile old(QDir(files().SentFolder()).filePath(QStringLiteral("REC_N_00489_00000012.xml")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        // Closed so that the old content is really on disk when the upload replaces it.
        old.close();

        files().SendXMLFiles();

        QVERIFY(waiting().isEmpty());
        QCOMPARE(server.uploadedNames(),
                 (QStringList{"REC_N_00489_00000012.xml", "REC_N_00489_00000013.xml"}));
        // Compares the kept copy with the bytes the server got, which also proves that the text
        // "old" was overwritten.
        QCOMPARE(contents(QDir(files().SentFolder()).filePath(QStringLiteral("REC_N_00489_00000012.xml"))),
                 server.uploaded(QStringLiteral("REC_N_00489_00000012.xml")));
        QVERIFY(server.uploaded(QStringLiteral("REC_N_00489_00000013.xml")).contains("NI004890000001"));
        QCOMPARE(log_.first(), QStringLiteral("Det er 2 Taxfree filer som skal sendes fra %1/")
                                   .arg(QDir::toNativeSeparators(files().OutFolder())));
        QVERIFY(log_.last().startsWith(QStringLiteral("Sendt ")));
        // Searches for the first part of the password only, so a shortened password in the log
        // would be found as well.
        QVERIFY(!log_.join('\n').contains(QStringLiteral("hemmelig")));
        // Two files give four pauses of one second. init does not clear pauses_, so a test that
        // uploads before this one would change the count.
        QCOMPARE(pauses_.count(1000), 4);
    }

    void anUntrustedServerIsRefusedAndTheFileGoesUpAtTheNextSettlement()
    {
        FtpsServerPeer server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        useServer(server, false);
        addForm(1, "100", "12");
        files().CreateXMLFile();
        try {
            files().SendXMLFiles();
            QFAIL("an unverified server was given the file");
        } catch (const Exception& e) {
            // The refusal must come from the certificate check; another connection error would not
            // prove that the server was rejected.
            QVERIFY2(e.message().contains(QStringLiteral("certificate")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QStringLiteral("hemmelig")));
        }
        // A failed upload leaves the file where it was, ready for the next attempt.
        QCOMPARE(waiting(), QStringList{"REC_N_00489_00000012.xml"});
        QVERIFY(server.uploadedNames().isEmpty());

        useServer(server, true);
        const QString next = files().CreateXMLFile();
        // Form 1 was stamped when its file was written, not when it was sent, so it is not
        // exported a second time. It reaches the server in file 12, which still waits.
        QVERIFY(!contents(next).contains("<Body"));
        files().SendXMLFiles();
        QVERIFY(waiting().isEmpty());
        QCOMPARE(server.uploadedNames(),
                 (QStringList{"REC_N_00489_00000012.xml", "REC_N_00489_00000013.xml"}));
    }

    void anEmptyOutFolderMakesNoConnection()
    {
        // Nothing is expected to answer at this port, so an attempt to connect would throw and
        // fail the test.
        ini_.WriteString(QStringLiteral("TaxFree"), QStringLiteral("Host"), QStringLiteral("127.0.0.1:1"));
        files().SendXMLFiles();
        QCOMPARE(log_.size(), 1);
        QVERIFY(log_.first().startsWith(QStringLiteral("Det er 0 Taxfree filer")));
    }
};

LUMORA_TEST_MAIN(TestDbTaxFreeReceiptFiles)
#include "tst_db_taxfreereceiptfiles.moc"
