/*
 * Runs the handheld import and the sending of the product file against a temporary folder, and
 * checks the count lines, the files, the status texts and the prompts they leave behind. Every
 * test starts from one registered line, quantity 1 of product 2002 in zone 2, and the expected
 * sums build on it. A test writes the device's data file, scripts the prompts it expects, and
 * calls the import through a helper that records the status texts. That helper can also run a hook
 * at a chosen status text, which is how one test disturbs the quantities in the middle of an
 * import.
 */
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/sidewindows/FolderHandheldConnection.h"
#include "stock/count/StockCountHandheldImport.h"
#include "stock/count/StockCountLines.h"
#include "support/FixtureFile.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The lines as the count holds them, one text per line, to see that a failed import changed none.
QStringList countLinesDump(db::Connection& connection)
{
    // The fields are product number, scanned number, quantity and zones, as in "2002||4.5|2,4",
    // where the empty second field means that no scanned number is kept on the line. The four
    // values go into one arg call, so a percent sign in one of them is not taken for a
    // placeholder.
    QStringList dump;
    for (const StockCountLines::Line& line : StockCountLines(connection, QStringLiteral("12")).Lines())
        dump.append(
            QStringLiteral("%1|%2|%3|%4")
                .arg(line.VL_VA_ID, line.VL_TERMINAL_VA_ID, line.VL_ANTALL.toPlainString(), line.VL_SONER));
    return dump;
}

} // namespace

// The count's import of the handheld's data file on the engine under test, against a folder playing the
// handheld: the scans merge into the lines with the import's zone in one batch, and an import that fails for
// any reason rolls back, keeps the device's file and tells why.
class TestDbStockCountHandheldImport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    // Both folders live as long as the test object, so files that one test leaves behind are still
    // there for the next. The database and the members that init assigns start afresh.
    QTemporaryDir handheld_;
    QTemporaryDir program_;
    IniDocument ini_;
    ManualClock clock_;
    ScriptedPrompter prompter_;
    std::unique_ptr<FolderHandheldConnections> connections_;
    QStringList status_;

    db::Connection& c() { return database_->connection(); }
    QString deviceFile(const QString& name) const
    {
        return handheld_.filePath(QStringLiteral("My Documents/") + name);
    }
    // Built anew on each call from the members as they are then, so a test that needs other
    // settings replaces ini_ before it calls this.
    StockCountHandheldImport exchange()
    {
        return StockCountHandheldImport(c(), ini_, *connections_, clock_, prompter_, program_.path(),
                                        QStringLiteral("12"));
    }
    // An empty result means that the import failed. The text is recorded before the hook runs, so
    // status_ holds it even when the hook changes data or throws; the number that comes with the
    // text is ignored.
    std::optional<StockCountHandheldImport::Result>
    import(const QString& zone, const std::function<void(const QString&)>& onStatus = {})
    {
        return exchange().Import(zone, [&](const QString& text, int) {
            status_.append(text);
            if (onStatus)
                onStatus(text);
        });
    }
    // A failure here returns from this helper and not from the test, which is marked as failed but
    // goes on with its remaining checks.
    void verifyPrompts() { QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems())); }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        // The second name is longer than the name column of a count line, so the tests can see
        // where it is cut. The aliases give AB1 two further numbers and 2002 one.
        c().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES "
            "('2002', 'Melk', 21.50, 15), ('AB1', 'Kaffe fra et svært langt navn som ikke får plass', 59.90, "
            "15)");
        c().exec("INSERT INTO VAREALIAS (VR_VA_ID, VR_ID, VR_NAVN) VALUES ('AB1', '7038010000010', 'EAN13'), "
                 "('AB1', 'K-55', 'LEVNR'), ('2002', 'M1', 'ANNET')");
        QVERIFY(QDir().mkpath(handheld_.filePath(QStringLiteral("My Documents"))));
        connections_ = std::make_unique<FolderHandheldConnections>(handheld_.path());
        ini_ = IniDocument::fromBytes("[CEDevice]\r\nEnabled=1\r\n");
        // A new prompter for every test and data row, so that expectations from an earlier one
        // cannot answer here.
        prompter_ = ScriptedPrompter();
        status_.clear();
        StockCountLines(c(), QStringLiteral("12"))
            .Register(QStringLiteral("2002"), QStringLiteral("Melk"), Quantity::fromUnits(1),
                      QStringLiteral("2"));
    }
    void cleanup() { database_.reset(); }

    void theScansMergeIntoTheLinesWithTheImportsZone()
    {
        // The line of 2002 starts at 1 and gains 1 and 2.5, which makes 4.5; the 1000000 is taken
        // as 0 after a message. 9999 is unknown, and its two scans stay two lines. 7038010000010
        // is an alias of AB1, so that scan becomes a line of AB1 which keeps the scanned number.
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")),
                         "2002,1\r\n2002,2.5\r\n2002,1000000\r\n9999,1\r\n9999,2\r\n7038010000010,4\r\n");
        // An edited file from an earlier import, which a successful import has to remove.
        writeFixtureFile(program_.filePath(QStringLiteral("terminaldata_telling_edited.txt")), "gammelt");
        prompter_
            .expectMessage(
                QStringLiteral("Varenr 2002 med antall 1000000 er muligens feil, og vil settes til 0"))
            .expectMessage(
                QStringLiteral("Du har varer med ukjent varenummer. Bruk knappene \"Endre linje\" eller "
                               "\"Slett linje\" for å korrigere. Må gjøres før du kan registrere flere "
                               "varer."));
        const std::optional<StockCountHandheldImport::Result> result = import(QStringLiteral("4"));
        verifyPrompts();
        QVERIFY(result.has_value());
        // Records count the file's lines, so the one set to 0 is among the 6. The quantity read is
        // 1 + 2.5 + 0 + 1 + 2 + 4 = 10.5.
        QCOMPARE(result->records, 6);
        QCOMPARE(result->read, Quantity::fromDecimal(105, 1));
        QCOMPARE(status_.constLast(), QStringLiteral("Data hentet fra terminalen (6 linjer, antall: 10,50)"));
        // The import's zone 4 joins the zone 2 that the line of 2002 had, and the new lines carry
        // zone 4 alone.
        QCOMPARE(countLinesDump(c()),
                 (QStringList{"2002||4.5|2,4", "|9999|1|4", "|9999|2|4", "AB1|7038010000010|4|4"}));
        // Rows with -1 are left out; the rest must share one positive batch number.
        const db::Rows batches =
            c().query("SELECT DISTINCT VL_BUNT FROM VARETELLINGLINJE WHERE VL_BUNT <> -1");
        QCOMPARE(batches.size(), 1);
        QVERIFY(batches.first("VL_BUNT").toLongLong() > 0);
        // The name is cut to fit its column, and trimmed here because the cut or the column may
        // leave spaces at its end.
        QCOMPARE(c().query("SELECT VL_NAVN FROM VARETELLINGLINJE WHERE VL_VA_ID = 'AB1'")
                     .first("VL_NAVN")
                     .toString()
                     .trimmed(),
                 QStringLiteral("Kaffe fra et svært langt navn"));
        QVERIFY(!c().inTransaction());
        // After success the data file is gone from the device. The program folder has a copy of it
        // and a numbered backup, so the scans can still be found.
        QVERIFY(!QFile::exists(deviceFile(QStringLiteral("data.txt"))));
        QVERIFY(!QFile::exists(program_.filePath(QStringLiteral("terminaldata_telling_edited.txt"))));
        QVERIFY(QFile::exists(program_.filePath(QStringLiteral("terminaldata_telling.txt"))));
        QVERIFY(
            QFile::exists(program_.filePath(QStringLiteral("TerminalBackup/terminaldata_telling.001.txt"))));
    }

    void aFailedImportChangesNoLineAndKeepsTheDeviceFile_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("zonesBefore");
        QTest::addColumn<QString>("message");
        // Zones 100 to 136 are 37 numbers of three digits with 36 commas, 147 characters, and ",7"
        // makes 149. That fits the 150 of the column, but the import's zone would add ",4" and
        // reach 151.
        QString longZones;
        for (int zone = 100; zone < 137; ++zone)
            longZones += (longZones.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(zone);
        longZones += QStringLiteral(",7");
        // The bad line comes after a good one, so an import that applied the file piece by piece
        // would leave a trace in the dump.
        QTest::newRow("a line without a comma") << QByteArray("2002,1\r\n2002 4\r\n") << true << QString()
                                                << "Klarte ikke å hente data fra terminalen. Feil: Feil i "
                                                   "filen. Avbryter innlesing. Innhold: 2002 4";
        QTest::newRow("a quantity that is no number")
            << QByteArray("2002,1\r\n2002,to\r\n") << true << QString()
            << "Klarte ikke å hente data fra terminalen. Feil: Varenr 2002 har et ugyldig antall (to) i "
               "filen fra "
               "terminalen";
        QTest::newRow("no terminal in the cradle")
            << QByteArray("2002,1\r\n") << false << QString()
            << "Klarte ikke å hente data fra terminalen. Feil: Klarte ikke å koble til terminalen";
        // The unknown 9999 comes first and can be added as a line of its own before 2002 fails on
        // its zones, so the rollback has something to take back.
        QTest::newRow("a zone list past its column")
            << QByteArray("9999,1\r\n2002,1\r\n") << true << longZones
            << "Klarte ikke å hente data fra terminalen. Feil: Sonelisten kan ikke bli lengre enn 150 tegn";
    }
    void aFailedImportChangesNoLineAndKeepsTheDeviceFile()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, reachable);
        QFETCH(QString, zonesBefore);
        QFETCH(QString, message);
        // Written straight to the table, so that the existing line already has its long list when
        // the import starts.
        if (!zonesBefore.isEmpty())
            c().exec("UPDATE VARETELLINGLINJE SET VL_SONER = ?", {zonesBefore});
        connections_->SetReachable(reachable);
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")), data);
        // Taken after the zones are set, so the comparison measures the import and not the
        // preparation.
        const QStringList before = countLinesDump(c());
        prompter_.expectMessage(message);
        // The one expected message holds the cause of the failure. The last status text is the
        // short form without it.
        QVERIFY(!import(QStringLiteral("4")).has_value());
        verifyPrompts();
        QCOMPARE(countLinesDump(c()), before);
        QVERIFY(!c().inTransaction());
        QCOMPARE(fixtureFileBytes(deviceFile(QStringLiteral("data.txt"))), data);
        QCOMPARE(status_.constLast(), QStringLiteral("Klarte ikke å hente data fra terminalen"));
    }

    // The total that does not add up is rolled back; the device keeps its file to be read again.
    void aTotalThatDoesNotAddUpIsRolledBack()
    {
        writeFixtureFile(deviceFile(QStringLiteral("data.txt")), "2002,2\r\n");
        prompter_.expectMessage(
            QStringLiteral("Klarte ikke å hente data fra terminalen. Feil: Antall innlest stemmer "
                           "ikke. Antall før innlesing: 1,00, Antall etter innlesing: 3,11, Antall "
                           "innlest nå: 2,00"));
        // No zone is given, so the line keeps its zone 2. The hook waits for the text that reports
        // the file as read, when the scan has made the quantity 3 and the totals are not yet
        // compared; its 0.11 makes the 3,11 of the message, against 1 + 2 = 3.
        QVERIFY(!import(QString(), [this](const QString& text) {
                     if (text == QStringLiteral("Fullført innlesing fra fil"))
                         c().exec("UPDATE VARETELLINGLINJE SET VL_ANTALL = VL_ANTALL + 0.11");
                 }).has_value());
        verifyPrompts();
        // The hook writes on the import's own connection and so inside its transaction. The
        // rollback therefore removes the 0.11 together with the 2 scanned, and the line is back at
        // 1.
        QCOMPARE(countLinesDump(c()), QStringList{"2002||1|2"});
        QVERIFY(QFile::exists(deviceFile(QStringLiteral("data.txt"))));
    }

    // The quantity after must equal before plus read, give or take 0.1 with the limit included. 5
    // + 10 = 15 accepts 14.9 and refuses 14.89; 0 + 10 accepts 10.1 and refuses 10.11. An empty
    // message stands for a check that passes.
    void theQuantityCheck_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("message");
        QTest::newRow("0.1 over passes") << "0"
                                         << "10.1"
                                         << "10" << QString();
        QTest::newRow("0.1 under passes") << "5"
                                          << "14.9"
                                          << "10" << QString();
        QTest::newRow("0.11 over fails") << "0"
                                         << "10.11"
                                         << "10"
                                         << "Antall innlest stemmer ikke. Antall før innlesing: 0,00, Antall "
                                            "etter innlesing: 10,11, Antall "
                                            "innlest nå: 10,00";
        QTest::newRow("0.11 under fails") << "5"
                                          << "14.89"
                                          << "10"
                                          << "Antall innlest stemmer ikke. Antall før innlesing: 5,00, "
                                             "Antall etter innlesing: 14,89, Antall "
                                             "innlest nå: 10,00";
    }
    void theQuantityCheck()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, read);
        QFETCH(QString, message);
        // The rows write a decimal point, hence the C locale, while the messages use a comma and
        // two decimals.
        const auto quantity = [](const QString& text) { return Quantity::parse(text, QLocale::c()); };
        // Stays empty when nothing is thrown, so one comparison covers both the passing and the
        // failing rows.
        QString raised;
        try {
            StockCountHandheldImport::CheckQuantities(quantity(before), quantity(after), quantity(read));
        } catch (const Exception& error) {
            raised = error.message();
        }
        QCOMPARE(raised, message);
    }

    void theProductFileHoldsEveryAliasNumber()
    {
        // Replaced before the sender is built. With this setting the file lists the aliases too:
        // two products and three aliases give five lines.
        ini_ = IniDocument::fromBytes("[CEDevice]\r\nEnabled=1\r\nProductNumbersToInclude=1\r\n");
        prompter_.expectQuestion(QStringLiteral("Vil du oppdatere vareregisteret i terminalen?"), true);
        // The same object asks and sends. The question comes first, and the scripted yes is what
        // makes ConfirmSend true.
        StockCountHandheldImport sender = exchange();
        QVERIFY(sender.ConfirmSend());
        sender.SendProductFile([this](const QString& text, int) { status_.append(text); });
        verifyPrompts();
        QCOMPARE(status_.constLast(), QStringLiteral("Vareregisteret er kopiert til terminalen..."));
        // The lines are ordered by number, with aliases sorted in among the product numbers and
        // carrying the name and price of their product. Fields are padded with spaces, the long
        // name is cut as on a count line, and the price has a decimal point. The text is one byte
        // per character, so æ is the single byte E6 and not the two bytes of UTF-8.
        QCOMPARE(fixtureFileBytes(deviceFile(QStringLiteral("vare.txt"))),
                 QByteArray("2002           Melk                               21.50\r\n"
                            "7038010000010  Kaffe fra et sv\xe6rt langt navn      59.90\r\n"
                            "AB1            Kaffe fra et sv\xe6rt langt navn      59.90\r\n"
                            "K-55           Kaffe fra et sv\xe6rt langt navn      59.90\r\n"
                            "M1             Melk                               21.50\r\n"));
    }
};

LUMORA_TEST_MAIN(TestDbStockCountHandheldImport)
#include "tst_db_stockcounthandheldimport.moc"
