/*
 * Works the preview and its printer dialog through their own buttons, keys and fields, with PDF
 * files in place of printers. pages() builds a report of known length, PdfPrinters gives every job
 * a file named after its printer, and renderedPages counts the pages that arrived there. A print
 * click opens a modal dialog and does not return until it closes, so the steps for the dialog are
 * given to ModalDriver before the click. Every test makes its own printers and prompter, so no
 * file or answer is carried over.
 */
#include "ReportShop.h"

#include "reports/CustomPreview.h"
#include "reports/PageComposer.h"
#include "reports/ReportPrinters.h"
#include "reports/SelectPrinter.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Printers that write PDF files named after the printer, so a test sees which printer a job went to.
class PdfPrinters final : public IReportPrinters
{
public:
    // Two names, so that a chosen printer can be told from the default one.
    QStringList names() const override { return {QStringLiteral("Kontor"), QStringLiteral("Lager")}; }
    QString defaultName() const override { return QStringLiteral("Kontor"); }
    // An empty name stands for the default printer, so such a job ends up in Kontor.pdf. The
    // caller owns the device.
    std::unique_ptr<QPagedPaintDevice> open(const QString& name) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file(name.isEmpty() ? defaultName() : name));
        return printer;
    }
    // Used both for writing and for checking, so the two agree on the path. The folder goes away
    // with this object, so files must be looked at while it lives.
    QString file(const QString& name) const { return folder_.filePath(name + QStringLiteral(".pdf")); }

private:
    QTemporaryDir folder_;
};

// Gives exactly count pages, since a second band does not fit below the first: count 3 gives three
// pages reading Side 1, Side 2 and Side 3.
ReportDocument pages(const QString& title, int count)
{
    PageComposer composer(title);
    for (int p = 1; p <= count; ++p) {
        ReportBand band;
        band.height = 800; // one band fills a page
        band.add(ReportCell::left(0, 100, QStringLiteral("Side %1").arg(p)));
        composer.add(band);
    }
    return composer.finish();
}

} // namespace

// The preview: caption, status and paging, zoom, the keys, and printing a choice of pages on a chosen
// printer.
class TestCustomPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void captionNamesTheReportAndItsPages_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("caption");
        // The rows cover the singular, the plural and the text that stands in for an empty title.
        QTest::newRow("one page") << "Sladrerull" << 1 << "Sladrerull - 1 side";
        QTest::newRow("five pages") << "Sladrerull" << 5 << "Sladrerull - 5 sider";
        QTest::newRow("no title") << "" << 1 << "Rapport uten navn - 1 side";
    }
    void captionNamesTheReportAndItsPages()
    {
        QFETCH(QString, title);
        QFETCH(int, count);
        QFETCH(QString, caption);
        ScriptedPrompter prompter;
        PdfPrinters printers;
        TfrmCustomPreview preview(pages(title, count), printers, prompter);
        QCOMPARE(preview.windowTitle(), caption);
        QCOMPARE(preview.lblStatus->text(), QStringLiteral("Fullført"));
        QCOMPARE(preview.lblPage->text(), QStringLiteral("Side 1 av %1").arg(count));
        // A new preview stands on page 1, so going back is off from the start and going forward
        // depends on there being a second page.
        QCOMPARE(preview.btnNextPage->isEnabled(), count > 1);
        QVERIFY(!preview.btnPrevPage->isEnabled());
    }

    void pagingStaysWithinTheReport()
    {
        ScriptedPrompter prompter;
        PdfPrinters printers;
        TfrmCustomPreview preview(pages(QStringLiteral("R"), 3), printers, prompter);
        // Two clicks go from page 1 to 3, the last, where the button for the next page has to
        // switch off.
        preview.btnNextPage->click();
        preview.btnNextPage->click();
        QCOMPARE(preview.PageNumber(), 3);
        QVERIFY(!preview.btnNextPage->isEnabled());
        QVERIFY(preview.btnPrevPage->isEnabled());
        QCOMPARE(preview.lblPage->text(), QStringLiteral("Side 3 av 3"));
    }

    void zoomOutStopsAtTenAndZoomInHasNoLimit()
    {
        ScriptedPrompter prompter;
        PdfPrinters printers;
        // Each step draws the page anew at its zoom, and an A4 page at 500 % is a picture of 90 MB: a page
        // the size of a stamp keeps the fifty steps cheap on a busy machine.
        TfrmCustomPreview preview(ReportDocument(QStringLiteral("R"), QSizeF(60, 84), {ReportPage{}}),
                                  printers, prompter);
        // A step is 10 and the start is 100, so eight steps give 100 - 80 = 20.
        for (int i = 0; i < 8; ++i)
            preview.btnZoomOut->click();
        QCOMPARE(preview.Zoom(), 20);
        preview.btnZoomOut->click();
        QCOMPARE(preview.Zoom(), 10);
        preview.btnZoomOut->click();
        // The second click at the limit changes nothing.
        QCOMPARE(preview.Zoom(), 10);
        for (int i = 0; i < 50; ++i)
            preview.btnZoomIn->click();
        // Fifty steps up from the limit: 10 + 50 x 10 = 510.
        QCOMPARE(preview.Zoom(), 510);
    }

    void escapeClosesThePreview()
    {
        ScriptedPrompter prompter;
        PdfPrinters printers;
        TfrmCustomPreview preview(pages(QStringLiteral("R"), 1), printers, prompter);
        preview.show();
        // The key is sent only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&preview, HangGuardMs));
        QTest::keyClick(&preview, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!preview.isVisible(), HangGuardMs);
    }

    // A wrong range is refused and the window stays; the corrected range prints on the printer chosen.
    void aRangeOfPagesPrintsOnTheChosenPrinter()
    {
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Du må taste et gyldig sidenummer intervall"));
        PdfPrinters printers;
        TfrmCustomPreview preview(pages(QStringLiteral("R"), 5), printers, prompter);
        // Starts as false, so the test also fails when the dialog never opens and the steps below
        // are not run.
        bool stayedOpen = false;
        // The steps use locals by reference, which is sound because they run inside the print
        // click, before this method ends.
        ModalDriver::onNextModal([&](QWidget* window) {
            auto* choice = qobject_cast<TfrmSelectPrinter*>(window);
            QVERIFY(choice);
            QCOMPARE(choice->AllPagesRb->text(), QStringLiteral("Alle 5 sider"));
            choice->RangeRb->click();
            choice->edFrom->setText(QStringLiteral("2"));
            // From 2 to 1 runs backwards and must bring the one message expected above.
            choice->edTo->setText(QStringLiteral("1"));
            choice->btnOK->click();
            // Read between the two presses of OK, as the window is gone after the second.
            stayedOpen = choice->isVisible();
            choice->edTo->setText(QStringLiteral("3"));
            choice->btnVelgSkriver->click();
            // An open list would hold on to the input, so it is closed before the index is set
            // from code.
            choice->cbPrinters->hidePopup();
            choice->cbPrinters->setCurrentIndex(choice->cbPrinters->findText(QStringLiteral("Lager")));
            choice->btnOK->click();
        });
        preview.btnPrint->click();
        QVERIFY(stayedOpen);
        QCOMPARE(prompter.problems(), QString());
        // No file for the default printer shows that the job went to the chosen one alone.
        QVERIFY(!QFile::exists(printers.file(QStringLiteral("Kontor"))));
        // Pages 2 and 3, both ends included.
        QCOMPARE(ReportShop::renderedPages(printers.file(QStringLiteral("Lager"))), 2);
    }

    // A first page of 0 overrides the range: 0 to 2 of a four-page report prints four pages, not
    // two.
    void fromPageZeroPrintsEveryPage()
    {
        ScriptedPrompter prompter;
        PdfPrinters printers;
        TfrmCustomPreview preview(pages(QStringLiteral("R"), 4), printers, prompter);
        ModalDriver::onNextModal([](QWidget* window) {
            auto* choice = qobject_cast<TfrmSelectPrinter*>(window);
            choice->RangeRb->click();
            choice->edFrom->setText(QStringLiteral("0"));
            choice->edTo->setText(QStringLiteral("2"));
            choice->btnOK->click();
        });
        preview.btnPrint->click();
        QCOMPARE(ReportShop::renderedPages(printers.file(QStringLiteral("Kontor"))), 4);
    }

    void allPagesGoToTheDefaultPrinterWhenNoneIsChosen()
    {
        ScriptedPrompter prompter;
        PdfPrinters printers;
        TfrmCustomPreview preview(pages(QStringLiteral("R"), 3), printers, prompter);
        // OK is pressed with nothing else touched, so all pages and the default printer must be
        // what the dialog starts with.
        ModalDriver::onNextModal([](QWidget* window) { ModalDriver::click(window, "btnOK"); });
        preview.btnPrint->click();
        QCOMPARE(ReportShop::renderedPages(printers.file(QStringLiteral("Kontor"))), 3);
    }

    void typingInTheRangeFields()
    {
        ScriptedPrompter prompter;
        PdfPrinters printers;
        // Shown without a modal loop, so the fields can be typed in directly.
        TfrmSelectPrinter choice(printers, prompter);
        choice.show();
        choice.edFrom->clear();
        QTest::keyClicks(choice.edFrom, QStringLiteral("2a"));
        // The letter costs the 2 as well: the field ends up empty and the range is not selected.
        QCOMPARE(choice.edFrom->text(), QString());
        QVERIFY(!choice.RangeRb->isChecked());
        QTest::keyClicks(choice.edTo, QStringLiteral("4"));
        // A valid digit in either field is meant to select the range by itself; here it is typed
        // in the field for the last page.
        QVERIFY(choice.RangeRb->isChecked());
    }
};

LUMORA_TEST_MAIN(TestCustomPreview)
#include "tst_custompreview.moc"
