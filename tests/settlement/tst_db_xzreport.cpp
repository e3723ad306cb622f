/*
 * Builds X and Z reports over prepared receipts and checks the printed lines, the text and XML
 * files, and the database rows that come out. A test fills the shop's tables with fill() or
 * addFixtureReceipt(), adjusts the inputs, and gets a new XZReport from report(), which works on
 * the fixture's own printer, clock, prompter and settings. BuildXZReport() prints and writes the
 * files; SaveXZReport() then stores the result and a journal event. Since the fakes and the
 * database are shared, init() renews them between tests, all but the clock.
 */
#include "XZReportFixture.h"

#include "fiscal/SaftEventReport.h"
#include "fiscal/SaftExport.h"
#include "fiscal/SaftPeriod.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "settlement/XZReport.h"
#include "settlement/XZReportFormat.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

// The X report's file name is made from this moment, giving "2026-03-05 221530".
const QDateTime reportMoment(QDate(2026, 3, 5), QTime(22, 15, 30));

// The values travel through the test data as int and are cast back before fill(), which spares
// registering the enum as a meta type.
enum class XZPeriod
{
    Empty,
    ForeignCurrency,
    CreditSale,
    Returns,
    GiftCards
};

// The name is padded with blanks to 50 characters, so the report has to cope with trailing blanks.
// Amounts are parsed in the C locale, so "1480.50" reads the same on any machine.
SettlementTender xzTender(qint64 id, const char* name, const char* currency, bool affectsSales,
                          const char* booked, const char* counted)
{
    SettlementTender t;
    t.BF_ID = id;
    t.BF_NAVN = QString::fromUtf8(name).leftJustified(50);
    t.BF_VU_ID = QString::fromLatin1(currency);
    t.affectsSales = affectsSales;
    t.OB_BELOP = Money::parse(QString::fromLatin1(booked), QLocale::c());
    t.OB_OPPTALT = Money::parse(QString::fromLatin1(counted), QLocale::c());
    return t;
}

// The differences are derived last, from the fields set above them. For the NOK row in xzInputs()
// the difference is 2500 - 2480.50 = 19.50, and the total adds the float's own difference to that.
SettlementCurrency xzCurrency(const char* code, const char* ub, const char* ib, const char* counted,
                              const char* booked)
{
    SettlementCurrency c;
    c.memVu_Id = QString::fromLatin1(code);
    c.memOp_Vekslepenger = Money::parse(QString::fromLatin1(ub), QLocale::c());
    c.memOp_VekslepengerIB = Money::parse(QString::fromLatin1(ib), QLocale::c());
    c.memOp_SumOpptalt = Money::parse(QString::fromLatin1(counted), QLocale::c());
    c.memOp_SumKasse = Money::parse(QString::fromLatin1(booked), QLocale::c());
    c.memOp_Differanse = c.memOp_SumOpptalt - c.memOp_SumKasse;
    c.memOp_TotalDifferanse = c.memOp_Differanse + c.memOp_VekslepengerDifferanse();
    return c;
}

// The id 7 becomes the name of the Z files and the report id in the XML, which zFile() and several
// tests count on.
XZReportInputs xzInputs(bool foreign)
{
    XZReportInputs in;
    in.Op_Id = 7;
    in.An_Id = QStringLiteral("K1");
    in.An_Navn = QStringLiteral("Kari");
    in.ForeignCurrencyInUse = foreign;
    in.meAntKunder = QStringLiteral("42");
    in.Op_Kommentar = QStringLiteral("Telt to ganger");
    // The figures agree with the cash tender below: 1000 + 1480.50 = 2480.50 booked and 1000 +
    // 1500 = 2500 counted.
    in.memOppgjor.append(xzCurrency("NOK", "1500", "1000", "2500", "2480.50"));
    in.aqryOppgjorBetaling.append(xzTender(1, "KONTANT", "NOK", true, "1480.50", "1500"));
    in.aqryOppgjorBetaling.append(xzTender(2, "BANKKORT", "NOK", true, "0", "0"));
    // The tender that does not affect sales goes in the second list, apart from the sales tenders.
    in.aqryOppgjorBetaling2.append(xzTender(11, "KASSEUTTAK", "NOK", false, "-200", "-200"));
    if (foreign) {
        // EUR is counted exactly as booked, while SEK is in use with nothing but zeros, so the
        // golden report covers both a currency with money and one without.
        in.memOppgjor.append(xzCurrency("EUR", "50", "50", "20", "20"));
        in.memOppgjor.append(xzCurrency("SEK", "0", "0", "0", "0"));
        in.aqryOppgjorBetaling.append(xzTender(50, "EURO", "EUR", true, "234.50", "234.50"));
        in.aqryOppgjorBetaling.append(xzTender(51, "SVENSKE KRONER", "SEK", true, "0", "0"));
    }
    SettlementDenomination note;
    note.Vu_Id = QStringLiteral("NOK");
    note.Pe_Navn = QStringLiteral("200-lapp");
    note.OPL_VEKSLEPENGER = 5;
    note.OPL_OPPTALT = 7;
    in.aqryOppgjor.append(note);
    in.VekslepengerIB = Money::fromUnits(1000);
    // This equals the sales that fill() makes for the foreign currency period: 1000 + 2 × 117.45 =
    // 1234.90.
    in.SalesExclGiftCards = Money::parse(QStringLiteral("1234.90"), QLocale::c());
    return in;
}

QString saftXsd()
{
    return TestEnvironment::standardsDir() +
           QStringLiteral("/saft-cash-register/Norwegian_SAF-T_Cash_Register_Schema_v_1.00.xsd");
}

} // namespace

// The X and Z report over the unsettled period: the print file, the event report and its record.
class TestDbXZReport : public QObject
{
    Q_OBJECT

private:
    // Made once for the class, since upgrading the schema is done only in initTestCase().
    std::unique_ptr<TestDatabase> database_;
    IniDocument ini_;
    ScriptedPrompter prompter_;
    ManualClock clock_{reportMoment};
    TLogger logger_;
    // Reports get the address of this member, so init() assigns a new value to it and leaves the
    // object in place.
    RecordingJobPrinter printer_;
    XZReportInputs inputs_;

    db::Connection& c() { return database_->connection(); }
    QString folder() const { return database_->folder(); }

    // Each call gives a new report on the same fakes. The inputs are fetched through a callback
    // that copies inputs_ when it is called, so a test must have them ready before it builds. The
    // Norwegian locale is why printed amounts have a decimal comma.
    std::unique_ptr<XZReport> report()
    {
        XZReportServices s{c(),
                           ini_,
                           prompter_,
                           clock_,
                           logger_,
                           &printer_,
                           std::nullopt,
                           folder(),
                           QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                           [this](bool) { return inputs_; },
                           {}};
        return std::make_unique<XZReport>(s);
    }

    // Writes the receipts of one period. A line gives product, quantity, price, discount percent
    // and VAT percent, and a trailing 1 marks it deleted; a payment gives the payment form and the
    // amount. The tests rely on line and payment ids being the receipt number times ten plus the
    // position, so 21 is the first line of receipt 2.
    void fill(XZPeriod period)
    {
        const QDateTime morning(reportMoment.date(), QTime(9, 5));
        switch (period) {
        case XZPeriod::Empty:
            break;
        case XZPeriod::ForeignCurrency:
            // The shop may already have payment form 50, and then the insert adds nothing instead
            // of clashing.
            c().exec("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID) SELECT 50, 'EURO', 'EUR' WHERE NOT "
                     "EXISTS "
                     "(SELECT 1 FROM BETALINGFORM WHERE BF_ID = 50)");
            addFixtureReceipt(c(), 1, 0, morning, {{"V1", "1", "1000", "0", "15"}}, {{1, "1000"}});
            addFixtureReceipt(c(), 2, 0, morning.addSecs(3600), {{"V2", "2", "117.45", "0", "25"}},
                              {{50, "234.50"}, {100, "-0.40"}});
            break;
        case XZPeriod::CreditSale:
            // The kept line gives 2 × 50 = 100, which is the whole payment on form 6; the deleted
            // line of 30 is not paid for.
            addFixtureReceipt(c(), 1, 0, morning,
                              {{"V1", "2", "50", "0", "15"}, {"V3", "1", "30", "0", "25", 1}}, {{6, "100"}});
            // The discount is a percentage: 20 less 10 percent is the 18 paid.
            addFixtureReceipt(c(), 2, 0, morning, {{"V3", "1", "20", "10", "25"}}, {{1, "18"}});
            break;
        case XZPeriod::Returns:
            addFixtureReceipt(c(), 1, 0, morning, {{"V1", "1", "80", "0", "15"}}, {{1, "80"}});
            // A quantity of -1 makes this a return, and the 40 is paid back as a negative cash
            // payment.
            addFixtureReceipt(c(), 2, 0, morning.addSecs(7200), {{"V2", "-1", "40", "0", "25"}},
                              {{1, "-40"}});
            // Gives the returned line, id 21, its reason.
            c().exec("INSERT INTO ORDRELINJEGRUNN (OLG_OL_ID, OLG_GR_ID) VALUES (21, 1)");
            // Receipt 3 has status 1 and no payment, unlike the two before it.
            addFixtureReceipt(c(), 3, 1, morning, {{"V1", "1", "80", "0", "15"}}, {});
            // One negative and one positive movement, so the golden file covers both signs.
            c().exec("INSERT INTO KASSEUTTAK (KAU_ID, KAU_AN_ID, KAU_TIDSPUNKT, KAU_BELOP) VALUES (1, 'K1', "
                     "?, -200), "
                     "(2, 'K1', ?, 150)",
                     {morning.addSecs(600), morning.addSecs(4000)});
            break;
        case XZPeriod::GiftCards:
            // The first receipt sells a gift card for 500. The second pays 300 as 200 on form 4
            // and 100 on form 3, and the third pays 60 with 100 in cash and 40 back on form 3.
            addFixtureReceipt(c(), 1, 0, morning, {{"GK", "1", "500", "0", "0"}}, {{1, "500"}});
            addFixtureReceipt(c(), 2, 0, morning, {{"V1", "1", "300", "0", "15"}}, {{4, "200"}, {3, "100"}});
            addFixtureReceipt(c(), 3, 0, morning, {{"V2", "1", "60", "0", "25"}}, {{1, "100"}, {3, "-40"}});
            break;
        }
    }

    // The document is read without namespace processing, so elements are looked up by their full
    // name with the n1: prefix. The returned element stays usable after the local document is
    // gone, because QDom nodes are reference counted. If the file cannot be parsed, the element is
    // null and its texts are empty, so the comparisons fail.
    QDomElement eventReportOf(const TXZReportResult& result)
    {
        QDomDocument document;
        document.setContent(readWholeFile(result.AFileName));
        return document.documentElement();
    }

    QString zFile(const QString& suffix) { return QDir(folder()).filePath(QStringLiteral("Z/7") + suffix); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }
    void init()
    {
        // The clock is not reset here, so a test that moves it has to set it back to reportMoment.
        setUpSettlementShop(c());
        // The folders are made anew because missingFolderFailsAfterThePaper() removes Z.
        QDir(folder()).mkpath(QStringLiteral("Z"));
        QDir(folder()).mkpath(QStringLiteral("X"));
        printer_ = RecordingJobPrinter();
        prompter_ = ScriptedPrompter();
        ini_ = IniDocument();
        inputs_ = xzInputs(false);
    }

    void goldenReports_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("zReport");
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<QString>("golden");
        QTest::newRow("empty X") << int(XZPeriod::Empty) << false << false << "xreport_empty.txt";
        QTest::newRow("empty Z") << int(XZPeriod::Empty) << true << false << "zreport_empty.txt";
        // The foreign flag has to go with this period, since it adds the EUR tender that the
        // receipts use.
        QTest::newRow("foreign currency")
            << int(XZPeriod::ForeignCurrency) << true << true << "zreport_foreign.txt";
        QTest::newRow("credit sale") << int(XZPeriod::CreditSale) << true << false << "zreport_credit.txt";
        QTest::newRow("returns") << int(XZPeriod::Returns) << true << false << "zreport_returns.txt";
        QTest::newRow("gift cards") << int(XZPeriod::GiftCards) << true << false << "zreport_giftcards.txt";
    }
    void goldenReports()
    {
        QFETCH(int, period);
        QFETCH(bool, zReport);
        QFETCH(bool, foreign);
        QFETCH(QString, golden);
        fill(XZPeriod(period));
        // Replaces the domestic inputs from init(), and must come before the build, which reads
        // them.
        inputs_ = xzInputs(foreign);
        bool printed = false;
        const auto result = report()->BuildXZReport(zReport, printed);
        QVERIFY(printed);
        QCOMPARE(printer_.played.size(), 1);
        // The result names the XML file; the text file lies beside it with the same base name, so
        // Z/7.xml leads to Z/7.txt.
        const QString text = QFileInfo(result->AFileName).path() + '/' +
                             QFileInfo(result->AFileName).completeBaseName() + QStringLiteral(".txt");
        QVERIFY2(matchesSettlementGolden(readWholeFile(text), golden), qPrintable(golden));
        QCOMPARE(result->IsZReport, zReport);
    }

    // Mode 2 keeps the report off paper and mode 1 asks first, except in automatic mode, where it
    // prints without asking. No setting, or another value such as 3, prints.
    void printModeDecidesThePaper_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("autoMode");
        QTest::addColumn<int>("answer"); // -1: no question
        QTest::addColumn<bool>("printed");
        QTest::newRow("default") << "" << false << -1 << true;
        QTest::newRow("asked, yes") << "1" << false << 1 << true;
        QTest::newRow("asked, no") << "1" << false << 0 << false;
        QTest::newRow("asking, automatic") << "1" << true << -1 << true;
        QTest::newRow("never") << "2" << false << -1 << false;
        QTest::newRow("other") << "3" << false << -1 << true;
    }
    void printModeDecidesThePaper()
    {
        QFETCH(QString, mode);
        QFETCH(bool, autoMode);
        QFETCH(int, answer);
        QFETCH(bool, printed);
        // An empty mode leaves the key unwritten, which tests the default and not an empty value.
        if (!mode.isEmpty())
            ini_.WriteString("General", "PrintZReportMode", mode);
        inputs_.AutoMode = autoMode;
        if (answer >= 0)
            prompter_.expectQuestion("Vil du skrive ut oppgjøret?", answer == 1);
        // Starts as the opposite of what is expected, so the test fails if the build never sets
        // it.
        bool wentToPaper = !printed;
        const auto result = report()->BuildXZReport(true, wentToPaper);
        QCOMPARE(wentToPaper, printed);
        QCOMPARE(printer_.played.size(), printed ? 1 : 0);
        // Both files are there even when nothing went to paper.
        QVERIFY(QFileInfo::exists(zFile(".txt")));
        QVERIFY(QFileInfo::exists(zFile(".xml")));
        QCOMPARE(result->AFileName, zFile(".xml"));
        QCOMPARE(prompter_.problems(), QString());
    }

    void nightSafeBagLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << ""
                               << "Nattsafe innkastnr: Ikke oppgitt";
        QTest::newRow("zero") << "0"
                              << "Nattsafe innkastnr: Ikke oppgitt";
        // The blanks around the number are trimmed before it is printed.
        QTest::newRow("number") << " 4711 "
                                << "Nattsafe innkastnr: 4711";
    }
    void nightSafeBagLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        inputs_.meNattsafeInnkastnummer = typed;
        bool printed = false;
        report()->BuildXZReport(true, printed);
        // This searches a list of lines, so the whole line has to match, not just a part of it.
        QVERIFY(printer_.played.first().contains(line));
    }

    void xReportIsNamedByItsTimeWithAnIdOfItsOwn()
    {
        bool printed = false;
        const auto first = report()->BuildXZReport(false, printed);
        QCOMPARE(QFileInfo(first->AFileName).fileName(), QStringLiteral("2026-03-05 221530.xml"));
        QVERIFY(QFileInfo::exists(QDir(folder()).filePath("X/2026-03-05 221530.txt")));
        // The lines are joined so that the text is looked for inside them; on the list itself only
        // a whole equal line would be found.
        QVERIFY(!printer_.played.first().join('\n').contains("Rapport nr"));
        // Moves the time to 22:16:31, so the second report gets another file name and does not
        // overwrite the first before both are read.
        clock_.advanceSecs(61);
        const auto second = report()->BuildXZReport(false, printed);
        const QDomElement a = eventReportOf(*first);
        const QDomElement b = eventReportOf(*second);
        QCOMPARE(a.firstChildElement("n1:reportType").text(), QStringLiteral("X report"));
        QVERIFY(a.firstChildElement("n1:reportID").text() != b.firstChildElement("n1:reportID").text());
        clock_.set(reportMoment);
    }

    // With no receipts the report still has to carry VAT, article group and payment entries with
    // zero amounts, not leave them out.
    void emptyPeriodHasZeroEntries()
    {
        bool printed = false;
        const auto result = report()->BuildXZReport(true, printed);
        const QDomElement root = eventReportOf(*result);
        QCOMPARE(root.firstChildElement("n1:reportID").text(), QStringLiteral("7"));
        QCOMPARE(root.firstChildElement("n1:registerID").text(), QStringLiteral("12_3"));
        const QDomNodeList vat = root.elementsByTagName("n1:reportCashSaleVat");
        QCOMPARE(vat.size(), 2);
        // The rates come in a fixed order here, with 15 percent second.
        QCOMPARE(vat.at(1).firstChildElement("n1:vatPerc").text(), QStringLiteral("15.00"));
        QCOMPARE(vat.at(1).firstChildElement("n1:cashSaleAmnt").text(), QStringLiteral("0.00"));
        const QDomElement group = root.elementsByTagName("n1:reportArtGroup").at(0).toElement();
        // With no sales there is still one group entry, under the id -100 and with a count of 0.
        QCOMPARE(group.firstChildElement("n1:artGroupID").text(), QStringLiteral("-100"));
        QCOMPARE(group.firstChildElement("n1:artGroupNum").text(), QStringLiteral("0"));
        const QDomElement payment = root.elementsByTagName("n1:reportPayment").at(0).toElement();
        QCOMPARE(payment.firstChildElement("n1:paymentType").text(), QStringLiteral("1"));
        QCOMPARE(payment.firstChildElement("n1:paymentAmnt").text(), QStringLiteral("0.00"));
    }

    void creditSaleLeavesDeletedLinesOut()
    {
        fill(XZPeriod::CreditSale);
        bool printed = false;
        const auto result = report()->BuildXZReport(true, printed);
        const QDomElement credit = eventReportOf(*result).firstChildElement("n1:reportCreditSales");
        QCOMPARE(credit.firstChildElement("n1:creditSalesNum").text(), QStringLiteral("1"));
        // The deleted line of 30 would have made this 130, and the second receipt, paid in cash,
        // is not a credit sale.
        QCOMPARE(credit.firstChildElement("n1:creditSalesAmnt").text(), QStringLiteral("100.00"));
    }

    // A line names its product as the product has it; one that differs in case is still that product, and
    // a line whose product the shop does not have is left out, as before.
    void lineFindsItsProductWhateverTheCase()
    {
        const QDateTime morning(reportMoment.date(), QTime(9, 5));
        addFixtureReceipt(c(), 1, 0, morning, {{"V2", "1", "60", "0", "25"}}, {{1, "60"}});
        // Product X9 is unknown to the shop. Its 500 is in the payment of 540 but must not reach
        // the groups or the VAT.
        addFixtureReceipt(c(), 2, 0, morning, {{"v2", "1", "40", "0", "25"}, {"X9", "1", "500", "0", "25"}},
                          {{1, "540"}});
        bool printed = false;
        const QDomElement root = eventReportOf(*report()->BuildXZReport(true, printed));
        const QDomNodeList groups = root.elementsByTagName("n1:reportArtGroup");
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.at(0).firstChildElement("n1:artGroupID").text(), QStringLiteral("2"));
        QCOMPARE(groups.at(0).firstChildElement("n1:artGroupNum").text(), QStringLiteral("2"));
        // V2 and v2 add up to 60 + 40 = 100. At 25 percent VAT that is 100 / 1.25 = 80 net and 20
        // VAT, as checked below.
        QCOMPARE(groups.at(0).firstChildElement("n1:artGroupAmnt").text(), QStringLiteral("100.00"));
        const QDomNodeList vat = root.elementsByTagName("n1:reportCashSaleVat");
        QCOMPARE(vat.size(), 1);
        QCOMPARE(vat.at(0).firstChildElement("n1:cashSaleAmnt").text(), QStringLiteral("80.00"));
        QCOMPARE(vat.at(0).firstChildElement("n1:vatAmnt").text(), QStringLiteral("20.00"));
        QVERIFY(printer_.played.first().contains(QStringLiteral("Mat                :     2,00    100,00")));
    }

    // An employee's returns count each receipt with a kept returned line once, the employee found whatever
    // the case of the receipt's id for them; a deleted returned line does not count.
    void employeeReturnsCountEachReceiptOnce()
    {
        const QDateTime morning(reportMoment.date(), QTime(9, 5));
        // Removed first so that the insert works whether or not the employee is there already.
        c().exec("DELETE FROM ANSATT WHERE AN_ID = 'K2'");
        c().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('K2', 'Per')");
        // Two returned lines on one receipt, which must count as one.
        addFixtureReceipt(c(), 1, 0, morning, {{"V1", "-1", "80", "0", "15"}, {"V2", "-1", "40", "0", "25"}},
                          {{1, "-120"}});
        addFixtureReceipt(c(), 2, 0, morning,
                          {{"V1", "1", "80", "0", "15"}, {"V2", "-1", "40", "0", "25", 1}}, {{1, "80"}});
        addFixtureReceipt(c(), 3, 0, morning, {{"V3", "-1", "20", "0", "25"}}, {{1, "-20"}});
        // The receipt names its employee in lower case while ANSATT has K2.
        c().exec("UPDATE ORDRE SET OR_AN_ID = 'k2' WHERE OR_ID = 3");
        c().exec(
            "INSERT INTO ORDRELINJEGRUNN (OLG_OL_ID, OLG_GR_ID) VALUES (11, 1), (12, 1), (22, 1), (31, 1)");
        c().exec(
            "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT) VALUES (1, 'K1', 1, ?), (2, 'K2', "
            "6, ?)",
            {morning, morning});
        bool printed = false;
        report()->BuildXZReport(true, printed);
        const QStringList lines = printer_.played.first();
        // The first column is the one event of type 1, and the third is the returns: 1 for receipt
        // 1, not 2 for its two lines, and nothing for receipt 2.
        QVERIFY(lines.contains(QStringLiteral("Kari               1   0   1   0   0")));
        // The event of type 6 shows in none of the five columns; the 1 is receipt 3, found through
        // k2.
        QVERIFY(lines.contains(QStringLiteral("Per                0   0   1   0   0")));
        // Receipts 1 and 3, counted over both employees.
        QVERIFY(lines.contains(QStringLiteral("BONGER MED RETURVARER (2 stk.)")));
    }

    // A receipt counts once in each group however many of its lines are in it, also when a line names its
    // product in another case than the product has it.
    void aReceiptCountsOnceInEachGroup()
    {
        const QDateTime morning(reportMoment.date(), QTime(9, 5));
        // Three lines in the same group, 60 + 2 × 10 + 5 = 85, and with the next receipt's 15 the
        // group reaches 100.
        addFixtureReceipt(
            c(), 1, 0, morning,
            {{"V2", "1", "60", "0", "25"}, {"v2", "2", "10", "0", "25"}, {"V2", "1", "5", "0", "25"}},
            {{1, "85"}});
        addFixtureReceipt(c(), 2, 0, morning, {{"V2", "1", "15", "0", "25"}}, {{1, "15"}});
        bool printed = false;
        const QDomElement root = eventReportOf(*report()->BuildXZReport(true, printed));
        const QDomNodeList groups = root.elementsByTagName("n1:reportArtGroup");
        QCOMPARE(groups.size(), 1);
        // Two receipts, not the four lines.
        QCOMPARE(groups.at(0).firstChildElement("n1:artGroupNum").text(), QStringLiteral("2"));
        QCOMPARE(groups.at(0).firstChildElement("n1:artGroupAmnt").text(), QStringLiteral("100.00"));
        QVERIFY(printer_.played.first().contains(QStringLiteral("Mat                :     2,00    100,00")));
    }

    // The list of receipts paid with a gift card names every one of them in receipt order, however many
    // there are; a receipt paid twice with one is named once.
    void receiptsPaidWithAGiftCardAreListedInOrder()
    {
        // An odd number, so the last receipt is also one paid with a gift card: 1, 3 and so on to
        // 1201 makes 601 receipts on the list.
        constexpr int receipts = 1201;
        c().exec(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_TIDSPUNKT) SELECT i, 0, 'K1', ? "
                     "FROM n")
                     .arg(receipts),
                 {QDateTime(reportMoment.date(), QTime(9, 5))});
        // Odd receipts are paid on form 4, the gift card, and even ones in cash. Payment ids are
        // the receipt number times ten plus one, which leaves 12 free for the extra payment below.
        c().exec(
            "INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) SELECT OR_ID * "
            "10 + 1, OR_ID, CASE WHEN OR_ID % 2 = 1 THEN 4 ELSE 1 END, 10, 'NOK', 1 FROM ORDRE");
        // A second gift card payment on receipt 1; if it were listed twice, the rows after it
        // would shift and the loop below would fail.
        c().exec(
            "INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID, BT_VU_KURS) VALUES (12, "
            "1, 4, 5, 'NOK', 1)");
        bool printed = false;
        report()->BuildXZReport(true, printed);
        const QStringList lines = printer_.played.first();
        const qsizetype head = lines.indexOf(QStringLiteral("BONGER MED MOTTATT GAVEKORT"));
        QVERIFY(head >= 0);
        // The rows begin three lines below the heading. Integer division turns the odd receipt
        // numbers into row numbers: 1 gives 0, 3 gives 1 and 1201 gives 600.
        for (int receipt = 1; receipt <= receipts; receipt += 2)
            QCOMPARE(lines.at(head + 3 + receipt / 2),
                     XZFormat::count(receipt, 9) + QStringLiteral(" Kari                     [ ]"));
        // The closing rule comes right after the last row, at head + 604, which shows that no
        // further receipt is listed.
        QCOMPARE(lines.at(head + 4 + receipts / 2), XZFormat::repeat('=', 39));
    }

    // The journal's events count for their employee whatever the case of the id they were written with.
    void journalEventsFindTheirEmployeeWhateverTheCase()
    {
        const QDateTime morning(reportMoment.date(), QTime(9, 5));
        c().exec(
            "INSERT INTO LOGG (LO_ID, LO_AN_ID, LO_LT_ID, LO_TIDSPUNKT) VALUES (1, 'K1', 1, ?), (2, 'k1', "
            "1, ?), (3, 'k1', 25, ?)",
            {morning, morning, morning});
        bool printed = false;
        report()->BuildXZReport(true, printed);
        // Two events of type 1, one of them under k1, fill the first column, and the event of type
        // 25 the last.
        QVERIFY(printer_.played.first().contains(QStringLiteral("Kari               2   0   0   0   1")));
    }

    // The journal tells the two apart by event type, 22 for Z and 21 for X.
    void savedReportIsItsFileAndAJournalEvent_data()
    {
        QTest::addColumn<bool>("zReport");
        QTest::addColumn<int>("eventType");
        QTest::newRow("Z") << true << 22;
        QTest::newRow("X") << false << 21;
    }
    void savedReportIsItsFileAndAJournalEvent()
    {
        QFETCH(bool, zReport);
        QFETCH(int, eventType);
        bool printed = false;
        // One report object is kept for both steps, as saving takes the result that building
        // returned.
        auto xz = report();
        const auto result = xz->BuildXZReport(zReport, printed);
        xz->SaveXZReport(*result, QStringLiteral("K1"));
        const db::Rows stored = c().query("SELECT XZR_ID, XZR_RAPPORT FROM XZRAPPORT");
        QCOMPARE(stored.size(), 1);
        // The database holds the same text as the XML file, character for character.
        QCOMPARE(stored.first("XZR_RAPPORT").toString(), QString::fromUtf8(readWholeFile(result->AFileName)));
        const db::Rows journal = c().query("SELECT LO_LT_ID, LO_XZR_ID, LO_AN_ID, LO_OP_ID FROM LOGG");
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal.first("LO_LT_ID").toInt(), eventType);
        QCOMPARE(journal.first("LO_XZR_ID").toLongLong(), stored.first("XZR_ID").toLongLong());
        // The event points to the stored report through LO_XZR_ID and names no settlement, for a Z
        // report too.
        QVERIFY(journal.isNull(0, "LO_OP_ID"));
    }

    void secondReconciliationStampsOnlyWhatTheFirstLeft()
    {
        // Receipts without lines will do, since the session number is set on the bank details of
        // payments. Receipt 2 has status 1 and is stamped all the same.
        addFixtureReceipt(c(), 1, 0, reportMoment, {}, {{2, "100"}});
        addFixtureReceipt(c(), 2, 1, reportMoment, {}, {{2, "50"}});
        c().exec("INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID) VALUES (1, 11), (2, 21)");
        auto xz = report();
        xz->StampReconciliationSessionNumber(QStringLiteral("41"));
        // Added after the first stamping, so it is the only payment without a number when the
        // second one runs.
        addFixtureReceipt(c(), 3, 0, reportMoment, {}, {{2, "70"}});
        c().exec("INSERT INTO BETALINGBANKINFO (BBI_ID, BBI_BT_ID) VALUES (3, 31)");
        xz->StampReconciliationSessionNumber(QStringLiteral("42"));
        const db::Rows rows =
            c().query("SELECT BBI_AVSTEM_SESJONSNUMMER FROM BETALINGBANKINFO ORDER BY BBI_ID");
        // The first two must keep 41; a stamping that did not look for an existing number would
        // turn them into 42.
        QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("41"));
        QCOMPARE(rows.value(1, 0).toString(), QStringLiteral("41"));
        QCOMPARE(rows.value(2, 0).toString(), QStringLiteral("42"));
    }

    void missingFolderFailsAfterThePaper()
    {
        QDir(QDir(folder()).filePath(QStringLiteral("Z"))).removeRecursively();
        bool printed = false;
        try {
            report()->BuildXZReport(true, printed);
            // QFAIL returns from the test, so the check after the catch runs only when the
            // exception came.
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Kan ikke opprette PrintJob fil. Katalogen %1 finnes ikke")
                                      .arg(QDir(folder()).filePath("Z")));
        }
        // The paper was printed before the missing folder stopped the files, so the exception does
        // not mean that nothing was printed.
        QCOMPARE(printer_.played.size(), 1);
    }

    void emptyPeriodReportValidatesInsideASaftFile()
    {
        // The schema is installed separately, and without it the test is skipped, not failed.
        if (!QFileInfo::exists(saftXsd()))
            QSKIP("the published schema is not installed");
        // The journal row carries the database's time.
        clock_.set(QDateTime::currentDateTime());
        bool printed = false;
        auto xz = report();
        const auto result = xz->BuildXZReport(true, printed);
        xz->SaveXZReport(*result, QStringLiteral("K1"));
        SaftExport saftExport(c(), clock_, folder());
        saftExport.SoftwareVersion = "1.0.284";
        // The export waits for the next second through this callback. The manual clock does not
        // move by itself, so it is pushed on by one second here.
        saftExport.WaitForNextSecond = [this] { clock_.advanceSecs(1); };
        const QString file = saftExport.CreateSaftFile(SaftPeriod(SaftPeriod::Today, clock_.now()));
        // Set back before the checks, because a failing check returns at once and would leave the
        // clock on today's time for later tests.
        clock_.set(reportMoment);
        QVERIFY2(readWholeFile(file).contains("<n1:reportType>Z report</n1:reportType>"), qPrintable(file));
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {"--noout", "--schema", saftXsd(), file});
        // This also fails when xmllint is not installed or needs more than a minute.
        QVERIFY(xmllint.waitForFinished(60000));
        // An exit code of 0 means the file is valid; otherwise what xmllint wrote about it becomes
        // the failure message.
        QVERIFY2(xmllint.exitCode() == 0, xmllint.readAllStandardError().constData());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbXZReport)
#include "tst_db_xzreport.moc"
