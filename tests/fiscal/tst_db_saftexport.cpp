/*
 * Fills a test database with one day of signed receipts and report events, exports the day as a
 * SAF-T file and checks the file's name, signature chain and values. The database, key, clock and
 * log are shared by all tests and set up once. Receipts must be inserted in chain order, because
 * each signature covers the one before it. Exports write a new file each time and may move the
 * manual clock forward. The tests that insert rows of their own delete them before checking
 * anything, so that a failure does not disturb the tests that follow.
 */
#include "fiscal/ReceiptSignature.h"
#include "fiscal/SaftEventReport.h"
#include "fiscal/SaftExport.h"
#include "fiscal/SigningKey.h"
#include "frame/db/Connection.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/SaftFileChecks.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The moment at which the clock starts. The day's receipts and events all lie before 14:03:07, and
// the same digits return in the name of the first exported file.
const QDateTime saftDay(QDate(2025, 3, 5), QTime(14, 3, 7));

// Amounts are kept as text because the totals go into the signed text exactly as written: "100.00"
// and "100" would give different signatures.
struct FixtureReceipt
{
    qint64 orId;
    QTime time;
    int status;
    bool copy;
    QList<std::pair<int, QString>> payments; // form, amount
    QString rate;                            // of a foreign payment
    QString totalIn;
    QString totalEx;
    QString clerk = QStringLiteral("7");
};

using SaftFileChecks::childText;
using SaftFileChecks::elements;

} // namespace

// The SAF-T export of a shop's day: the file the schema accepts, the chain checked from the file alone, and
// the values of each kind of receipt.
class TestSaftExport : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    // Time stands still unless an export asks for the next second, so file names can be foretold.
    ManualClock clock_{saftDay};
    QString keyFile_;
    // Collects the messages of every export in the run and is not emptied between tests.
    QStringList log_;

    // Usable only between initTestCase and cleanupTestCase, while the database exists.
    db::Connection& connection() { return database_->connection(); }

    // Writes a receipt with its line, payments, signature, chain row and log row. The three
    // references carry the chain from call to call: previous comes in as the last signature and
    // goes out as this one, while position and logId are counted up before use.
    void insertReceipt(const FixtureReceipt& r, QString& previous, qint64& position, qint64& logId)
    {
        const QDateTime time(saftDay.date(), r.time);
        // A receipt without a copy gets a typed null as its copy time, and that column is what
        // tells the export whether a copy was printed.
        connection().exec("INSERT INTO ORDRE (OR_ID, OR_AN_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, OR_STATUS, "
                          "OR_KOPI_UTSKREVET) VALUES (?, ?, ?, ?, ?, ?)",
                          {r.orId, r.clerk, time, time.addSecs(5), r.status,
                           r.copy ? QVariant(time.addSecs(60)) : QVariant(QMetaType::fromType<QDateTime>())});
        // The whole total becomes one line of product V1. A return moves the sign from price to
        // quantity, so "-100.00" is stored as -1 at 100.00. The line id is ten times the receipt
        // number, which leaves the ids next to it free for extra lines.
        connection().exec(
            "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
            "OL_MVASATS) VALUES (?, ?, 'V1', ?, ?, 0, 25)",
            {r.orId * 10, r.orId, r.totalIn.startsWith('-') ? -1 : 1,
             r.totalIn.startsWith('-') ? r.totalIn.mid(1) : r.totalIn});
        int n = 0;
        for (const auto& [form, belop] : r.payments) {
            // The payment ids follow from the receipt number: the first payment of 1002 is 10020,
            // the second would be 10021. More than ten payments would run into the ids of the next
            // receipt.
            const qint64 btId = r.orId * 10 + n++;
            // The amount is in kroner also for form 50. The rate and the currency stored beside it
            // are what the foreign amount is worked out from.
            connection().exec(
                "INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_KURS, BT_VU_ID) VALUES "
                "(?, ?, ?, ?, ?, ?)",
                {btId, r.orId, form, belop, form == 50 ? r.rate : QStringLiteral("1"),
                 form == 50 ? "EUR" : "NOK"});
            // Bank cards also get a transaction id made from the payment id, such as T10020, which
            // a later test looks for in the file.
            if (form == 2)
                connection().exec(
                    "INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID, BBI_TRANID) VALUES (?, ?, ?)",
                    {btId, btId, QStringLiteral("T%1").arg(btId)});
        }
        const QString date = ReceiptSignature::SignedDate(time);
        const QString clock = ReceiptSignature::SignedTime(time);
        // The signed text joins six parts with semicolons: the previous signature, date, time,
        // receipt number, and the totals with and without VAT. The first receipt's text therefore
        // begins with 0;2025-03-05 when the date is written that way in SignedDate.
        const QString text =
            QStringList{previous, date, clock, QString::number(r.orId), r.totalIn, r.totalEx}.join(';');
        const QString signature = ReceiptSignature::Sign(text, SigningKey::GetPrivateKeyText(keyFile_));
        connection().exec("UPDATE ORDRE SET OR_DIGITAL_SIGNATUR = ? WHERE OR_ID = ?", {signature, r.orId});
        // The chain row keeps the very date, time and totals that were signed, so the text can be
        // built again from the database. The register 12_3 is made of the department and register
        // numbers set in initTestCase.
        connection().exec("INSERT INTO ORDRE_SIGNATURKJEDE (OSK_OR_ID, OSK_KASSE_ID, OSK_POSISJON, OSK_DATO, "
                          "OSK_TID, OSK_TOTAL_INKL_MVA, OSK_TOTAL_EKS_MVA) VALUES (?, '12_3', ?, ?, ?, ?, ?)",
                          {r.orId, ++position, date, clock, r.totalIn, r.totalEx});
        // The log row ties the receipt to the journal. Its time equals the finish time of the
        // order, five seconds after the sale.
        connection().exec(
            "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_MERKNADER, LO_OR_ID) "
            "VALUES (?, '7', 6, ?, 'lagret', ?)",
            {++logId, time.addSecs(5), r.orId});
        // Hands this signature on to the next receipt; without it every receipt would be signed as
        // if it came first.
        previous = signature;
    }

    // Stores a filled-in report and the log row that refers to it. The figures describe one cash
    // sale of 100.00 with 20.00 VAT and zeros elsewhere. The reports end up in the exported file,
    // so a value left out here can show up as a schema error there.
    void addReportEvent(qint64 logId, qint64 xzrId, int type, const QString& reportType, QTime time)
    {
        TSaft_EventReport report;
        SaftElement& root = report.XMLDocument;
        root.set("reportID", xzrId).set("reportType", reportType).set("companyIdent", "987654321");
        root.set("companyName", "Butikken").set("reportDate", "2025-03-05").set("reportTime", "13:00:00");
        root.set("registerID", "12_3");
        root.child("reportTotalCashSales").set("totalCashSaleAmnt", "100.00");
        root.child("reportArtGroups")
            .add("reportArtGroup")
            .set("artGroupID", "04-1")
            .set("artGroupNum", "2")
            .set("artGroupAmnt", "100.00");
        root.child("reportPayments")
            .add("reportPayment")
            .set("paymentType", "12-1")
            .set("paymentNum", 1)
            .set("paymentAmnt", "100.00");
        root.child("reportCashSalesVat")
            .add("reportCashSaleVat")
            .set("vatPerc", "25")
            .set("cashSaleAmnt", "100.00")
            .set("vatAmnt", "20.00");
        root.set("reportOpeningChangeFloat", "0.00");
        for (const char* counter : {"reportReceiptNum", "reportOpenCashBoxNum", "reportReceiptCopyNum"})
            root.set(counter, 0);
        root.set("reportReceiptCopyAmnt", "0.00").set("reportReceiptProformaNum", 0);
        root.set("reportReceiptProformaAmnt", "0.00")
            .set("reportReturnNum", 0)
            .set("reportReturnAmnt", "0.00");
        root.set("reportDiscountNum", 0).set("reportDiscountAmnt", "0.00").set("reportVoidTransNum", 0);
        root.set("reportVoidTransAmnt", "0.00");
        root.child("reportCorrLines")
            .add("reportCorrLine")
            .set("corrLineType", "1")
            .set("corrLineNum", 0)
            .set("corrLineAmnt", "0.00");
        root.child("reportPriceInquiries")
            .add("reportPriceInquiry")
            .set("priceInquiryGroup", "1")
            .set("priceInquiryNum", 0)
            .set("priceInquiryAmnt", "0.00");
        root.child("reportOtherCorrs")
            .add("reportOtherCorr")
            .set("otherCorrType", "1")
            .set("otherCorrNum", 0)
            .set("otherCorrAmnt", "0.00");
        root.set("reportReceiptDeliveryNum", 0).set("reportReceiptDeliveryAmnt", "0.00");
        root.set("reportTrainingNum", 0).set("reportTrainingAmnt", "0.00");
        root.set("reportGrandTotalSales", "100.00").set("reportGrandTotalReturn", "0.00");
        root.set("reportGrandTotalSalesNet", "100.00");
        // The report is stored under the same id that the log row below names in LO_XZR_ID; that
        // id is the link between the two.
        report.Store(connection(), xzrId);
        connection().exec(
            "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_XZR_ID) VALUES (?, '7', ?, "
            "?, ?)",
            {logId, type, QDateTime(saftDay.date(), time), xzrId});
    }

    // Exports the clock's current day into the database's folder and returns the file's path. Each
    // call uses a new SaftExport but the same folder and clock, so a repeated call finds the
    // earlier name taken.
    QString exportDay()
    {
        SaftExport saftExport(connection(), clock_, database_->folder());
        saftExport.SoftwareVersion = "1.0.284";
        saftExport.Log = [this](const QString& text) { log_.append(text); };
        // Moves the manual clock instead of sleeping. A clock that stood still would offer the
        // same file name again.
        saftExport.WaitForNextSecond = [this] { clock_.advanceSecs(1); };
        return saftExport.CreateSaftFile(SaftPeriod(SaftPeriod::Today, clock_.now()));
    }

    // A file that cannot be opened gives an empty array, which then fails in the caller's parse or
    // comparison.
    QByteArray read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The key has to exist before the receipts, since insertReceipt signs with it.
        keyFile_ = QDir(database_->folder()).filePath("receipt-key.pem");
        SigningKey::GenerateKeyFile(keyFile_);
        connection().exec(
            "UPDATE INNSTILLINGER SET IN_ORGNR = '987654321', IN_NAVN = 'Butikken', IN_ADR1 = "
            "'Storgata 1', IN_ADR2 = '0155 Oslo', IN_AVDNR = '12', IN_KASSENR = '3', IN_VU_ID = 'NOK'");
        connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari Nordmann'), ('8', 'Ola "
                          "Nordmann')");
        // The code is stored without its leading zero; the export is expected to write it as
        // 04003.
        connection().exec(
            "INSERT INTO VAREGRP (VGR_ID, VGR_NAVN, VGR_SAFT_CO_ID) VALUES ('1', 'Mat', '4003')");
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_VGR_ID) VALUES ('V1', 'Kaffe', '1')");
        // Inserts the euro tender only when the upgraded schema does not already bring a row with
        // id 50.
        connection().exec(
            "INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID) SELECT 50, 'EURO', 'EUR' WHERE NOT "
            "EXISTS (SELECT 1 FROM BETALINGFORM WHERE BF_ID = 50)");
        // The chain starts from "0" in place of a previous signature.
        QString previous = QStringLiteral("0");
        qint64 position = 0;
        qint64 logId = 100;
        // One receipt of each kind: cash, bank card by another clerk, euro, rounding, return,
        // cancelled, and credit with a copy. Totals without VAT are the total divided by 1.25, as
        // 250.00 gives 200.00. The list order is the chain order.
        const QList<FixtureReceipt> day{
            {1001, QTime(9, 0), 0, false, {{1, "100.00"}}, {}, "100.00", "80.00"},
            // Ola's sale in Kari's journal: the transaction's clerk is the receipt's.
            {1002, QTime(9, 30), 0, false, {{2, "250.00"}}, {}, "250.00", "200.00", "8"},
            {1003, QTime(10, 0), 0, false, {{50, "1085.00"}}, "10.85", "1085.00", "868.00"},
            {1004, QTime(10, 30), 0, false, {{1, "50.00"}, {100, "-0.40"}}, {}, "50.40", "40.32"},
            {1005, QTime(11, 0), 0, false, {{1, "-100.00"}}, {}, "-100.00", "-80.00"},
            {1006, QTime(11, 30), 1, false, {}, {}, "0.00", "0.00"},
            {1007, QTime(12, 0), 0, true, {{6, "75.00"}}, {}, "75.00", "60.00"},
        };
        for (const FixtureReceipt& receipt : day)
            insertReceipt(receipt, previous, position, logId);
        addReportEvent(200, 1, 17, "X report", QTime(12, 30));
        addReportEvent(201, 2, 21, "Z report", QTime(13, 0));
        // Has a higher log id than the receipts and reports but the earliest time of the day, so
        // it shows whether events are ordered by time.
        connection().exec(
            "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT, LO_MERKNADER) VALUES (202, "
            "'7', 1, ?, 'skuff')",
            {QDateTime(saftDay.date(), QTime(8, 0))});
        // A saved receipt's row whose receipt the database does not have.
        connection().exec(
            "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT) VALUES (203, '7', 6, ?)",
            {QDateTime(saftDay.date(), QTime(8, 30))});
    }
    void cleanupTestCase() { database_.reset(); }

    // The first file name can be foretold only because no earlier test has exported anything and
    // the clock still stands at its start.
    void fileValidatesAndItsChainVerifies()
    {
        const QString file = exportDay();
        QCOMPARE(QFileInfo(file).fileName(),
                 QStringLiteral("SAF-T Cash Register_987654321_20250305140307_1_1.xml"));
        // The schema is looked for outside the test's own data. Without it the test warns and goes
        // on, so the name and the chain are checked either way.
        if (QFileInfo::exists(SaftFileChecks::schemaFile()))
            QCOMPARE(SaftFileChecks::schemaErrors(file), QString());
        else
            qWarning("The published schema is not at %s (LUMORA_STANDARDS_DIR): the file is not validated",
                     qPrintable(SaftFileChecks::schemaFile()));
        const QString publicKey = QDir(database_->folder()).filePath("public.pem");
        QFile pub(publicKey);
        QVERIFY(pub.open(QIODevice::WriteOnly));
        // The checker gets only the public half of the key, which is enough to verify the
        // signatures in the file.
        pub.write(SigningKey::PublicKeyPem(SigningKey::GetPrivateKeyText(keyFile_)));
        // Closed here so that the key is on disk before the checker reads it.
        pub.close();
        const QByteArray xml = read(file);
        QCOMPARE(SaftFileChecks::chainErrors(xml, publicKey, database_->folder()), QString());
        // Changes one amount and leaves the signatures alone. The checker must object, which shows
        // that its empty answer above means something.
        QByteArray tampered = xml;
        tampered.replace("<n1:transAmntIn>250.00</n1:transAmntIn>",
                         "<n1:transAmntIn>240.00</n1:transAmntIn>");
        // Guards the replacement itself: if the amount were written differently in the file,
        // nothing would be replaced and the next check would test an unchanged file.
        QVERIFY(tampered != xml);
        QVERIFY(SaftFileChecks::chainErrors(tampered, publicKey, database_->folder()).startsWith("no match"));
        // The log row whose receipt is missing must be mentioned to the user by its id.
        QVERIFY(log_.join('\n').contains("203"));

        // A second export in the same second takes the next second's name.
        const QString second = exportDay();
        QCOMPARE(QFileInfo(second).fileName(),
                 QStringLiteral("SAF-T Cash Register_987654321_20250305140308_1_1.xml"));
        QVERIFY(QFile::exists(file));
    }

    void valuesOfEachKindOfReceipt()
    {
        QDomDocument document;
        // Namespace processing is off, so elements are found by their full names with the n1:
        // prefix, and the namespace declaration can be read as a plain attribute.
        QVERIFY(document.setContent(read(exportDay()), false));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.attribute("xmlns:n1"),
                 QStringLiteral("urn:StandardAuditFile-Taxation-CashRegister:NO"));
        const QDomElement header = root.firstChildElement("n1:header");
        QCOMPARE(childText(header, "n1:startDate"), QStringLiteral("2025-03-05"));
        QCOMPARE(childText(header, "n1:curCode"), QStringLiteral("NOK"));
        const QDomElement cashRegister = root.firstChildElement("n1:company")
                                             .firstChildElement("n1:location")
                                             .firstChildElement("n1:cashregister");
        // Expected by time: the drawer at 08:00, the row without a receipt at 08:30, the X report
        // at 12:30 and the Z report at 13:00. Saved receipts that exist come as transactions and
        // not as events.
        const auto events = elements(cashRegister, "n1:event");
        QCOMPARE(events.size(), 4);
        QCOMPARE(childText(events[0], "n1:eventText"), QStringLiteral("skuff"));
        QVERIFY(events[1].firstChildElement("n1:eventReport").isNull()); // the receipt it names is missing
        QCOMPARE(childText(events[2].firstChildElement("n1:eventReport"), "n1:reportType"),
                 QStringLiteral("X report"));
        QVERIFY(cashRegister.lastChildElement("n1:event").nextSiblingElement("n1:event").isNull());
        const auto transactions = elements(cashRegister, "n1:cashtransaction");
        // The seven receipts of the day, the cancelled one included. The log row without a receipt
        // adds none.
        QCOMPARE(transactions.size(), 7);
        // Looked up by receipt number, so the checks do not hang on the order of the transactions.
        QHash<QString, QDomElement> byNr;
        for (const QDomElement& t : transactions)
            byNr.insert(childText(t, "n1:nr"), t);
        QCOMPARE(childText(byNr["1001"], "n1:transType"), QStringLiteral("11-1"));
        QCOMPARE(childText(byNr["1007"], "n1:transType"), QStringLiteral("11-2"));
        QVERIFY(byNr["1001"].firstChildElement("n1:eventText").isNull());
        QCOMPARE(childText(byNr["1001"], "n1:empID"), QStringLiteral("7"));
        QCOMPARE(childText(byNr["1002"], "n1:empID"), QStringLiteral("8"));
        // 1085.00 kroner at a rate of 10.85 is 100.00 euro. The rate is written with six decimals.
        const QDomElement euro = byNr["1003"].firstChildElement("n1:payment");
        QCOMPARE(childText(euro, "n1:curCode"), QStringLiteral("EUR"));
        QCOMPARE(childText(euro, "n1:exchRt"), QStringLiteral("10.850000"));
        QCOMPARE(childText(euro, "n1:paidAmnt"), QStringLiteral("100.00"));
        QCOMPARE(childText(byNr["1002"].firstChildElement("n1:payment"), "n1:paymentRefID"),
                 QStringLiteral("T10020"));
        // The receipt has two payment rows, but the rounding tender is exported as a rounding
        // element and not as a second payment.
        QCOMPARE(elements(byNr["1004"], "n1:payment").size(), 1);
        QCOMPARE(childText(byNr["1004"].firstChildElement("n1:rounding"), "n1:roundingAmnt"),
                 QStringLiteral("-0.40"));
        // A negative total makes both the transaction and its line a D entry.
        QCOMPARE(childText(byNr["1005"], "n1:amntTp"), QStringLiteral("D"));
        QCOMPARE(childText(byNr["1005"].firstChildElement("n1:ctLine"), "n1:amntTp"), QStringLiteral("D"));
        QCOMPARE(childText(byNr["1006"], "n1:voidTransaction"), QStringLiteral("true"));
        QCOMPARE(childText(byNr["1001"], "n1:voidTransaction"), QStringLiteral("false"));
        QCOMPARE(childText(byNr["1007"], "n1:receiptCopyNum"), QStringLiteral("1"));
        QCOMPARE(childText(byNr["1001"], "n1:receiptCopyNum"), QStringLiteral("0"));
        // Code values keep the code lists' leading zeros.
        QVERIFY(read(exportDay()).contains("<n1:predefinedBasicID>04003</n1:predefinedBasicID>"));
    }

    // Choice 5 takes its bounds from the two dates. The other choices count from the given moment
    // and get null dates.
    void periodBounds_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QDateTime>("row");
        QTest::addColumn<bool>("inside");
        const QDate march1(2025, 3, 1), march3(2025, 3, 3);
        QTest::newRow("interval first second")
            << 5 << march1 << march3 << QDateTime(march1, QTime(0, 0)) << true;
        // The end date counts as a whole day: its last second is inside, and midnight after it is
        // outside.
        QTest::newRow("interval last second")
            << 5 << march1 << march3 << QDateTime(march3, QTime(23, 59, 59)) << true;
        QTest::newRow("interval next day")
            << 5 << march1 << march3 << QDateTime(march3.addDays(1), QTime(0, 0)) << false;
        QTest::newRow("interval day before")
            << 5 << march1 << march3 << QDateTime(march1.addDays(-1), QTime(23, 59, 59)) << false;
        // The last hour leaves out its own starting point: 3599 seconds back is inside, 3600 is
        // outside.
        QTest::newRow("last hour inside") << 1 << QDate() << QDate() << saftDay.addSecs(-3599) << true;
        QTest::newRow("last hour outside") << 1 << QDate() << QDate() << saftDay.addSecs(-3600) << false;
        QTest::newRow("yesterday") << 3 << QDate() << QDate() << saftDay.addDays(-1) << true;
        QTest::newRow("not today") << 2 << QDate() << QDate() << saftDay.addDays(-1) << false;
    }
    void periodBounds()
    {
        QFETCH(int, choice);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QDateTime, row);
        QFETCH(bool, inside);
        // The id 900 is clear of the ids used by the day's rows, so the count below sees this row
        // alone.
        connection().exec(
            "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT) VALUES (900, '7', 1, ?)", {row});
        // Uses the fixed time and not the clock, which the exports of earlier tests may have
        // moved.
        const SaftPeriod period(SaftPeriod::Choice(choice), saftDay, from, to);
        // Runs the filter in a real query. Its text is appended to an existing condition and its
        // values are bound separately, so both have to fit together. The count is 1 when the row
        // is inside the period and 0 otherwise.
        const int count =
            connection()
                .query("SELECT COUNT(*) FROM LOGG WHERE LO_ID = 900" + period.GetLogPeriodFilter(),
                       period.filterValues())
                .value(0, 0)
                .toInt();
        // Deleted before the comparison, because a failing QCOMPARE leaves the function and the
        // next data row would meet the same id.
        connection().exec("DELETE FROM LOGG WHERE LO_ID = 900");
        QCOMPARE(count == 1, inside);
    }

    // A line that names its product in another case is still that product: the article and its group
    // stand in the master data, once.
    void productNamedInAnotherCase()
    {
        connection().exec("INSERT INTO VAREGRP (VGR_ID, VGR_NAVN) VALUES ('2', 'Drikke')");
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_VGR_ID) VALUES ('Te1', 'Te', '2')");
        // The ids 10011 and 10021 lie next to the receipts' own lines, 10010 and 10020. The
        // product Te1 is named in two other spellings, neither of which matches it exactly.
        connection().exec(
            "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, "
            "OL_MVASATS) VALUES (10011, 1001, 'te1', 1, 10, 0, 25), (10021, 1002, 'TE1', 1, 10, 0, 25)");
        QDomDocument document;
        // Only remembered here and checked after the rows are gone, since QVERIFY would leave the
        // function and skip the deletes.
        const bool parsed = document.setContent(read(exportDay()), false);
        connection().exec("DELETE FROM ORDRELINJE WHERE OL_ID IN (10011, 10021)");
        // Order lines, product and group are removed in the reverse of the order they were added,
        // so no row is left pointing at a deleted one.
        connection().exec("DELETE FROM VARE WHERE VA_ID = 'Te1'");
        connection().exec("DELETE FROM VAREGRP WHERE VGR_ID = '2'");
        QVERIFY(parsed);
        const QDomElement company = document.documentElement().firstChildElement("n1:company");
        QStringList articles;
        for (const QDomElement& article : elements(company.firstChildElement("n1:articles"), "n1:article"))
            articles << childText(article, "n1:artID");
        // Both spellings must lead to the single article, written as the product table has it.
        QCOMPARE(articles, QStringList({"Te1", "V1"}));
        QStringList groups;
        // The basics hold several kinds of codes, and type 04 picks out the article groups. The
        // group ids in the list below start with that type, so group 2 reads 04-2.
        for (const QDomElement& basic : elements(company.firstChildElement("n1:basics"), "n1:basic"))
            if (childText(basic, "n1:basicType") == "04")
                groups << childText(basic, "n1:basicID");
        QCOMPARE(groups, QStringList({"04--100", "04-1", "04-2"}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSaftExport)
#include "tst_db_saftexport.moc"
