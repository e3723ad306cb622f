/*
 * Runs the settlement window's approval against a test database and checks the Z report it leaves
 * behind: on the recording printer, as a text file under Z, as XML in XZRAPPORT and as an
 * attachment in VEDLEGG. A Rig joins one report and one settlement to scripted answers, a fixed
 * clock and recording partners. An approval takes Open, ShowResultPage and ApproveSettlement in
 * that order, with the prompter's answers queued before the questions come. The database lives for
 * the whole class, while init() sets up the shop again with a single cash sale before each test.
 */
#include "XZReportFixture.h"

#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/log/Logger.h"
#include "settlement/Kasseoppgjor.h"
#include "settlement/XZReport.h"
#include "SettlementRig.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <utility>

namespace {

// The amount that a report line of the form "LABEL : amount" shows last, or "" without such a line.
QString zLineAmount(const QStringList& lines, int from, const QString& label)
{
    // The first matching line from the given start wins. Empty parts are skipped, so the padding
    // between columns counts as one separator: "SUM KASSE:     99,50" gives "99,50".
    for (int i = from; i < lines.size(); ++i)
        if (lines[i].contains(label))
            return lines[i].trimmed().section(QLatin1Char(' '), -1, -1, QString::SectionSkipEmpty);
    return {};
}

// Finds the first line containing the text and gives -1 when there is none, so callers check the
// result before they use it as a position in the list.
int zLineIndex(const QStringList& lines, const QString& text)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

} // namespace

// The approval's Z report through the settlement's own steps.
class TestDbZReportApproval : public QObject
{
    Q_OBJECT

private:
    // Exists from initTestCase to cleanupTestCase; c() dereferences it and may be used only
    // between the two.
    std::unique_ptr<TestDatabase> database_;
    db::Connection& c() { return database_->connection(); }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // settlement goes before the report, and both go before the ini, prompter, clock, logger and
    // printer they were built with.
    struct Rig
    {
        IniDocument ini;
        ScriptedPrompter prompter;
        TLogger logger;
        // Late on the same day as the fixture receipts, which are stamped 10:00 and 11:00.
        ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(22, 15, 30))};
        RecordingJobPrinter printer;
        RecordingSettlementPartners partners;
        std::unique_ptr<XZReport> report;
        std::unique_ptr<TfrmKasseoppgjor> settlement;

        TfrmKasseoppgjor& make(db::Connection& connection, const QString& folder)
        {
            // The report is built first because the settlement's services need it, yet its inputs
            // callback reads the settlement. The callback therefore looks through this rig when it
            // is called, not now, while the settlement pointer is still null. The rig has to stay
            // where it is, and the connection has to outlive it.
            report = std::make_unique<XZReport>(XZReportServices{
                connection,
                ini,
                prompter,
                clock,
                logger,
                &printer,
                std::nullopt,
                folder,
                QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                [this, &connection](bool) { return XZReportInputsFrom(*settlement, connection, ini, {}); },
                {}});
            KasseoppgjorServices s{.connection = connection,
                                   .ini = ini,
                                   .prompter = prompter,
                                   .logger = logger,
                                   .clock = clock,
                                   .report = *report,
                                   .programFolder = folder,
                                   .partners = &partners};
            settlement = std::make_unique<TfrmKasseoppgjor>(s);
            return *settlement;
        }
    };

    // A Z approved over a cash sale of 99,60 paid 99,50 and rounded, a card sale of 90,00 and, when given,
    // a payment with the second bank tender; 100 kr counted in cash.
    struct ApprovedZ
    {
        // Both members stay empty when an approval step fails, so the caller's comparisons fail on
        // empty values.
        QStringList lines;
        QDomDocument report;
    };
    ApprovedZ approveZ(const QString& secondBankPayment)
    {
        // init() has already booked receipt 1 for 100 kr. It is removed here, payments and lines
        // before the orders, so that the number can be used again and the expected totals come
        // from the receipts below alone.
        c().exec("DELETE FROM BETALING");
        c().exec("DELETE FROM ORDRELINJE");
        c().exec("DELETE FROM ORDRE");
        const QDateTime morning(QDate(2026, 3, 5), QTime(10, 0));
        // Tender 100 carries the rounding: 99.50 in cash plus 0.10 makes up the sale of 99.60.
        addFixtureReceipt(c(), 1, 0, morning, {{"V1", "1", "99.60", "0", "15"}},
                          {{1, "99.50"}, {100, "0.10"}});
        addFixtureReceipt(c(), 2, 0, morning, {{"V2", "1", "90", "0", "25"}}, {{2, "90"}});
        // Kept in a named variable because the receipt below is given a bare pointer into it,
        // which must stay valid throughout the call.
        const QByteArray secondBank = secondBankPayment.toLatin1();
        if (!secondBank.isEmpty())
            addFixtureReceipt(c(), 3, 0, morning, {{"V3", "1", "50", "0", "25"}},
                              {{10, secondBank.constData()}});
        ApprovedZ z;
        // The shop's tenders 10 and 13 are inactive: listed nowhere on the result page.
        if (c().query("SELECT COUNT(*) FROM BETALINGFORM WHERE BF_ID IN (10, 13) AND BF_AKTIV = 0")
                .value(0, 0)
                .toInt() != 2) {
            // QVERIFY returns without a value and cannot be used in a function that returns one.
            // qFail records the failure but does not leave the function, hence the explicit return
            // after it.
            QTest::qFail("tenders 10 and 13 are not inactive", __FILE__, __LINE__);
            return z;
        }
        Rig rig;
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        rig.prompter.expectQuestion("Er utskriften i orden ?", true);
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        s.reconcileButtonEnabled = false;
        if (!s.Open("K1", "Kari", false))
            return z;
        // The loop takes references so that the count lands in the settlement's own rows. It has
        // to come after Open and before the result page is shown.
        for (SettlementDenomination& d : s.denominations())
            if (d.Pe_Verdi == Money::fromUnits(100))
                d.OPL_OPPTALT = 1;
        s.ShowResultPage();
        if (!s.ApproveSettlement() || !rig.prompter.problems().isEmpty())
            return z;
        // The print file is named after the settlement's number and read as Latin-1, one byte for
        // each letter.
        QFile printFile(QDir(database_->folder()).filePath(QStringLiteral("Z/%1.txt").arg(s.Op_Id())));
        if (printFile.open(QIODevice::ReadOnly))
            z.lines = QString::fromLatin1(printFile.readAll()).split(QLatin1Char('\n'));
        const db::Rows stored = c().query(
            "SELECT XZR_RAPPORT FROM XZRAPPORT JOIN LOGG ON LO_XZR_ID = XZR_ID WHERE LO_LT_ID = 22");
        // With no such row, or with several, the document stays empty and lookups in it give empty
        // text.
        if (stored.size() == 1)
            z.report.setContent(stored.first("XZR_RAPPORT").toString());
        return z;
    }

    // The clerk accepts the settlement as it stands and the Z report's print.
    static bool approvedAsCounted(Rig& rig, TfrmKasseoppgjor& s)
    {
        // Same steps as approveZ but with nothing counted, over whatever receipts the test has
        // booked. Both answers are queued up front, since a single till asks them one after the
        // other.
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        rig.prompter.expectQuestion("Er utskriften i orden ?", true);
        s.reconcileButtonEnabled = false;
        if (!s.Open("K1", "Kari", false))
            return false;
        s.ShowResultPage();
        return s.ApproveSettlement() && rig.prompter.problems().isEmpty();
    }

    // The clerk accepts the settlement (the question on its print is the printer's to expect); false when
    // the approval failed.
    static bool approvedWhenPrinted(Rig& rig, TfrmKasseoppgjor& s)
    {
        rig.prompter.expectQuestion("Vil du akseptere oppgjøret ?", true);
        // A failed approval may end in an Exception, for example when the other writer holds a
        // lock. It becomes false so that the caller can try again; other exception types still end
        // the test.
        try {
            return s.ApproveSettlement();
        } catch (const Exception&) {
            return false;
        }
    }

    // Data shared by three tests, each fetching only the columns it needs. First row: 99,60 +
    // 90,00 = 189,60 before rounding, 99,50 + 90,00 = 189,50 after it, and 189,60 / 2 sales =
    // 94,80. The second row adds a sale of 50: 239,60 and 239,50, bank payments of 90 + 50 = 140,
    // and 239,60 / 3 = 79,87 when rounded.
    static void periods()
    {
        QTest::addColumn<QString>("secondBankPayment");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("bankPayments");
        QTest::addColumn<QString>("average");
        QTest::newRow("cash rounded, card") << QString() << "189,60"
                                            << "189,50"
                                            << "90.00"
                                            << "94,80";
        QTest::newRow("second bank tender too") << "50"
                                                << "239,60"
                                                << "239,50"
                                                << "140.00"
                                                << "79,87";
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The tests look for the approval's text files in the Z folder, so it is made before the
        // first approval.
        QDir(database_->folder()).mkpath("Z");
        QDir(database_->folder()).mkpath("X");
    }
    void cleanupTestCase() { database_.reset(); }
    // Qt calls this before each test function and again before each data row, so a row never sees
    // the settlements of the row before it.
    void init()
    {
        // The settlement's own rows go before the settlements they point to.
        c().exec("DELETE FROM VEDLEGG");
        c().exec("DELETE FROM OPPGJORSIGNATUR");
        c().exec("DELETE FROM OPPGJORBETALING");
        c().exec("DELETE FROM OPPGJORLINJE");
        setUpSettlementShop(c());
        addFixtureReceipt(c(), 1, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)),
                          {{"V1", "1", "100", "0", "15"}}, {{1, "100"}});
    }

    // Follows one settlement number through everything the approval leaves: the file name, the
    // printed report number, the LOGG row that joins report and settlement, and the attachment.
    void approvalKeepsTheZReportOfItsSettlement()
    {
        Rig rig;
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(approvedAsCounted(rig, s));
        const qint64 id = s.Op_Id();
        const QString text = QDir(database_->folder()).filePath(QStringLiteral("Z/%1.txt").arg(id));
        QVERIFY(QFileInfo::exists(text));
        QVERIFY(rig.printer.played.first().contains(QStringLiteral("Rapport nr  : %1").arg(id)));
        const db::Rows journal = c().query("SELECT LO_XZR_ID, LO_OP_ID FROM LOGG WHERE LO_LT_ID = 22");
        // Checked before first() is used below; a failed comparison leaves the test here.
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal.first("LO_OP_ID").toLongLong(), id);
        QCOMPARE(c().query("SELECT COUNT(*) FROM XZRAPPORT WHERE XZR_ID = ?", {journal.first("LO_XZR_ID")})
                     .value(0, 0)
                     .toInt(),
                 1);
        // The attachment is found by its full path, so the path built here must match the stored
        // one character for character.
        QCOMPARE(c().query("SELECT VLG_OP_ID FROM VEDLEGG WHERE VLG_FILNAVN = ?", {text})
                     .first("VLG_OP_ID")
                     .toLongLong(),
                 id);
    }

    // Two settlements over separate connections are both open before either is approved. The
    // second approval is started from inside the first one's printing, when the first is only half
    // done. Whether it then succeeds or has to be repeated, each settlement must end with its own
    // number on paper, in its file and in the database.
    void twoWritersOnOneDatabaseNeverGiveTwoZReportsOneNumber()
    {
        db::DataLink link = database_->dataLink();
        // The second writer gives up soon on a lock the first one holds, and tries again later.
        link.setValue(QStringLiteral("Command Timeout"), QStringLiteral("1"));
        db::Connection other(link);
        Rig first;
        Rig second;
        TfrmKasseoppgjor& a = first.make(c(), database_->folder());
        TfrmKasseoppgjor& b = second.make(other, database_->folder());
        for (TfrmKasseoppgjor* s : {&a, &b}) {
            s->reconcileButtonEnabled = false;
            QVERIFY(s->Open("K1", "Kari", false));
            s->ShowResultPage();
        }
        // The print question is queued when a report has been played, not beforehand, so an
        // approval that fails before printing leaves no unanswered expectation behind. The pointer
        // is captured by value because the loop variable is gone by the time the callback runs.
        for (Rig* rig : {&first, &second})
            rig->printer.afterPlay = [rig] { rig->prompter.expectQuestion("Er utskriften i orden ?", true); };
        bool secondApproved = false;
        bool secondTried = false;
        // Copied before the callback is replaced; calling the member itself from the new callback
        // would recurse without end.
        const auto printedFirst = first.printer.afterPlay;
        first.printer.afterPlay = [&] {
            printedFirst();
            // The second till approves while the first one's Z report is coming out of the printer.
            if (!std::exchange(secondTried, true))
                secondApproved = approvedWhenPrinted(second, b);
        };
        QVERIFY(approvedWhenPrinted(first, a));
        // By now the first approval has finished and no longer stands in the way.
        if (!secondApproved)
            QVERIFY(approvedWhenPrinted(second, b));
        for (Rig* rig : {&first, &second})
            QVERIFY2(rig->prompter.problems().isEmpty(), qPrintable(rig->prompter.problems()));

        QVERIFY(a.Op_Id() != b.Op_Id());
        const QList<std::pair<Rig*, qint64>> tills{{&first, a.Op_Id()}, {&second, b.Op_Id()}};
        for (const auto& [rig, id] : tills) {
            const QString number = QStringLiteral("Rapport nr  : %1").arg(id);
            // The last print counts, since a till that had to repeat its approval may have printed
            // an earlier attempt too.
            QVERIFY2(rig->printer.played.last().contains(number), qPrintable(number));
            const QString text = QDir(database_->folder()).filePath(QStringLiteral("Z/%1.txt").arg(id));
            QVERIFY(readWholeFile(text).contains(number.toLatin1()));
        }
        const db::Rows stored = c().query("SELECT XZR_RAPPORT, LO_OP_ID FROM XZRAPPORT JOIN LOGG ON "
                                          "LO_XZR_ID = XZR_ID WHERE LO_LT_ID = 22");
        QCOMPARE(stored.size(), 2);
        QSet<qint64> settled;
        for (int r = 0; r < stored.size(); ++r) {
            QDomDocument report;
            QVERIFY(report.setContent(stored.value(r, "XZR_RAPPORT").toString()));
            const qint64 id = stored.value(r, "LO_OP_ID").toLongLong();
            // A missing reportID gives empty text and fails here as well.
            QCOMPARE(report.elementsByTagName(QStringLiteral("n1:reportID")).at(0).toElement().text(),
                     QString::number(id));
            settled.insert(id);
        }
        // Comparing as a set shows that the two rows belong to different settlements, which the
        // row count alone would not.
        QCOMPARE(settled, QSet<qint64>({a.Op_Id(), b.Op_Id()}));
    }

    void theStoredZReportKeepsTheTendersLetters()
    {
        addFixtureReceipt(c(), 2, 0, QDateTime(QDate(2026, 3, 5), QTime(11, 0)),
                          {{"V1", "1", "100.30", "0", "15"}}, {{1, "100"}, {100, "0.30"}});
        Rig rig;
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(approvedAsCounted(rig, s));
        const QString text = QDir(database_->folder()).filePath(QStringLiteral("Z/%1.txt").arg(s.Op_Id()));
        QFile printFile(text);
        QVERIFY(printFile.open(QIODevice::ReadOnly));
        // In Latin-1 the letter Ø is the single byte D8, and the file is compared as raw bytes.
        QVERIFY(printFile.readAll().contains("RESERVEL\xD8SNING"));
        const QString stored = c().query("SELECT VLG_INNHOLD FROM VEDLEGG WHERE VLG_FILNAVN = ?", {text})
                                   .first("VLG_INNHOLD")
                                   .toString();
        QVERIFY2(stored.contains(QStringLiteral("RESERVELØSNING")), qPrintable(stored));
        // A lone D8 byte followed by S is not valid UTF-8, so decoding the file with the wrong
        // encoding would leave a replacement character in the stored text.
        QVERIFY(!stored.contains(QChar::ReplacementCharacter));
    }

    void zReportTurnoverCountsTheRoundingOnce_data() { periods(); }
    // The rounding of 0,10 is the whole difference between the two turnover lines. Counted twice,
    // it would turn 189,60 into 189,70 or 189,50 into 189,40.
    void zReportTurnoverCountsTheRoundingOnce()
    {
        QFETCH(QString, secondBankPayment);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, average);
        const ApprovedZ z = approveZ(secondBankPayment);
        QCOMPARE(zLineAmount(z.lines, 0, QStringLiteral("OMS. F\u00d8R AVRUNDING")), before);
        QCOMPARE(zLineAmount(z.lines, 0, QStringLiteral("OMS. ETTER AVRUNDING")), after);
        QCOMPARE(zLineAmount(z.lines, 0, QStringLiteral("GJ.SN. OMS. PR. SALG")), average);
        // The XML writes the same figure with a point. replace() changes the string in place, so
        // it works on a copy of the fetched value.
        QCOMPARE(z.report.elementsByTagName(QStringLiteral("n1:totalCashSaleAmnt")).at(0).toElement().text(),
                 QString(before).replace(QLatin1Char(','), QLatin1Char('.')));
    }

    void zReportListsTheTendersOfTheResultPage_data() { periods(); }
    // Cuts the tender block out of the print, from its heading to the first TOTALT line below it,
    // and checks which tenders it names. Its totals must then agree with the reconciliation
    // section further down.
    void zReportListsTheTendersOfTheResultPage()
    {
        QFETCH(QString, secondBankPayment);
        const ApprovedZ z = approveZ(secondBankPayment);
        const QStringList& lines = z.lines;
        // The heading ends with the name of the clerk given to Open, and the spacing between the
        // columns has to match exactly.
        const int head = zLineIndex(lines, QStringLiteral("BETALINGFORM              KASSE     Kari"));
        QVERIFY(head >= 0);
        int total = head + 1;
        while (total < lines.size() && !lines[total].contains(QStringLiteral("TOTALT")))
            ++total;
        QVERIFY(total < lines.size());
        const QString block = lines.mid(head + 1, total - head - 1).join(QLatin1Char('\n'));
        // The bytes C3 98 are Ø in UTF-8, which is why the text is converted with fromUtf8 before
        // the search.
        for (const char* hidden : {"\xc3\x98REAVRUNDING", "SENTERKORT", "TIL KONTO"})
            QVERIFY2(!block.contains(QString::fromUtf8(hidden)), qPrintable(block));
        QVERIFY2(block.contains(QStringLiteral("KONTANT")), qPrintable(block));
        // The last two words of the line are the register's total and the counted total. value()
        // gives an empty string when the line is too short.
        const QStringList totals = lines[total].trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int reconciliation = zLineIndex(lines, QStringLiteral("AVSTEMMING"));
        // Also catches a missing section, whose index would be -1.
        QVERIFY(reconciliation > total);
        QCOMPARE(totals.value(totals.size() - 2),
                 zLineAmount(lines, reconciliation, QStringLiteral("SUM KASSE:")));
        QCOMPARE(totals.last(), zLineAmount(lines, reconciliation, QStringLiteral("SUM OPPTALT:")));
    }

    void zReportPaymentsNameTheTenderTheSettlementBooks_data() { periods(); }
    // A payment made with tender 10 must appear under tender 2, both in the XML and in BETALING.
    // With the second data row, type 2 shows 90 + 50 = 140.00 and type 10 is absent.
    void zReportPaymentsNameTheTenderTheSettlementBooks()
    {
        QFETCH(QString, secondBankPayment);
        QFETCH(QString, bankPayments);
        const ApprovedZ z = approveZ(secondBankPayment);
        QMap<QString, QString> payments;
        const QDomNodeList entries = z.report.elementsByTagName(QStringLiteral("n1:reportPayment"));
        // A later entry replaces an earlier one of the same type, so separate entries of 90 and 50
        // for type 2 would not pass as 140.00.
        for (int i = 0; i < entries.size(); ++i)
            payments.insert(entries.at(i).firstChildElement(QStringLiteral("n1:paymentType")).text(),
                            entries.at(i).firstChildElement(QStringLiteral("n1:paymentAmnt")).text());
        QCOMPARE(payments.value(QStringLiteral("2")), bankPayments);
        QVERIFY(!payments.contains(QStringLiteral("10")));
        // In the second data row approveZ booked a payment with tender 10, so a count of zero
        // means that the approval moved it to another tender.
        QCOMPARE(c().query("SELECT COUNT(*) FROM BETALING WHERE BT_BF_ID = 10").value(0, 0).toInt(), 0);
    }

    void aSettlementSignedOnThePadPrintsAsSigned_data()
    {
        QTest::addColumn<bool>("signs");
        QTest::addColumn<QString>("signatureLine");
        QTest::newRow("signed") << true << "** Signert digitalt **";
        QTest::newRow("not signed") << false << QStringLiteral("EKSPEDITØRENS SIGNATUR");
    }
    // The pad is switched on in both rows, and only the partner's answer differs. Signature 77
    // points to the row inserted here and must replace the line for signing by hand.
    void aSettlementSignedOnThePadPrintsAsSigned()
    {
        QFETCH(bool, signs);
        QFETCH(QString, signatureLine);
        c().exec("DELETE FROM SIGNATUR");
        c().exec("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (77, ?)", {QByteArray("jpg")});
        Rig rig;
        rig.ini.WriteString("SignaturePad", "Enabled", "1");
        if (signs)
            rig.partners.signature = 77;
        TfrmKasseoppgjor& s = rig.make(c(), database_->folder());
        QVERIFY(approvedAsCounted(rig, s));
        // The partner is asked exactly once, whether or not it gives a signature.
        QCOMPARE(rig.partners.calls, QStringList({QStringLiteral("signature")}));
        const QStringList& printed = rig.printer.played.first();
        QVERIFY2(printed.filter(signatureLine).size() == 1, qPrintable(printed.join('\n')));
        // The filter above already covers the signed row; this one makes sure that an unsigned
        // report does not carry the digital mark.
        QCOMPARE(printed.filter(QStringLiteral("** Signert digitalt **")).size(), signs ? 1 : 0);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbZReportApproval)
#include "tst_db_zreportapproval.moc"
