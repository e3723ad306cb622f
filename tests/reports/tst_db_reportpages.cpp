/*
 * Runs the report pages over the fixture shop and compares the documents they produce. A page is
 * initialised, given its period and any filter, and then executed; the document it makes lands in
 * the rig's shown list. Full reports are held against a golden text and also written as PDF, while
 * filtered ones are checked by a few telling lines. The last two tests leave the pages aside and
 * read the credit note and gift card breakdown straight from the database connection.
 */
#include "ReportRig.h"

#include "frame/Exception.h"
#include "reports/ClerkFilter.h"
#include "reports/GavekortOgTilgodelappSpesifikasjon.h"
#include "reports/Mersalg.h"
#include "reports/PeriodChoice.h"
#include "reports/ReportPdf.h"
#include "reports/SalgPrEkspeditor.h"
#include "reports/Sladrerull.h"
#include "reports/TilgodelappGavekortOversikt.h"
#include "support/main/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The fixture's day as the date range of a page's period choice.
void chooseFixtureDay(PeriodChoice* period)
{
    // The mode is set before the dates, so no change of mode follows them. The same day at both
    // ends makes a range of one day.
    period->cbTidspunkt->setCurrentIndex(PeriodChoice::DateRange);
    period->dtpFra->setDate(ReportShop::Day);
    period->dtpTil->setDate(ReportShop::Day);
}

// The document's golden text and a PDF that pdftoppm renders page by page.
void checkGoldenAndPdf(const ReportDocument& document, const QString& golden)
{
    // A failed check in here returns from this helper only, not from the calling test. The test is
    // still marked as failed, but statements after the call would run, so the callers make it
    // their last step.
    QVERIFY2(ReportShop::matchesGolden(document.text(), golden), qPrintable(golden));
    // The folder is deleted when it goes out of scope, so the PDF has to be rendered and counted
    // before the helper returns.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    ReportPdf::write(document, pdf);
    QCOMPARE(ReportShop::renderedPages(pdf), document.pageCount());
}

} // namespace

// Each report of the chooser run from its page over the fixture shop, as golden page text and as PDF.
class TestDbReportPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theJournalListsEveryReceiptOfTheDay()
    {
        ReportRig rig;
        TfraSladrerull page(rig.services);
        page.Initialize();
        chooseFixtureDay(page.period);
        page.Execute();
        // The count is checked first because first() needs a list that is not empty.
        QCOMPARE(rig.shown.size(), 1);
        QCOMPARE(rig.shown.first().title(), QStringLiteral("Sladrerull"));
        checkGoldenAndPdf(rig.shown.first(), QStringLiteral("sladrerull.txt"));
    }

    void theJournalOfOneClerkAndOneProduct()
    {
        ReportRig rig;
        TfraSladrerull page(rig.services);
        page.Initialize();
        chooseFixtureDay(page.period);
        // The product picker answers from this list, so the product must be queued before the
        // button is clicked.
        rig.products << QStringLiteral("V2");
        page.Button1->click();
        // Opening the list is what loads the clerks for the period and product now set. It is
        // closed again at once, since only its contents are needed.
        page.cbAnsatt->showPopup();
        page.cbAnsatt->hidePopup();
        // Only the clerks of receipts holding the product in the period are offered.
        QCOMPARE(page.cbAnsatt->count(), 2);
        // Index 0 is the entry for all clerks, so K1 is the first real clerk and the count of 2
        // above means that no other clerk is offered.
        page.cbAnsatt->setCurrentIndex(1);
        QCOMPARE(page.cbAnsatt->currentText(), QStringLiteral("K1"));
        page.Execute();
        const QString text = rig.shown.first().text();
        // The bar after the number is part of the search text, which keeps receipt 1 from matching
        // a number such as 10.
        for (const char* receipt : {"Bong Nr: | 1 |", "Bong Nr: | 3 |", "Bong Nr: | 7 |", "Bong Nr: | 9 |"})
            QVERIFY2(text.contains(QString::fromLatin1(receipt)), receipt);
        for (const char* other : {"Bong Nr: | 2 |", "Bong Nr: | 5 |"})
            QVERIFY2(!text.contains(QString::fromLatin1(other)), other);
    }

    // Another period or start date sets the clerk back to all clerks; opening the list reads it again.
    void theClerkChoiceGoesBackToAllClerks()
    {
        ReportRig rig;
        TfraSladrerull page(rig.services);
        page.Initialize();
        chooseFixtureDay(page.period);
        page.cbAnsatt->showPopup();
        page.cbAnsatt->hidePopup();
        // Three entries are the one for all clerks followed by K1 and K2, so index 2 picks K2.
        QCOMPARE(page.cbAnsatt->count(), 3);
        page.cbAnsatt->setCurrentIndex(2);
        QCOMPARE(page.cbAnsatt->Chosen(), QStringLiteral("K2"));
        // Moving only the start date back a day is enough to drop the choice, since the clerks
        // offered depend on the period.
        page.period->dtpFra->setDate(ReportShop::Day.addDays(-1));
        QCOMPARE(page.cbAnsatt->currentText(), QStringLiteral("<ALLE>"));
        page.cbAnsatt->setCurrentIndex(0);
        // The list is opened again so that a clerk can be picked a second time, now to see that a
        // change of the period mode drops the choice too. The caption is checked after the first
        // change and Chosen() after the second.
        page.cbAnsatt->showPopup();
        page.cbAnsatt->hidePopup();
        page.cbAnsatt->setCurrentIndex(1);
        page.period->cbTidspunkt->setCurrentIndex(PeriodChoice::Today);
        QCOMPARE(page.cbAnsatt->Chosen(), QString());
    }

    // The kind is carried as an int and cast back in the test. Both rows go through the same page
    // class and differ only in the kind and the golden file.
    void salesPerTenderAndPerCategoryPerClerk_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("golden");
        QTest::newRow("tender") << int(TfrmSalgPrEkspeditorQR::Kind::Tender) << "salgprbetalingsform.txt";
        QTest::newRow("category") << int(TfrmSalgPrEkspeditorQR::Kind::Category) << "salgprvaregruppe.txt";
    }
    void salesPerTenderAndPerCategoryPerClerk()
    {
        QFETCH(int, kind);
        QFETCH(QString, golden);
        ReportRig rig;
        TfraSalgPrEkspeditor page(TfrmSalgPrEkspeditorQR::Kind(kind), rig.services);
        page.Initialize();
        chooseFixtureDay(page.period);
        page.Execute();
        checkGoldenAndPdf(rig.shown.first(), golden);
    }

    void theCreditNoteAndGiftCardOverview()
    {
        ReportRig rig;
        TfraTilgodelappGavekortOversikt page(rig.services);
        page.Initialize();
        chooseFixtureDay(page.period);
        page.Execute();
        checkGoldenAndPdf(rig.shown.first(), QStringLiteral("tilgodelappgavekort.txt"));
    }

    // No product choice is made, so the page counts by the one it has after Initialize. The two
    // tests below switch to a range of their own.
    void theUpsellReportPerHundredReceipts()
    {
        ReportRig rig;
        TfraMersalg page(rig.services);
        page.Initialize();
        chooseFixtureDay(page.period);
        page.Execute();
        checkGoldenAndPdf(rig.shown.first(), QStringLiteral("ekstrasalg.txt"));
    }

    void theUpsellReportOfAProductRange()
    {
        ReportRig rig;
        TfraMersalg page(rig.services);
        page.Initialize();
        chooseFixtureDay(page.period);
        // Choosing one's own products is what enables the range panel, so this click comes before
        // the picker buttons are used.
        page.rbVelgeVarerSelv->click();
        QVERIFY(page.pnlOppgiVarenr->isEnabled());
        rig.products << QStringLiteral("V2");
        // Picking the start of the range also fills its end, which leaves a range of the single
        // product V2.
        page.btnVelgFraVare->click();
        QCOMPARE(page.cbVareTil->currentText(), QStringLiteral("V2"));
        page.Execute();
        const QStringList lines = rig.shown.first().pageText(0);
        // The last figure is the quantity per hundred receipts: 3 sold on K1's 5 receipts is 3 / 5
        // * 100 = 60, and the same 3 over the shop's 8 receipts is 37,50.
        QVERIFY(lines.contains(QStringLiteral("K1 | Kari | 5 | 3,00 | 60,00")));
        QVERIFY(lines.contains(QStringLiteral("TOTAL | 8 | 3,00 | 37,50")));
    }

    void theUpsellRangeIsCheckedBeforeItRuns()
    {
        ReportRig rig;
        TfraMersalg page(rig.services);
        page.Initialize();
        page.rbVelgeVarerSelv->click();
        rig.products << QStringLiteral("1000");
        // Picking the end leaves the start at "<ALLE>", unlike picking the start, which sets both.
        // The range then runs from "<ALLE>" to "1000", backwards in text order.
        page.btnVelgTilVare->click();
        QCOMPARE(page.cbVareTil->currentText(), QStringLiteral("1000"));
        // "<ALLE>" sorts after the digits, and the check holds whichever products are counted.
        page.rbDefinerteVarer->click();
        // The list of shown documents stays empty because the exception comes before a document is
        // made.
        QVERIFY_THROWS_EXCEPTION(Exception, page.Execute());
        QVERIFY(rig.shown.isEmpty());
    }

    // The open period's credit notes and gift cards; the cancelled receipt counts in no row.
    void theBreakdownOfTheOpenPeriod()
    {
        ReportRig rig;
        // Status 1 keeps this receipt out of the sums. Its payment of -500 is far larger than the
        // expected amounts, so it would stand out in a row if it were counted.
        rig.database.connection().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_TIDSPUNKT) "
                                       "VALUES (20, 1, 'K1', '2026-03-04 18:00:00.000')");
        rig.database.connection().exec("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) "
                                       "VALUES (201, 20, 3, -500, 'NOK')");
        TfrmGavekortOgTilgodelappSpesifikasjon window(rig.database.connection());
        window.Fill();
        QStringList rows;
        // The three cells are joined into one string per row, so the comparison covers the row
        // order as well. Fill() must have put an item in each of these cells, as item() returns
        // null for an unset one.
        for (int r = 0; r < window.grid->rowCount(); ++r)
            rows << QStringLiteral("%1 %2 %3")
                        .arg(window.grid->item(r, 0)->text(), window.grid->item(r, 1)->text(),
                             window.grid->item(r, 2)->text());
        QCOMPARE(rows, (QStringList{QStringLiteral("TILGODELAPP UTSTEDT 30,00"),
                                    QStringLiteral("TILGODELAPP INNLØST 30,00"),
                                    QStringLiteral("GAVEKORT UTSTEDT 200,00"),
                                    QStringLiteral("GAVEKORT INNLØST 40,50")}));
    }

    void aPeriodWithoutGiftCardSalesLeavesItsAmountEmpty()
    {
        ReportRig rig;
        // With the gift card lines gone there is nothing to sum for gift cards issued. The row
        // stays in the list without a value, which is kept apart from an amount of zero.
        rig.database.connection().exec("DELETE FROM ORDRELINJE WHERE OL_VA_ID = 'GK'");
        const QList<TfrmGavekortOgTilgodelappSpesifikasjon::Row> rows =
            TfrmGavekortOgTilgodelappSpesifikasjon::Read(rig.database.connection());
        QCOMPARE(rows.size(), 4);
        // Index 2 is the row for gift cards issued, in the order the test above lists them. Row 0,
        // for credit notes issued, keeps its amount because the deletion did not touch it.
        QVERIFY(!rows.at(2).Belop.GetHasValue());
        QVERIFY(rows.at(0).Belop.GetHasValue());
    }
};

LUMORA_TEST_MAIN(TestDbReportPages)
#include "tst_db_reportpages.moc"
