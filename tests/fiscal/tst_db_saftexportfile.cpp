/*
 * Fills a test database with one day of receipts, chain entries, lines, payments and journal rows,
 * exports that day and compares the result with a stored fixture. initTestCase builds the whole
 * day once through the small insert helpers, and the single test then works on that data, so the
 * inserted values and the fixture belong together. The clock and the software version are fixed
 * too, which gives the export the same input on each run.
 */
#include "fiscal/SaftEventReport.h"
#include "fiscal/SaftExport.h"
#include "frame/db/Connection.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QTest>

namespace {

// The export's clock stands here, later than every row of the day; the latest of them is stamped
// 12:00.
const QDateTime fileDayEnd(QDate(2025, 3, 5), QTime(22, 15, 0));

// Takes its date from fileDayEnd, but the chain entries spell the same date out as text, so moving
// the day means changing both, and the fixture with them.
QDateTime onFileDay(int hour, int minute)
{
    return QDateTime(fileDayEnd.date(), QTime(hour, minute));
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers must
// check for emptiness before they trust a comparison.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The export file of a day holding every kind of journal row, receipt, line and payment, byte for byte as
// the file the tax office was given: any change to how the file is written must leave it as it is.
class TestSaftExportFile : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and released in cleanupTestCase; connection() dereferences it, so no
    // helper may run outside that span.
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

    // Adds a receipt and the journal row that points to it. The journal row reuses the receipt's
    // id as its own, so the ids 3001 and up must stay clear of the hand-numbered rows 100 to 102.
    // Its clerk is '7' whoever the receipt's clerk is, so the two can differ, as they do for 3002
    // and 3004.
    void receipt(qint64 orId, const QVariant& clerk, const QDateTime& time, const QVariant& finished,
                 int status, bool copy, const QString& signature)
    {
        // A printed copy is stamped one minute after the receipt's time, 09:31 for the receipt of
        // 09:30. Without a copy the column gets a null that still carries the date-time type.
        connection().exec("INSERT INTO ORDRE (OR_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, OR_STATUS, "
                          "OR_KOPI_UTSKREVET, OR_DIGITAL_SIGNATUR) VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {orId, clerk, time, finished, status,
                           copy ? QVariant(time.addSecs(60)) : QVariant(QMetaType::fromType<QDateTime>()),
                           signature});
        connection().exec("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_OR_ID) VALUES (?, "
                          "'7', 6, ?, ?)",
                          {orId, time, orId});
    }

    // Positions count within one till: 1, 2 and 3 on 12_3, then 1 again on 12_4. Date, time and
    // totals are passed as text, independent of the receipt's own columns.
    void chained(qint64 orId, const QString& till, int position, const QString& date, const QString& time,
                 const QString& inclVat, const QString& exclVat)
    {
        connection().exec("INSERT INTO ORDRE_SIGNATURKJEDE (OSK_OR_ID, OSK_KASSE_ID, OSK_POSISJON, OSK_DATO, "
                          "OSK_TID, OSK_TOTAL_INKL_MVA, OSK_TOTAL_EKS_MVA) VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {orId, till, position, date, time, inclVat, exclVat});
    }

    // Quantity, discount and rate are variants so that a line can leave them null; the price is
    // text, which keeps a decimal such as 9.99 from passing through a binary floating-point number
    // here.
    void line(qint64 olId, qint64 orId, const QString& product, const QVariant& quantity,
              const QString& price, const QVariant& discount, const QVariant& rate)
    {
        connection().exec("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, "
                          "OL_RABATT, OL_MVASATS) VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {olId, orId, product, quantity, price, discount, rate});
    }

    // The currency column is 'NOK' for every payment, also those on the euro form; only the rate
    // tells them apart.
    void payment(qint64 btId, qint64 orId, int form, const QString& amount, const QString& rate,
                 const QString& reference = {})
    {
        connection().exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_KURS, BT_VU_ID) "
                          "VALUES (?, ?, ?, ?, ?, 'NOK')",
                          {btId, orId, form, amount, rate});
        // Tests for null and not for empty: the default argument is a null string and adds no bank
        // row, while an empty but non-null reference would add one.
        if (!reference.isNull())
            connection().exec("INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID, BBI_TRANID) VALUES (?, ?, ?)",
                              {btId, btId, reference});
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test. The schema upgrade has to come first, since
    // the statements after it use the program's tables.
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // An update, so it relies on the upgraded schema already holding a settings row.
        // Department 12 and till 3 are the numbers that return in the chain's till id 12_3.
        connection().exec(
            "UPDATE INNSTILLINGER SET IN_ORGNR = '987 654 321', IN_NAVN = 'Bøker & Blåbær', IN_ADR1 = "
            "'Storgata 1', IN_ADR2 = '0155 Oslo', IN_AVDNR = '12', IN_KASSENR = '3', IN_VU_ID = 'NOK'");
        // The second name holds quotes, angle brackets and an ampersand, characters that XML must
        // escape in places.
        connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari Nordmann'), ('8', 'Ola "
                          "<\"Sjef\"> & co')");
        // The second group has no VGR_SAFT_CO_ID, which makes the export meet a null there.
        connection().exec("INSERT INTO VAREGRP (VGR_ID, VGR_NAVN, VGR_SAFT_CO_ID) VALUES ('1', 'Mat', "
                          "'4003'), ('2', 'Drikke', NULL)");
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_VGR_ID) VALUES ('V1', 'Kaffe', '1'), ('Æ&1', "
                          "'Syltetøy <\"blå\">', '2')");
        // Adds form 50 only where it is absent; a row already there keeps its own name and
        // currency.
        connection().exec(
            "INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID) SELECT 50, 'EURO', 'EUR' WHERE NOT "
            "EXISTS (SELECT 1 FROM BETALINGFORM WHERE BF_ID = 50)");

        // Signed on two tills; the second till's receipts come after the first till's whatever their time.
        receipt(3001, "7", onFileDay(9, 0), onFileDay(9, 1), 0, false, "c2lnbmF0dXJl+/==&<>");
        // The chained total of 153.53 equals the two payments below, 100.00 and 53.53.
        chained(3001, "12_3", 1, "2025-03-05", "09:01:00", "153.53", "126.21");
        // 3 x 9.99 is 29.97, and 12.5 % off leaves 26.22375, which does not fit two decimals.
        line(30011, 3001, "V1", 3, "9.99", 12.5, 15);     // discount and a low rate: rounded amounts
        // Æ lies outside ASCII, so a lookup that folds only A to Z would not match this line to
        // its product.
        line(30012, 3001, "æ&1", 0.333, "100.00", 0, 25); // the product in another case
        line(30013, 3001, "UKJENT", 1, "5.00", 0, 25);    // a product the shop no longer has
        line(30014, 3001, "V1", QVariant(), "7.00", QVariant(), 25);
        payment(30010, 3001, 1, "100.00", "1");
        payment(30011, 3001, 2, "53.53", "1", "T<1>&\"2\"");
        receipt(3002, QVariant(QMetaType::fromType<QString>()), onFileDay(9, 30), onFileDay(9, 31), 0, true,
                "sig2");
        chained(3002, "12_3", 2, "2025-03-05", "09:31:00", "1085.00", "868.00");
        // At 25 % VAT the 1085.00 holds 868.00 without VAT, as the chain entry says.
        line(30021, 3002, "V1", 1, "1085.00", 0, 25);
        // 100.00 at a rate of 10.85 makes 1085.00, the whole receipt.
        payment(30020, 3002, 50, "100.00", "10.85");
        // A zero rate is an edge case for whatever calculates with it, as nothing can be divided
        // by it.
        payment(30021, 3002, 50, "0.50", "0");
        // This and the next payment share a form but have opposite signs, and together come to
        // -0.10.
        payment(30022, 3002, 100, "-0.40", "1");
        payment(30023, 3002, 100, "0.30", "1");
        receipt(3003, "8", onFileDay(10, 0), onFileDay(10, 1), 1, false, "sig3");
        // This receipt has status 1, no lines and zero totals, yet still takes position 3 in its
        // till's chain.
        chained(3003, "12_3", 3, "2025-03-05", "10:01:00", "0.00", "0.00");
        payment(30030, 3003, 6, "0.00", "1");
        receipt(3004, "8", onFileDay(8, 0), onFileDay(8, 1), 0, false, "sig4");
        chained(3004, "12_4", 1, "2025-03-05", "08:01:00", "-25.00", "-20.00");
        // A return: -2 x 12.50 is -25.00, matching both the chain entry and the payment.
        line(30041, 3004, "V1", -2, "12.50", 0, 25);
        payment(30040, 3004, 1, "-25.00", "1");
        // Saved before the chain kept what was signed: the lines and the receipt's own times stand in.
        receipt(3005, "7", onFileDay(11, 0), onFileDay(11, 2), 0, false, "sig5");
        line(30051, 3005, "V1", 2, "19.90", 10, 25);
        // 2 x 19.90 is 39.80, and 10 % off leaves 35.82, so the payment covers the line exactly.
        payment(30050, 3005, 1, "35.82", "1");
        // No finishing time, chain entry or payment exists for this one.
        receipt(3006, "7", onFileDay(11, 30), QVariant(QMetaType::fromType<QDateTime>()), 0, false, "sig6");
        // 0.005 lies halfway between two hundredths, so the rounding of ties matters here.
        line(30061, 3006, "V1", 1, "0.005", 0, 25);

        TSaft_EventReport report;
        report.XMLDocument.set("reportID", 1).set("reportType", "Z report").set("companyIdent", "987654321");
        report.XMLDocument.child("reportTotalCashSales").set("totalCashSaleAmnt", "1 & 2");
        report.Store(connection(), 1);
        connection().exec("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_XZR_ID) VALUES "
                          "(100, '7', 21, ?, 1)",
                          {onFileDay(12, 0)});
        // Numbered after row 100 but stamped earlier, 08:30 against 12:00, so ordering by id and
        // by time give different results.
        connection().exec("INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_MERKNADER) VALUES "
                          "(101, '8', 1, ?, 'skuff & \"kasse\" <åpnet>')",
                          {onFileDay(8, 30)});
        // A saved receipt's row whose receipt the database does not have.
        connection().exec(
            "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT) VALUES (102, '8', 6, ?)",
            {onFileDay(8, 45)});
    }
    void cleanupTestCase() { database_.reset(); }

    void fileIsTheSameByteForByte()
    {
        ManualClock clock(fileDayEnd);
        SaftExport saftExport(connection(), clock, database_->folder());
        saftExport.SoftwareVersion = "1.0.284";
        const QString file = saftExport.CreateSaftFile(SaftPeriod(SaftPeriod::Today, clock.now()));
        const QByteArray expected =
            fileBytes(TestEnvironment::sourceDir() + "/tests/fixtures/saft/day-of-every-kind.xml");
        // Without this check a missing fixture and an unreadable export would both read as empty
        // and compare as equal.
        QVERIFY(!expected.isEmpty());
        const QByteArray written = fileBytes(file);
        if (written != expected) {
            qsizetype differsAt = 0;
            // Both bounds are needed, as either file may be the shorter. If one is the beginning
            // of the other, the loop stops at the shorter length and that side's excerpt is empty.
            while (differsAt < written.size() && differsAt < expected.size() &&
                   written[differsAt] == expected[differsAt])
                ++differsAt;
            // The two excerpts go into one arg call, so a percent sign followed by a digit in the
            // file's text is not taken for a placeholder.
            QFAIL(qPrintable(QStringLiteral("the file differs at byte %1: \"%2\" where \"%3\" was expected")
                                 .arg(differsAt)
                                 .arg(QString::fromUtf8(written.mid(differsAt, 60)),
                                      QString::fromUtf8(expected.mid(differsAt, 60)))));
        }
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSaftExportFile)
#include "tst_db_saftexportfile.moc"
