/*
 * Works the dialog as a clerk would and follows the result to the component, the printer and the
 * database. A test sets the simulator's reply, queues the messages it expects on the prompter, and
 * opens the dialog with the clerk's steps registered beforehand. It then looks at the requests the
 * simulator recorded, the bytes the printer received and the rows in TAXFREEGLOBALBLUE. Printer,
 * simulator and settings are new for each test; the database is shared and its tables are emptied.
 */
#include "frame/config/IniDocument.h"
#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "I1Simulator.h"
#include "PrinterOnPty.h"
#include "returns/taxfree/TaxFreePendingRecords.h"
#include "returns/taxfree/TfrmTaxFreeGlobalBlueDlg.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <memory>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Positions of the tabs in pcMain, used as its current index, so they have to follow the order of
// the tabs in the dialog.
enum Page
{
    VoidPage = 2,
    ReissuePage = 3,
    ReprintPage = 4
};

// What the simulator writes as the component's print file. printedTheCheque looks for the second
// line, which holds no layout tag, so the search does not depend on how tags are turned into
// printer codes.
const QByteArray printText = "<CENTER>Global Blue</CENTER>\r\nTax Free Cheque\r\n";

} // namespace

// The Global Blue dialog against the component's simulator: a cheque counts only when the component issued
// it, and the clerk picks the cheque a void or reissue is for.
class TestDbTfrmTaxFreeGlobalBlueDlg : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> database_;
    // The play function handed to the dialog points into this object, so it must live as long as
    // the dialog does.
    std::unique_ptr<PrinterOnPty> till_;
    std::unique_ptr<I1Simulator> component_;
    IniDocument ini_;
    ScriptedPrompter prompter_;
    ManualClock clock_{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    // Keeps the cheques whose receipt is not in the database yet. The dialog gets its address, and
    // the test reports the saved receipt to the same object.
    TaxFreePendingRecords pending_;

    db::Connection& connection() { return database_->connection(); }
    // Collected anew for each dialog, so a test can change ini_ first. The Norwegian locale goes
    // with the decimal comma the tests type and expect, as in 315,00.
    TaxFreeServices services()
    {
        TaxFreeServices s{connection(),
                          ini_,
                          prompter_,
                          clock_,
                          QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                          till_->play(),
                          {},
                          QStringLiteral("NOK")};
        s.pending = &pending_;
        return s;
    }
    qint64 count(const QString& sql) { return connection().query(sql).value(0, 0).toLongLong(); }
    // One line with quantity 1, so the receipt's total equals the price given. The line reuses the
    // receipt's id, which works as long as a receipt is added once per test.
    void addReceipt(int id, const char* price)
    {
        connection().exec(
            "INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_TIDSPUNKT) VALUES (?, 0, '7', ?)",
            {id, clock_.now()});
        connection().exec(
            "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS) VALUES "
            "(?, ?, 'A', 1, ?)",
            {id, id, price});
    }
    // TFGB_VOIDTIME is left null, which makes the cheque one that is not voided. The issue time is
    // counted back from the test clock: 10 minutes ago is 13:57:09, 5 minutes ago 14:02:09.
    void addCheque(int receipt, const char* docId, int minutesAgo)
    {
        connection().exec(
            "INSERT INTO TAXFREEGLOBALBLUE (TFGB_OR_ID, TFGB_DOCID, TFGB_ISSUETIME) VALUES (?, ?, ?)",
            {receipt, docId, clock_.now().addSecs(-60 * minutesAgo)});
    }
    // The dialog without a sale, on the page, with what the clerk does there.
    void onPage(int page, std::function<void(TfrmTaxFreeGlobalBlueDlg*)> clerk)
    {
        TfrmTaxFreeGlobalBlueDlg dialog(services());
        // Registered before Execute, because Execute does not return while the dialog is open.
        whenModal<TfrmTaxFreeGlobalBlueDlg>([page, clerk](TfrmTaxFreeGlobalBlueDlg* window) {
            // The tab is turned first, so the clerk's steps work on the page that is showing.
            window->findChild<QTabWidget*>(QStringLiteral("pcMain"))->setCurrentIndex(page);
            clerk(window);
        });
        dialog.Execute();
    }
    // Widgets are found by object name, here and in type, so a widget renamed in the dialog must
    // be renamed in the tests too.
    static void press(QWidget* window, const char* button)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // Sends single keys instead of setting the text, so the field reacts as it does to a clerk. It
    // is cleared first because the keys add to what is already there.
    static void type(QWidget* window, const char* field, const QString& text)
    {
        auto* edit = window->findChild<QLineEdit*>(QString::fromLatin1(field));
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Waits until no more bytes arrive, so it can also tell that nothing was printed. The printer
    // is new for each test, so an earlier test's cheque cannot be found here.
    bool printedTheCheque() { return till_->printed().contains("Tax Free Cheque"); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void init()
    {
        till_ = std::make_unique<PrinterOnPty>();
        component_ = std::make_unique<I1Simulator>();
        const QString printFile = ProgramFolder::filePath(QStringLiteral("TaxFreeLastForm.textplain"));
        // The simulator writes to the same path that PrintFileName gives the dialog below; with
        // two different paths there would be nothing to print.
        component_->writesPrintFile(printFile, printText);
        // Written anew for each test, since the host is that of the new simulator. This also drops
        // the settings a test has changed.
        ini_ = IniDocument::fromBytes(QStringLiteral("[TaxFree]\r\nI1Host=%1\r\nPrintFileName=%2\r\n")
                                          .arg(component_->host(), printFile)
                                          .toUtf8());
        // The cheques and the lines refer to receipts, so the receipts are deleted last.
        connection().exec("DELETE FROM TAXFREEGLOBALBLUE");
        connection().exec("DELETE FROM ORDRELINJE");
        connection().exec("DELETE FROM ORDRE");
    }
    void cleanup()
    {
        // Whatever went against the script the test gave the prompter fails the test here, even if
        // its own checks passed.
        QVERIFY2(prompter_.problems().isEmpty(), qPrintable(prompter_.problems()));
        // A new prompter, so that neither expectations nor problems follow into the next test.
        prompter_ = ScriptedPrompter();
        component_.reset();
        till_.reset();
    }

    void aManualChequeOfExactlyTheMinimumIsIssuedAndPrinted()
    {
        component_->answer(QStringLiteral("IssueCheque"),
                           I1Reply(QStringLiteral("ChequeResponse"), "0", "OK", "GB-7"));
        // Page 1 takes an amount typed in by hand, with no sale behind it.
        onPage(1, [](TfrmTaxFreeGlobalBlueDlg* window) {
            type(window, "edManualAmount", QStringLiteral("315,00"));
            press(window, "OKBtn");
        });
        QCOMPARE(component_->calls.size(), 1);
        QVERIFY(component_->calls[0].second.contains(QStringLiteral("<GrossAmount>315,00</GrossAmount>")));
        QVERIFY(printedTheCheque());
        // The request is kept in a file named after the test clock: 5 March 2024 at 14:07:09 gives
        // 20240305140709.
        QVERIFY(QFile::exists(
            ProgramFolder::filePath(QStringLiteral("TaxFree/Out/GLOBALBLUE_20240305140709.xml"))));
        // A manual cheque has no receipt to be tied to, so no row is recorded.
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE"), 0);
    }

    void aManualAmountBelowTheMinimumIsTold()
    {
        prompter_.expectMessage(
            QStringLiteral("Beløpet er for lavt for å handle Tax-free (minste beløp: 315,00)"));
        onPage(1, [](TfrmTaxFreeGlobalBlueDlg* window) {
            // One hundredth below the limit; together with the test above it fixes the limit at
            // 315,00, itself included.
            type(window, "edManualAmount", QStringLiteral("314,99"));
            press(window, "OKBtn");
        });
        // The amount is refused before the component is asked.
        QVERIFY(component_->calls.isEmpty());
    }

    // Each row breaks one condition: code 5 although a document is given, code 0 without a
    // document, and XML that is never closed. In the first two, the component's own text is shown,
    // even when that text is OK.
    void anIssueCountsOnlyWithCodeZeroAndADocument_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("an error code")
            << I1Reply(QStringLiteral("ChequeResponse"), "5", "Kortet er ugyldig", "GB-9")
            << "Kortet er ugyldig";
        QTest::newRow("no document") << I1Reply(QStringLiteral("ChequeResponse"), "0", "OK", "") << "OK";
        QTest::newRow("an unreadable reply") << "<Message><ChequeResponse>"
                                             << "Svaret fra Global Blue kunne ikke leses";
    }
    void anIssueCountsOnlyWithCodeZeroAndADocument()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        // The receipt is saved, so a missing row at the end cannot be explained by a cheque that
        // is still waiting for its receipt.
        addReceipt(900, "400");
        component_->answer(QStringLiteral("IssueCheque"), reply);
        TaxFreeSale sale;
        sale.Or_Id = 900;
        sale.Or_TotalInklMva = Money::fromUnits(400);
        // 400 with 25 % VAT included holds 400 * 25 / 125 = 80 of VAT, which leaves the 320 net
        // given on the line.
        sale.memMoms.append({Percent::fromWhole(25), Money::fromUnits(400), Money::fromUnits(80)});
        sale.lines.append({QStringLiteral("A"), QStringLiteral("Kåpe"), Quantity::fromUnits(1),
                           Money::fromUnits(400), Money::fromUnits(400), Money::fromUnits(320),
                           Percent::fromWhole(25)});
        TfrmTaxFreeGlobalBlueDlg dialog(services());
        whenModal<TfrmTaxFreeGlobalBlueDlg>([](TfrmTaxFreeGlobalBlueDlg* window) { press(window, "OKBtn"); });
        try {
            dialog.Execute(sale);
            QFAIL("the cheque counted");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), shown);
        }
        // A refused cheque must leave no trace: nothing on paper and nothing in the table.
        QVERIFY(!printedTheCheque());
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE"), 0);
    }

    void onlyTheLinesOfTheRatesWhoseMinimumTheSalePassedAreSent()
    {
        addReceipt(902, "400");
        component_->answer(QStringLiteral("IssueCheque"),
                           I1Reply(QStringLiteral("ChequeResponse"), "0", "OK", "GB-5"));
        TaxFreeSale sale;
        sale.Or_Id = 902;
        // 300.00 passes the second minimum (290 at 15 %), 100.00 not the first (315 at 25 %).
        sale.memMoms.append(
            {Percent::fromWhole(15), Money::fromUnits(300), Money::parse("39.13", QLocale::c())});
        sale.memMoms.append({Percent::fromWhole(25), Money::fromUnits(100), Money::fromUnits(20)});
        sale.lines.append({QStringLiteral("A"), QStringLiteral("Bok"), Quantity::fromUnits(1),
                           Money::fromUnits(300), Money::fromUnits(300), Money::parse("260.87", QLocale::c()),
                           Percent::fromWhole(15)});
        sale.lines.append({QStringLiteral("B"), QStringLiteral("Kopp"), Quantity::fromUnits(1),
                           Money::fromUnits(100), Money::fromUnits(100), Money::fromUnits(80),
                           Percent::fromWhole(25)});
        TfrmTaxFreeGlobalBlueDlg dialog(services());
        whenModal<TfrmTaxFreeGlobalBlueDlg>([](TfrmTaxFreeGlobalBlueDlg* window) { press(window, "OKBtn"); });
        dialog.Execute(sale);
        QCOMPARE(component_->calls.size(), 1);
        const QString request = component_->calls[0].second;
        // Only the 15 % line is sent. The 25 % line with Kopp stays out although it belongs to the
        // same sale.
        QCOMPARE(request.count(QStringLiteral("<DetailedAmount>")), 1);
        QVERIFY(request.contains(QStringLiteral("<VATRate>15,00</VATRate>")));
        QVERIFY(!request.contains(QStringLiteral("Kopp")));
        // Receipt 902 was added before the dialog opened, so the cheque is recorded at once.
        QCOMPARE(
            count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE WHERE TFGB_OR_ID = 902 AND TFGB_DOCID = 'GB-5'"),
            1);
    }

    void aChequeOfAReceiptNotSavedYetIsRecordedWhenItIs()
    {
        component_->answer(QStringLiteral("IssueCheque"),
                           I1Reply(QStringLiteral("ChequeResponse"), "0", "OK", "GB-4"));
        TaxFreeSale sale;
        sale.Or_Id = 901;
        // 400 at 25 % is above the 315 needed. Receipt 901 is deliberately not in ORDRE at this
        // point.
        sale.memMoms.append({Percent::fromWhole(25), Money::fromUnits(400), Money::fromUnits(80)});
        TfrmTaxFreeGlobalBlueDlg dialog(services());
        whenModal<TfrmTaxFreeGlobalBlueDlg>([](TfrmTaxFreeGlobalBlueDlg* window) { press(window, "OKBtn"); });
        dialog.Execute(sale);
        // The cheque is issued, but its number waits in pending_ until the receipt exists.
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE"), 0);
        addReceipt(901, "400");
        // Writes the waiting cheque; the receipt has to be in the database by now.
        pending_.ReceiptSaved(connection(), 901);
        QCOMPARE(
            count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE WHERE TFGB_OR_ID = 901 AND TFGB_DOCID = 'GB-4'"),
            1);
    }

    void theClerkPicksTheChequeToVoid()
    {
        addReceipt(900, "400");
        addCheque(900, "GB-1", 10);
        addCheque(900, "GB-3", 5);
        component_->answer(QStringLiteral("VoidCheque"), I1Reply(QStringLiteral("VoidResponse"), "0", "OK"));
        // The question is answered with yes; both texts must name GB-3, the cheque picked, and not
        // the GB-1 offered first.
        prompter_
            .expectQuestion(QStringLiteral("Er du sikker på at skjema GB-3 skal bli ugyldig (void)?"), true)
            .expectMessage(QStringLiteral("Skjema GB-3 nå ugyldiggjort (void)"));
        onPage(VoidPage, [](TfrmTaxFreeGlobalBlueDlg* window) {
            // Typing the receipt number is enough to fill the list and the fields; no button is
            // pressed for it.
            type(window, "meVoidBongnr", QStringLiteral("900"));
            auto* cheques = window->findChild<QListWidget*>(QStringLiteral("lbVoidCheques"));
            QCOMPARE(cheques->count(), 2);
            // The earliest cheque not voided is offered first.
            QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("edVoidDocId"))->text(),
                     QStringLiteral("GB-1"));
            QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("edVoidAmount"))->text(),
                     QStringLiteral("400,00"));
            // The second row is GB-3, issued five minutes after GB-1. Selecting it changes which
            // cheque the button voids.
            cheques->setCurrentRow(1);
            press(window, "btnVoid");
        });
        QCOMPARE(component_->calls.size(), 1);
        QVERIFY(component_->calls[0].second.contains(QStringLiteral("<DocID>GB-3</DocID>")));
        // The amount sent is the receipt's total, 1 * 400.
        QVERIFY(component_->calls[0].second.contains(QStringLiteral("<GrossAmount>400,00</GrossAmount>")));
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE WHERE TFGB_VOIDTIME IS NOT NULL AND "
                       "TFGB_DOCID = 'GB-3'"),
                 1);
        // GB-1 of the same receipt remains valid.
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE WHERE TFGB_VOIDTIME IS NULL"), 1);
    }

    // Both rows get the same text, so only the code decides. The message shows the text with the
    // code in brackets in either case.
    void aReissueCountsOnlyWithCodeZero_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("counts");
        QTest::newRow("code 1") << "1"
                                << "Ikke tillatt (1)" << false;
        QTest::newRow("code 0") << "0"
                                << "Ikke tillatt (0)" << true;
    }
    void aReissueCountsOnlyWithCodeZero()
    {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(bool, counts);
        addReceipt(900, "400");
        addCheque(900, "GB-1", 10);
        // The reply names a new document, GB-2, even when the code is 1, so the number alone must
        // not lead to a record.
        component_->answer(QStringLiteral("ReissueCheque"),
                           I1Reply(QStringLiteral("ReissueResponse"), code, "Ikke tillatt", "GB-2"));
        prompter_.expectMessage(shown);
        onPage(ReissuePage, [](TfrmTaxFreeGlobalBlueDlg* window) {
            type(window, "meReIssueBongnr", QStringLiteral("900"));
            QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("edReissueDocId"))->text(),
                     QStringLiteral("GB-1"));
            press(window, "btnReissue");
        });
        // The request names the old cheque, GB-1; the new number comes back in the reply.
        QVERIFY(component_->calls[0].second.contains(QStringLiteral("<DocID>GB-1</DocID>")));
        QCOMPARE(printedTheCheque(), counts);
        QCOMPARE(count("SELECT COUNT(*) FROM TAXFREEGLOBALBLUE WHERE TFGB_DOCID = 'GB-2'"), counts ? 1 : 0);
    }

    void aReprintPrintsTheLastChequeAndLeavesNoRequestFile()
    {
        // The code comes with spaces around it and must still be read as zero.
        component_->answer(QStringLiteral("ReprintLastCheque"),
                           I1Reply(QStringLiteral("ReprintResponse"), " 0 ", "OK"));
        // Earlier tests leave request files here. The folder is removed first so that its absence
        // at the end proves that the reprint wrote none.
        QDir(ProgramFolder::filePath(QStringLiteral("TaxFree/Out"))).removeRecursively();
        onPage(ReprintPage, [](TfrmTaxFreeGlobalBlueDlg* window) { press(window, "btnReprint"); });
        QCOMPARE(component_->calls.size(), 1);
        QVERIFY(printedTheCheque());
        QVERIFY(!QDir(ProgramFolder::filePath(QStringLiteral("TaxFree/Out"))).exists());
    }

    void aComponentThatIsNotThereIsShownAndTheDialogStaysOpen()
    {
        // Replaces the simulator's host with a port where nothing is expected to answer; init sets
        // the host again for the next test.
        ini_.WriteString(QStringLiteral("TaxFree"), QStringLiteral("I1Host"), QStringLiteral("127.0.0.1:1"));
        prompter_.expectMessageStartingWith(QStringLiteral("Global Blue-komponenten svarer ikke"));
        onPage(ReprintPage, [](TfrmTaxFreeGlobalBlueDlg* window) {
            press(window, "btnReprint");
            // Checked right after the click, while the clerk's steps are still running: the
            // failure is shown as a message and does not close the dialog.
            QVERIFY(window->isVisible());
        });
    }
};

LUMORA_TEST_MAIN(TestDbTfrmTaxFreeGlobalBlueDlg)
#include "tst_db_tfrmtaxfreeglobalbluedlg.moc"
