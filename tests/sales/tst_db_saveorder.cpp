/*
 * Saves receipts with OrderSaver and compares the rows, the signature chain, the journal and the
 * recovery files with what was put in. The cases share one database and one number series, so they
 * use receipt numbers of their own and the chain grows from case to case in the order they are
 * declared. Each case fills ReceiptTables, changes what it is about, saves, and reads the result
 * back by SQL. prompter_ and log_ collect what the saver says; init empties them before each case
 * or data row, and cleanup requires that the prompter has nothing to complain about.
 */
#include "fiscal/ReceiptSignature.h"
#include "SaveFixture.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTest>
#include <tuple>

namespace {

const QDateTime saveTime(QDate(2024, 3, 5), QTime(9, 7, 3));

} // namespace

// Saving a receipt: the rows it leaves, the failure that leaves none, and the signature chain.
class TestSaveOrder : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<SaveNumberSeries> numbers_;
    ScriptedPrompter prompter_;
    QStringList log_;

    db::Connection& connection() { return database_->connection(); }
    // A new saver for each call, all writing to log_. A case that needs the same saver twice, as
    // for a retry, has to keep the result.
    std::unique_ptr<OrderSaver> saver()
    {
        auto saver = std::make_unique<OrderSaver>(connection(), *numbers_, prompter_,
                                                  saveSettings(database_->folder()));
        saver->TextLog = [this](const QString& text) { log_.append(text); };
        return saver;
    }
    // Reads the first cell as a whole number, so it serves for a MAX or a next number as well as
    // for a COUNT; NULL gives 0.
    int count(const QString& sql) { return connection().query(sql).value(0, 0).toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        numbers_ = std::make_unique<SaveNumberSeries>(connection());
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
    }
    void cleanupTestCase()
    {
        // The number series was built on the database's connection, so it goes first.
        numbers_.reset();
        database_.reset();
    }
    void init()
    {
        prompter_ = ScriptedPrompter();
        log_.clear();
    }
    void cleanup() { QCOMPARE(prompter_.problems(), QString()); }

    void signedTextOfTheExample()
    {
        // The signed text is the previous signature, date, time, receipt number and the totals
        // with and without VAT, joined by semicolons. Amounts get two decimals, so 1234.5 becomes
        // 1234.50; a changed format would make receipts already signed fail to verify.
        QCOMPARE(ReceiptSignature::SignatureText("0", saveTime, 42, Money::parse("1234.5", QLocale::c()),
                                                 Money::parse("987.6", QLocale::c())),
                 QStringLiteral("0;2024-03-05;09:07:03;42;1234.50;987.60"));
        QCOMPARE(ReceiptSignature::FormatSaftAmount(Money::parse("-12.5", QLocale::c())),
                 QStringLiteral("-12.50"));
        // The spaces round the department are dropped before it is joined to the till number.
        QCOMPARE(ReceiptSignature::GetCashRegisterId(" 12 ", "3"), QStringLiteral("12_3"));
    }

    void savedRowsOfAReceipt()
    {
        ReceiptTables t;
        // Two lines and two payments; the changes below turn them into the special cases checked
        // after the save.
        fillReceipt(t, 101, saveTime, Money::fromUnits(20), Money::fromUnits(16), 2, 2);
        t.memOrdre.edit();
        t.memOrdre.setValue("Or_Ku_Id", 4711);
        // The apostrophe must survive the SQL, and the space at the end must be gone from the
        // saved name.
        t.memOrdre.setValue("Or_Ku_Navn", "O'Brien ");
        // This value must end up as NULL in OR_RA_ID and must not stop the save.
        t.memOrdre.setValue("Or_Ra_Id", "UKJENT");
        t.memOrdre.post();
        t.memOrdrelinje.first();
        t.memOrdrelinje.edit();
        // A deleted line is still saved, marked with OL_SLETTET = 1, so the receipt keeps two rows
        // in ORDRELINJE.
        t.memOrdrelinje.setValue("Ol_Deleted", true);
        t.memOrdrelinje.setValue("Ol_Navn", "Kaffe 'Java'");
        t.memOrdrelinje.post();
        t.memBetalingTransaksjon.last();
        t.memBetalingTransaksjon.edit();
        // A payment of zero leaves no row, so only one of the two payments is expected in
        // BETALING.
        t.memBetalingTransaksjon.setValue("Belop", QVariant::fromValue(Money()));
        t.memBetalingTransaksjon.post();
        t.memOrdreGrunn.append();
        // A row with this number must be left out without failing the save: no ORDREGRUNN row is
        // expected.
        t.memOrdreGrunn.setValue("Og_Gr_Id", 999999);
        t.memOrdreGrunn.post();
        // Coffee at 15 % first, then an umbrella at 25 %: the summary keeps the VAT unrounded.
        for (const auto& [rate, gross, vat] : {std::tuple{15, "59.90", "7.813043"}, {25, "199", "39.80"}}) {
            t.memMoms.append();
            t.memMoms.setValue("Sats", QVariant::fromValue(Percent::fromWhole(rate)));
            t.memMoms.setValue("Grunnlag", QVariant::fromValue(Money::parse(gross, QLocale::c())));
            t.memMoms.setValue("Belop", QVariant::fromValue(Money::parse(vat, QLocale::c())));
            t.memMoms.post();
        }

        QVERIFY(saver()->SaveOrder(t, "7", true));
        QVERIFY(t.memOrdre.asBoolean("Or_IsCommited"));
        QCOMPARE(connection().query("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 4711").value(0, 0).toString(),
                 QStringLiteral("O'Brien"));
        const db::Rows header = connection().query("SELECT OR_RA_ID, OR_KU_ID, OR_AN_ID, OR_DIGITAL_SIGNATUR "
                                                   "FROM ORDRE WHERE OR_ID = 101");
        QVERIFY(header.value(0, "OR_RA_ID").isNull());
        QCOMPARE(header.value(0, "OR_KU_ID").toInt(), 4711);
        // 172 characters are what 128 bytes take in Base64: 43 groups of up to three bytes, four
        // characters to a group.
        QCOMPARE(header.value(0, "OR_DIGITAL_SIGNATUR").toString().size(), 172);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = 101 AND OL_SLETTET = 1"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = 101"), 2);
        // Line numbers are the receipt number times 100 plus the line's index, so 10100 is the
        // first line of 101, the one renamed above.
        QCOMPARE(connection()
                     .query("SELECT OLT_NAVN FROM ORDRELINJETEKST WHERE OLT_OL_ID = 10100")
                     .value(0, 0)
                     .toString(),
                 QStringLiteral("Kaffe 'Java'"));
        QCOMPARE(count("SELECT COUNT(*) FROM BETALING WHERE BT_OR_ID = 101"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM ORDREGRUNN WHERE OG_OR_ID = 101"), 0);
        // The two journal rows are found in different ways: this one by the receipt number it
        // carries, the next one by the number in its remark.
        QCOMPARE(count("SELECT COUNT(*) FROM LOGG WHERE LO_OR_ID = 101 AND LO_LT_ID = 6"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM LOGG WHERE LO_MERKNADER = 'Ordre 101' AND LO_LT_ID = 23"), 1);
        // One row per rate in the summary's order, at the four decimals the column keeps, on either engine.
        const db::Rows vat = connection().query("SELECT ORMS_SATS, ORMS_GRUNNLAG, ORMS_BELOP FROM "
                                                "ORDRE_MVA_SATS WHERE ORMS_OR_ID = 101 ORDER BY ORMS_ID");
        QStringList saved;
        for (int row = 0; row < vat.size(); ++row)
            saved.append(QStringList{Money::fromSqlValue(vat.value(row, "ORMS_SATS")).toPlainString(),
                                     Money::fromSqlValue(vat.value(row, "ORMS_GRUNNLAG")).toPlainString(),
                                     Money::fromSqlValue(vat.value(row, "ORMS_BELOP")).toPlainString()}
                             .join(' '));
        // 7.813043 is cut to 7.8130 by the column's four decimals and printed without zeros at the
        // end, as 7.813; in the same way 59.90 reads 59.9.
        QCOMPARE(saved, (QStringList{"15 59.9 7.813", "25 199 39.8"}));
    }

    void aFailedSaveLeavesNoRowAndTheRecoveryFiles_data()
    {
        QTest::addColumn<qint64>("orId");
        QTest::addColumn<bool>("journalFails");
        QTest::addColumn<QByteArray>("inTheBatch");
        // One save fails on a row of the receipt itself, the other only after the receipt's rows
        // are written. The last column is text that the SQL recovery file must then contain.
        QTest::newRow("a payment in no known currency") << qint64(202) << false << QByteArray("'XXX'");
        QTest::newRow("the journal's last event") << qint64(203) << true << QByteArray("ORDRE_SIGNATURKJEDE");
    }
    void aFailedSaveLeavesNoRowAndTheRecoveryFiles()
    {
        QFETCH(qint64, orId);
        QFETCH(bool, journalFails);
        QFETCH(QByteArray, inTheBatch);
        ReceiptTables t;
        fillReceipt(t, orId, saveTime, Money::fromUnits(10), Money::fromUnits(8));
        // The receipt at the head of the chain, or 0 for an empty chain. It must stand still when
        // the save fails and move to this receipt when the save succeeds.
        const QString chainEnd = QStringLiteral("SELECT COALESCE(MAX(SKH_OR_ID), 0) FROM SIGNATURKJEDE_HODE");
        const int endBefore = count(chainEnd);
        // The journal's next number after the receipt event is taken already, so its order-saved event,
        // written after the whole receipt, fails.
        const QString blockedLogId = QStringLiteral(
            "SELECT COALESCE(MAX(LI_NESTELEDIGEID), 1) + 1 FROM LEDIGID WHERE LI_ATTRIBUTT = 'LO_ID'");
        // If the next free number is 57, the row planted here takes 58. The save's first event
        // gets 57, its second collides with 58, and everything written before it has to be rolled
        // back.
        if (journalFails)
            connection().exec(
                "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT) VALUES (?, '7', 36, ?)",
                {count(blockedLogId), saveTime});
        else {
            t.memBetalingTransaksjon.edit();
            t.memBetalingTransaksjon.setValue("Vu_Id", "XXX"); // no such currency
            t.memBetalingTransaksjon.post();
        }
        prompter_.expectMessage(QString()); // text checked below
        auto s = saver();
        QVERIFY(!s->SaveOrder(t, "7", true));
        // The empty text scripted above leaves the wording open. Only the fixed start is compared,
        // because what follows depends on the fault.
        QVERIFY(prompter_.seen().value(0).startsWith(
            "På grunn av en feil ble ikke denne transaksjonen lagret/utført. Feil: "));
        // Assigned in place, so the saver's reference stays good. The save further down then
        // starts with nothing scripted, and cleanup judges that save alone.
        prompter_ = ScriptedPrompter();
        // The log must name the table that failed. PostgreSQL turns unquoted names into lower
        // case, hence the comparison that ignores case.
        if (journalFails)
            QVERIFY2(log_.join('\n').contains("LOGG", Qt::CaseInsensitive), qPrintable(log_.join('\n')));
        // The same receipt number is bound to each of the five queries, and a query that still
        // finds a row is named in the failure.
        const QVariantList receipt{orId};
        for (const char* left : {"SELECT COUNT(*) FROM ORDRE WHERE OR_ID = ?",
                                 "SELECT COUNT(*) FROM ORDRELINJE WHERE OL_OR_ID = ?",
                                 "SELECT COUNT(*) FROM BETALING WHERE BT_OR_ID = ?",
                                 "SELECT COUNT(*) FROM LOGG WHERE LO_OR_ID = ?",
                                 "SELECT COUNT(*) FROM ORDRE_SIGNATURKJEDE WHERE OSK_OR_ID = ?"})
            QVERIFY2(connection().query(left, receipt).value(0, 0).toInt() == 0, left);
        QCOMPARE(count(chainEnd), endBefore);
        // This journal row names the receipt only in its remark, so the LOGG query above, which
        // goes by LO_OR_ID, would miss it.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM LOGG WHERE LO_MERKNADER = 'Ordre %1'").arg(orId)),
                 0);
        const QDir folder(saveSettings(database_->folder()).recoveryFolder);
        const QString sqlFile = QStringLiteral("%1_sql.txt").arg(orId);
        // Five files are expected, each named by the receipt number and a table, such as
        // 202_memOrdre.txt; 202_sql.txt holds the statements.
        for (const char* table :
             {"sql", "memOrdre", "memOrdrelinje", "memOrdreGrunn", "memOrdrelinjeGrunn"}) {
            const QString name = QStringLiteral("%1_%2.txt").arg(orId).arg(QLatin1String(table));
            QVERIFY2(folder.exists(name), qPrintable(name));
        }
        // In Qt's permission bits 0x0077 covers group and others, so nobody but the owner may
        // read, write or run the file.
        QCOMPARE(QFile::permissions(folder.filePath(sqlFile)) & 0x0077, QFileDevice::Permissions());
        QFile sql(folder.filePath(sqlFile));
        QVERIFY(sql.open(QIODevice::ReadOnly));
        QVERIFY(sql.readAll().contains(inTheBatch));
        QVERIFY(!t.memOrdre.asBoolean("Or_IsCommited"));

        // The sale stays open: put right, it saves and its files go.
        if (journalFails)
            connection().exec("DELETE FROM LOGG WHERE LO_LT_ID = 36 AND LO_MERKNADER IS NULL");
        else {
            t.memBetalingTransaksjon.edit();
            t.memBetalingTransaksjon.setValue("Vu_Id", "NOK");
            t.memBetalingTransaksjon.post();
        }
        // The same saver and tables are used again, so the failed attempt must have left both fit
        // for another save.
        QVERIFY(s->SaveOrder(t, "7", true));
        QVERIFY(!folder.exists(sqlFile));
        // Works because the receipt numbers rise through the cases up to here: MAX would hide the
        // move if another head stood at a higher number.
        QCOMPARE(count(chainEnd), int(orId));
    }

    // Rows of a table travel several to a statement: every line keeps its own values and its own text, and
    // every payment its amount, whatever the count is beside the statement's size.
    void everyLineAndPaymentKeepsItsValues_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("payments");
        // The row counts follow the saver's own constant, so they stay on its limits if it
        // changes: a single line, a statement exactly full, one row more, and two full statements
        // with one left over.
        const int together = SaveOrderBatch::kRowsTogether;
        QTest::newRow("one line") << 1 << 1;
        QTest::newRow("a full statement") << together << 2;
        QTest::newRow("one past it") << together + 1 << together + 1;
        QTest::newRow("two full and one") << 2 * together + 1 << 3;
    }
    void everyLineAndPaymentKeepsItsValues()
    {
        QFETCH(int, lines);
        QFETCH(int, payments);
        // The receipt number comes from the line count, so one line gives 501. Two data rows with
        // equal line counts would try to save the same receipt.
        const qint64 orId = 500 + lines;
        ReceiptTables t;
        fillReceipt(t, orId, saveTime, Money::fromUnits(lines), Money::fromUnits(lines), lines, payments);
        for (int i = 0; i < lines; ++i) {
            // Record numbers start at 0. Each line gets a quantity and a price found on no other
            // line, such as 3 and 102 for index 2, so values that slip to a neighbouring row are
            // noticed.
            t.memOrdrelinje.setRecNo(i);
            t.memOrdrelinje.edit();
            t.memOrdrelinje.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(i + 1)));
            t.memOrdrelinje.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromUnits(100 + i)));
            t.memOrdrelinje.post();
        }
        for (int i = 0; i < payments; ++i) {
            t.memBetalingTransaksjon.setRecNo(i);
            t.memBetalingTransaksjon.edit();
            t.memBetalingTransaksjon.setValue("Belop", QVariant::fromValue(Money::fromUnits(i + 1)));
            t.memBetalingTransaksjon.post();
        }
        QVERIFY(saver()->SaveOrder(t, "7", false));

        // Each line is joined to its text by the line's number, so a text stored under the wrong
        // line appears beside the wrong values.
        const db::Rows saved = connection().query(
            "SELECT l.OL_ID, l.OL_VA_ID, l.OL_ANTALL, l.OL_SALGSPRIS, x.OLT_NAVN FROM ORDRELINJE l JOIN "
            "ORDRELINJETEKST x ON x.OLT_OL_ID = l.OL_ID WHERE l.OL_OR_ID = ? ORDER BY l.OL_ID",
            {orId});
        QCOMPARE(saved.size(), lines);
        for (int i = 0; i < lines; ++i) {
            // The numbers rise with the index, so sorting by them gives the order of filling. From
            // 100 lines on they would run into the range of the next receipt number: 501 with
            // index 100 gives 50200, the first line of 502.
            QCOMPARE(saved.value(i, "OL_ID").toLongLong(), orId * 100 + i);
            QCOMPARE(saved.value(i, "OL_VA_ID").toString(), QStringLiteral("V%1").arg(i));
            QCOMPARE(saved.value(i, "OL_ANTALL").toDouble(), double(i + 1));
            QCOMPARE(Money::fromSqlValue(saved.value(i, "OL_SALGSPRIS")), Money::fromUnits(100 + i));
            QCOMPARE(saved.value(i, "OLT_NAVN").toString(), QStringLiteral("Vare %1").arg(i));
        }
        const db::Rows paid = connection().query(
            "SELECT BT_ID, BT_BELOP FROM BETALING WHERE BT_OR_ID = ? ORDER BY BT_ID", {orId});
        QCOMPARE(paid.size(), payments);
        for (int i = 0; i < payments; ++i) {
            QCOMPARE(paid.value(i, "BT_ID").toLongLong(), orId * 100 + i);
            QCOMPARE(Money::fromSqlValue(paid.value(i, "BT_BELOP")), Money::fromUnits(i + 1));
        }
        // The journal's two events in the order of their numbers.
        const db::Rows events = connection().query(
            "SELECT LO_LT_ID FROM LOGG WHERE LO_OR_ID = ? OR LO_MERKNADER = ? ORDER BY LO_ID",
            {orId, QStringLiteral("Ordre %1").arg(orId)});
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.value(0, "LO_LT_ID").toInt(), 23);
        QCOMPARE(events.value(1, "LO_LT_ID").toInt(), 6);
    }

    void chainOfReceiptsSavedOutOfNumberOrderVerifies()
    {
        ReceiptTables t;
        // The chain must follow the order of saving, not the numbers, so the numbers jump down, up
        // and down again.
        for (const qint64 orId : {310, 305, 307, 306}) {
            // Time and totals come from the number, so the signed texts differ. The division is
            // between whole numbers: 305 gives 152.
            fillReceipt(t, orId, saveTime.addSecs(orId), Money::fromUnits(orId), Money::fromUnits(orId / 2));
            QVERIFY(saver()->SaveOrder(t, "7", false));
        }
        const QString key = saveSettings(database_->folder()).signingKeyFile + ".pub";
        // An empty answer means the chain holds. The receipts saved by the earlier cases are on
        // the same chain.
        QCOMPARE(verifyChain(connection(), key, database_->folder()), QString());
        // 306 follows 307, the receipt committed before it, not 305.
        QCOMPARE(connection()
                     .query("SELECT OSK_POSISJON FROM ORDRE_SIGNATURKJEDE WHERE OSK_OR_ID = 306")
                     .value(0, 0)
                     .toInt(),
                 count("SELECT MAX(OSK_POSISJON) FROM ORDRE_SIGNATURKJEDE"));
    }

    void aPredecessorWithoutSignatureRefusesTheSave()
    {
        ReceiptTables t;
        fillReceipt(t, 401, saveTime, Money::fromUnits(1), Money::fromUnits(1));
        QVERIFY(saver()->SaveOrder(t, "7", false));
        // 401 was just saved and is the head of the chain. The text signed for 402 has to begin
        // with 401's signature, so without it no valid link can be made.
        connection().exec("UPDATE ORDRE SET OR_DIGITAL_SIGNATUR = NULL WHERE OR_ID = 401");
        const QString journalNext =
            QStringLiteral("SELECT LI_NESTELEDIGEID FROM LEDIGID WHERE LI_ATTRIBUTT = 'LO_ID'");
        // Read after 401 is saved and before 402 is tried, so the comparison at the end concerns
        // the refused save alone.
        const int journalBefore = count(journalNext);
        fillReceipt(t, 402, saveTime, Money::fromUnits(1), Money::fromUnits(1));
        // No message is scripted for this failure, unlike the failing case above, which passes
        // true; the reason is looked for in the text log. The chain's head is left without a
        // signature, so a case that saves receipts on this database belongs before this one.
        QVERIFY(!saver()->SaveOrder(t, "7", false));
        QVERIFY(log_.join('\n').contains("Forrige kvittering (401) har ingen signatur"));
        QCOMPARE(count("SELECT COUNT(*) FROM ORDRE WHERE OR_ID = 402"), 0);
        // The journal's numbers drawn for the save are given back, so the journal has no gap.
        QCOMPARE(count(journalNext), journalBefore);
    }
};

LUMORA_TEST_MAIN(TestSaveOrder)
#include "tst_db_saveorder.moc"
