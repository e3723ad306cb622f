/*
 * Checks how bands are laid out on pages and what comes of them as text, pixels and PDF. The tests
 * fill a PageComposer with bands, take the document from finish(), and then look at its placed
 * cells and page text or hand it on to PagePainter or ReportPdf. Two helpers build the plain text
 * bands and the numbered report that the paging and PDF tests share.
 */
#include "ReportShop.h"

#include "frame/Exception.h"
#include "reports/PageComposer.h"
#include "reports/PagePainter.h"
#include "reports/ReportPdf.h"
#include "support/main/TestMain.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One left-aligned cell of width 200 in a band of fixed height. The default of 14 is the row
// height on which the page counts below are worked out.
ReportBand textBand(const QString& text, qreal height = 14)
{
    ReportBand band;
    band.height = height;
    band.add(ReportCell::left(0, 200, text));
    return band;
}

// A report of so many detail rows under a header "Kopf n" and a footer "Fot n" on each page.
ReportDocument rows(int count)
{
    PageComposer pages(QStringLiteral("Prøve"));
    // The header is given as a function of the page number, which starts at 1, because the number
    // of pages is not known until the rows are placed.
    pages.setPageHeader([](int page) { return textBand(QStringLiteral("Kopf %1").arg(page), 30); });
    pages.setPageFooter([](int page) { return textBand(QStringLiteral("Fot %1").arg(page)); });
    for (int i = 1; i <= count; ++i)
        pages.add(textBand(QStringLiteral("Rad %1").arg(i)));
    return pages.finish();
}

} // namespace

// The page engine: bands onto A4 pages, growing memo fields, the text of a page and its PDF.
class TestPageComposer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bandsBreakOntoNewPagesWithHeaderAndFooter_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        // (842 - 2 × 36 - 30 - 14) / 14 = 51 rows fit on one page.
        QTest::newRow("no rows, the heads alone") << 0 << 1;
        // 51 rows take 714 of the 726 points between header and footer. The 12 left over are too
        // few for another row of 14, so row 52 opens page two.
        QTest::newRow("one page full") << 51 << 1;
        QTest::newRow("one row more") << 52 << 2;
        // Two full pages hold 102 rows, and row 103 stands alone on the third.
        QTest::newRow("three pages") << 103 << 3;
    }
    void bandsBreakOntoNewPagesWithHeaderAndFooter()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        // The local number hides the function of the same name; the leading :: reaches the helper.
        const ReportDocument document = ::rows(rows);
        QCOMPARE(document.pageCount(), pages);
        for (int p = 0; p < pages; ++p) {
            const QStringList text = document.pageText(p);
            QCOMPARE(text.first(), QStringLiteral("Kopf %1").arg(p + 1));
            QCOMPARE(text.last(), QStringLiteral("Fot %1").arg(p + 1));
        }
        // The last row stands just before the footer. Without rows the page text is header and
        // footer alone, and the last but one line would be the header.
        if (rows > 0)
            QCOMPARE(document.pageText(pages - 1).at(document.pageText(pages - 1).size() - 2),
                     QStringLiteral("Rad %1").arg(rows));
    }

    void aMemoFieldGrowsItsBand()
    {
        PageComposer pages(QStringLiteral("Memo"));
        ReportBand memo;
        memo.height = 14;
        ReportCell cell =
            ReportCell::left(0, 60, QStringLiteral("en lang tekst som må brytes over flere linjer"));
        // Without this the cell would keep to the band's 14 points; with it the text wrapped at
        // width 60 sets the height.
        cell.grows = true;
        memo.add(cell);
        QVERIFY(PageComposer::heightOf(memo) > 3 * 10);
        pages.add(memo);
        pages.add(textBand(QStringLiteral("Etter")));
        const ReportDocument document = pages.finish();
        const PlacedCell& grown = document.page(0).cells.at(0);
        const PlacedCell& after = document.page(0).cells.at(1);
        // There is no page header here, so the two cells are the memo and the row after it. The
        // row must start where the grown band ends, not 14 points down.
        QCOMPARE(after.rect.top(), grown.rect.top() + PageComposer::heightOf(memo));
    }

    void cellsOfOneRowShareALineLeftToRight()
    {
        PageComposer pages(QStringLiteral("Rad"));
        ReportBand band;
        // The right-hand cell is added first on purpose: the page text has to follow the
        // positions, not the order of adding.
        band.add(ReportCell::right(300, 100, QStringLiteral("høyre")));
        band.add(ReportCell::left(0, 100, QStringLiteral("venstre")));
        // Moved down by 14 within the band, the cell begins a second text line although it shares
        // its left edge with "venstre".
        band.add(ReportCell::left(0, 100, QStringLiteral("under")).at(14));
        band.height = 28;
        pages.add(band);
        QCOMPARE(pages.finish().pageText(0),
                 (QStringList{QStringLiteral("venstre | høyre"), QStringLiteral("under")}));
    }

    void anImageIsDrawnToItsCell()
    {
        PageComposer pages(QStringLiteral("Bilde"));
        ReportBand band;
        band.height = 20;
        ReportCell picture = ReportCell::left(100, 40, QString());
        QImage black(4, 4, QImage::Format_RGB32);
        black.fill(Qt::black);
        picture.image = black;
        band.add(picture);
        pages.add(band);
        const ReportDocument document = pages.finish();
        // One pixel per point of A4, so positions on the page can be read as pixels. A new QImage
        // is uninitialised, so the white expected below has to be painted.
        QImage sheet(595, 842, QImage::Format_RGB32);
        QPainter painter(&sheet);
        PagePainter::paint(painter, document, 0, QRectF(0, 0, 595, 842));
        painter.end();
        const qreal m = PageComposer::Margin;
        // The cell spans 100 to 140 from the margin, so 120 lies in its middle and 90 just left of
        // it.
        QCOMPARE(sheet.pixelColor(int(m) + 120, int(m) + 10), QColor(Qt::black));
        QCOMPARE(sheet.pixelColor(int(m) + 90, int(m) + 10), QColor(Qt::white));
    }

    void thePdfHasEveryPageAndRenders()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("rapport.pdf"));
        // 103 rows make three pages, as in the paging table above.
        ReportPdf::write(rows(103), file);
        QCOMPARE(ReportShop::renderedPages(file), 3);
    }

    void aPdfThatCannotBeWrittenSaysSo()
    {
        // The folder does not exist, so the file cannot be opened, and the failure has to arrive
        // as an Exception.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 ReportPdf::write(rows(1), QStringLiteral("/nonexistent/folder/x.pdf")));
    }
};

LUMORA_TEST_MAIN(TestPageComposer)
#include "tst_pagecomposer.moc"
