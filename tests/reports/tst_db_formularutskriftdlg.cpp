/*
 * Drives the form chooser over a test database, a folder of template files and scripted answers,
 * and judges it by what comes out: PDFs read back with pdfinfo, documents handed to the show
 * callback, files left on disk and rows left in VARE. A test builds a ChooserRig, puts templates
 * in the rig's folder, creates the dialog from services() and then either runs a template by name
 * or clicks buttons. Where a dialog runs modally, the clicks are queued on a zero timer before the
 * blocking call, so they fire inside its event loop. The rig owns what the service callbacks reach
 * into, so it has to be created before the dialog and destroyed after it.
 */
#include "customers/BonusBackOffice.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "reports/FormEditor.h"
#include "reports/FormularUtskriftDlg.h"
#include "reports/LabelTable.h"
#include "reports/ReportPrinters.h"
#include "reports/ShippedForms.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Offers two fixed printer names but prints to a PDF in its own temporary folder, so no real
// printer is needed and the paper size can be read from the result. Both names lead to the same
// file, which means a second print within a test replaces the first.
class ChooserPdfPrinters final : public IReportPrinters
{
public:
    QStringList names() const override { return {QStringLiteral("Etikett"), QStringLiteral("Kontor")}; }
    QString defaultName() const override { return QStringLiteral("Kontor"); }
    std::unique_ptr<QPagedPaintDevice> open(const QString& name) override
    {
        // Recorded on each call, which lets a test check both which printer was asked for and that
        // a refused print asked for none.
        opened.append(name);
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder_.filePath(QStringLiteral("printed.pdf")));
        return printer;
    }
    QStringList opened;
    QString printedFile() const { return folder_.filePath(QStringLiteral("printed.pdf")); }

private:
    // QTemporaryDir deletes the folder when the rig goes, so the printed file has to be read while
    // the rig is still alive.
    QTemporaryDir folder_;
};

// The smallest complete template: one page setup, one data set, one band with one field. The %1 is
// replaced by the test's SQL, which has to deliver a column the field can find as VA_NAVN; the
// lower case va_navn used by the tests is enough.
const char* const SimpleTemplate =
    "[Form]\nTitle=Enkel\nPageSize=100,50\nMargins=0,0,0,0\nColumns=1\n\n"
    "[DataSet]\nName=Varer\nConnection=LumoraPOS\nSQL=%1\n\n"
    "[Detail]\nSize=100,10\n\n[Field]\nKind=Text\nRect=0,0,100,10\nValue=VA_NAVN\n";

// A failing QVERIFY here marks the test as failed but returns from this helper alone, so the
// caller runs on. The folder must exist already, because QFile does not create it. The text is
// flushed when the file object goes out of scope, before the dialog gets to read it.
void writeFile(const QString& fileName, const QByteArray& text)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Runs the external pdfinfo tool and waits up to 60 seconds. If the tool is missing or the PDF
// cannot be read, standard output stays empty and the callers' contains checks fail.
QString pdfInfo(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished(60000);
    return QString::fromLatin1(info.readAllStandardOutput());
}

// Clicks "Lagre" of the editor as soon as it shows.
void saveTheEditorWhenItOpens()
{
    // The timer fires once an event loop runs, which is the editor's own when the editor opens
    // modally. If another window, or none, is active at that moment, the function queues itself
    // again. Call it just where an editor is sure to open.
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<TfrmFormEditor*>(QApplication::activeModalWidget());
        if (editor)
            editor->btnSave->click();
        else
            saveTheEditorWhenItOpens();
    });
}

} // namespace

// The chooser over a shop with products, the stand-in back office with their free texts, and the shipped
// templates.
struct ChooserRig
{
    // The tables must exist before the rows go in. The three products are the starting count that
    // the tests compare products() with.
    ChooserRig()
    {
        upgradeToProgramSchema(shop);
        shop.connection().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', 'Kaffe 500 g', 59.9), "
            "('1002', 'Lettmelk 1 l', 21.5), ('2001', 'Paraply', 199)");
    }

    // The callbacks capture the rig and look at its members when they are called, not when the
    // dialog is created. That is why a test may set typed after constructing the chooser.
    FormPrintServices services()
    {
        return FormPrintServices{[this]() -> db::Connection& { return shop.connection(); },
                                 [this]() { return &backOffice.connection(); },
                                 ini,
                                 prompter,
                                 printers,
                                 [this](const ReportDocument& document) { shown.append(document); },
                                 [this](const QString&, const QString&, const QString&) { return typed; },
                                 shop.folder()};
    }

    int products() { return shop.connection().query("SELECT COUNT(*) AS n FROM VARE").first("n").toInt(); }

    TestDatabase shop;
    BonusBackOffice backOffice;
    // Members are initialised in the order of declaration, so shop has to stay above ini, whose
    // path is built from shop.folder().
    IniFile ini{shop.folder() + QStringLiteral("/LumoraPOS.ini")};
    ScriptedPrompter prompter;
    ChooserPdfPrinters printers;
    QList<ReportDocument> shown;
    // The answer given when the dialog asks for a text. It holds nothing until a test sets it.
    std::optional<QString> typed;
};

class TestFormularUtskriftDlg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The same A3 poster is printed under both settings: with 0 the template's A3 decides, with 1
    // the page comes out as the printer's A4.
    void directLabelPrintingKeepsThePrintersPaperWhereTheShopAsks_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("paper");
        QTest::newRow("the template's own") << "0"
                                            << "(A3)";
        QTest::newRow("the printer's own") << "1"
                                           << "(A4)";
    }
    void directLabelPrintingKeepsThePrintersPaperWhereTheShopAsks()
    {
        QFETCH(QString, setting);
        QFETCH(QString, paper);
        ChooserRig rig;
        ShippedForms::writeMissing(rig.shop.folder());
        LabelTable::fill(rig.shop.connection(), {{"1001", 1, std::nullopt}});
        rig.ini.WriteString("Labels", "UseDefaultPaperSize", setting);
        // No row is chosen by hand in this test; the remembered name is what gives the OK button a
        // template to print.
        rig.ini.WriteString("Labels", "RecentLabel", "Plakat A3");
        TfrmFormularUtskriftDlg chooser(rig.services());
        chooser.SetFormFolder("Label");
        chooser.SetPrintWithoutPreview(true);
        // Has to be queued before ExecuteLabels, which blocks while the dialog is open. OK prints
        // directly because preview is switched off, and Cancel then ends the dialog so that
        // ExecuteLabels returns.
        QTimer::singleShot(0, &chooser, [&] {
            chooser.OKBtn->click();
            chooser.CancelBtn->click();
        });
        chooser.ExecuteLabels();
        const QString info = pdfInfo(rig.printers.printedFile());
        // The paper is looked for on the "Page size:" line itself, since the dot does not match a
        // line break. The parentheses in "(A3)" need escaping, or the expression would read them
        // as a group and match a bare A3.
        QVERIFY2(info.contains(
                     QRegularExpression(QStringLiteral("Page size:.*") + QRegularExpression::escape(paper))),
                 qPrintable(info));
    }

    void listsTheTemplatesOfItsFolder()
    {
        ChooserRig rig;
        QDir(rig.shop.folder()).mkpath("ReceiptA4");
        const QByteArray form = QByteArray(SimpleTemplate).replace("%1", "select va_navn from vare");
        // The extension counts in either case and other files are left out: A.QR2 and b.qr2 are
        // listed without their extensions, C.txt is not, which gives 2.
        for (const char* name : {"A.QR2", "b.qr2", "C.txt"})
            writeFile(rig.shop.folder() + "/ReceiptA4/" + name, form);
        TfrmFormularUtskriftDlg chooser(rig.services());
        chooser.SetFormFolder("ReceiptA4");
        QCOMPARE(chooser.FormCount(), 2);
        QCOMPARE(chooser.lbLabels->item(0)->text(), "A");
        QCOMPARE(chooser.lbLabels->item(1)->text(), "b");
        QVERIFY(!chooser.OKBtn->isEnabled());

        // An unknown name has to fail before a printer is opened; the empty opened list proves it.
        QVERIFY(!chooser.ExecuteNamed("D", "ReceiptA4", "Etikett", false));
        QVERIFY(rig.printers.opened.isEmpty());
        // The name is matched without regard to case. "a" finds A.QR2, and the spelling from the
        // list, "A", is what gets remembered as the recent label.
        chooser.ExecuteNamed("a", "ReceiptA4", "Etikett", false);
        QCOMPARE(rig.printers.opened, QStringList{"Etikett"});
        QCOMPARE(rig.ini.ReadString("Labels", "RecentLabel", ""), "A");

        // A is still the chosen template after the named print, so the question must carry its
        // path. The expected text is built before the click because ChosenFile() could not name
        // that file once it is deleted.
        rig.prompter.expectQuestion("Vil du slette formularet: " + chooser.ChosenFile() + " ?", true);
        chooser.btnSlett->click();
        QVERIFY(!QFile::exists(rig.shop.folder() + "/ReceiptA4/A.QR2"));
        QVERIFY(QFile::exists(rig.shop.folder() + "/ReceiptA4/b.qr2"));
        QCOMPARE(chooser.lbLabels->count(), 1);
        // With the chosen row gone nothing is selected, so OK must be disabled again although b is
        // still in the list.
        QVERIFY(!chooser.OKBtn->isEnabled());
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aNewTemplateStaysInItsFolder_data()
    {
        // An empty file column marks a name that has to be refused. Otherwise the column holds the
        // exact file name expected, where a missing extension is added as .QR2 and one already
        // typed keeps its case.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("extension added") << "Hylle"
                                         << "Hylle.QR2";
        QTest::newRow("extension kept") << "Hylle.qr2"
                                        << "Hylle.qr2";
        QTest::newRow("parent folder") << "../x" << QString();
        QTest::newRow("sub folder") << "a/x" << QString();
        QTest::newRow("backslash") << "a\\x" << QString();
    }
    void aNewTemplateStaysInItsFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        ChooserRig rig;
        TfrmFormularUtskriftDlg chooser(rig.services());
        chooser.SetFormFolder("Label");
        rig.typed = name;
        // A refused name gives a message and opens no editor, so the save is queued for accepted
        // names alone. Both must be set up before the click, which blocks while the editor is
        // open.
        if (file.isEmpty())
            rig.prompter.expectMessage("Navnet på formularet kan ikke inneholde «/», «\\» eller «..»");
        else
            saveTheEditorWhenItOpens();
        chooser.btnNytt->click();
        QCOMPARE(rig.prompter.problems(), QString());
        // The folder above Label is searched too, because "../x" would land there. The test does
        // not create Label itself; entryList gives an empty list for a folder that does not exist,
        // so a refused name compares equal to no files at all.
        const QStringList everywhere =
            QDir(rig.shop.folder()).entryList({"*.QR2", "*.qr2", "x*"}, QDir::Files) +
            QDir(rig.shop.folder() + "/Label").entryList(QDir::Files);
        QCOMPARE(everywhere, file.isEmpty() ? QStringList() : QStringList{file});
        QCOMPARE(chooser.FormCount(), file.isEmpty() ? 0 : 1);
    }

    void aQueryThatWritesIsRefused_data()
    {
        // The first two queries are refused by the dialog's own check with a known wording. The
        // third leaves the message empty because its text comes from the database and differs
        // between engines.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("delete") << "delete from vare"
                                << "Spørringen i formularet må være en SELECT: delete from vare";
        QTest::newRow("second statement") << "select va_navn from vare; delete from vare"
                                          << "Spørringen i formularet kan bare være én setning";
        // Passes as a SELECT; the read-only connection refuses it (SQLite already at its syntax).
        QTest::newRow("writing with")
            << "with d as (delete from vare returning va_navn) select va_navn from d" << QString();
    }
    void aQueryThatWritesIsRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        ChooserRig rig;
        QDir(rig.shop.folder()).mkpath("Label");
        writeFile(rig.shop.folder() + "/Label/Farlig.QR2",
                  QString::fromLatin1(SimpleTemplate).arg(sql).toUtf8());
        TfrmFormularUtskriftDlg chooser(rig.services());
        // An empty prefix fits whatever the database says, so this branch requires that a message
        // appears without fixing its words.
        if (message.isEmpty())
            rig.prompter.expectMessageStartingWith(QString());
        else
            rig.prompter.expectMessage(message);
        chooser.ExecuteNamed("Farlig", "Label", QString(), false);
        QCOMPARE(rig.prompter.problems(), QString());
        // None of the three deletes may have touched the rig's three products.
        QCOMPARE(rig.products(), 3);
        // The connection writes again once the template has run.
        rig.shop.connection().exec("DELETE FROM VARE WHERE VA_ID = '2001'");
        // Three products less the deleted 2001 leaves 2. This would fail if the connection had
        // stayed read-only after the template's query.
        QCOMPARE(rig.products(), 2);
    }

    // A template printed while the connection has work open leaves that work whole.
    void aPrintInsideOpenWorkKeepsIt()
    {
        ChooserRig rig;
        QDir(rig.shop.folder()).mkpath("Label");
        writeFile(rig.shop.folder() + "/Label/Enkel.QR2",
                  QString::fromLatin1(SimpleTemplate).arg("select va_navn from vare").toUtf8());
        TfrmFormularUtskriftDlg chooser(rig.services());
        chooser.SetPrintWithoutPreview(false);
        db::Connection& c = rig.shop.connection();
        c.beginTransaction();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('3001', 'Notatbok A5', 49)");
        // On PostgreSQL the print is refused with this message while a transaction is open; on the
        // other engine it goes through without one. The insert has to survive in both cases.
        if (c.engine() == db::Engine::PostgreSQL)
            rig.prompter.expectMessage("Formularet kan ikke skrives ut mens en lagring pågår");
        chooser.ExecuteNamed("Enkel", "Label", QString(), false);
        c.commit();
        QCOMPARE(rig.prompter.problems(), QString());
        // The three products of the rig plus the one inserted in the open transaction make 4. A
        // print that rolled back or ended the transaction would lose it.
        QCOMPARE(rig.products(), 4);
    }

    void shelfLabelsLieInTwoColumnsOnA4()
    {
        ChooserRig rig;
        ShippedForms::writeMissing(rig.shop.folder());
        // Two labels for 1001 at the product's own price and one for 2001 at a price of its own:
        // the text must show 149,50 and not the 199 stored in VARE.
        LabelTable::fill(rig.shop.connection(),
                         {{"1001", 2, std::nullopt}, {"2001", 1, Money::parse("149.5")}});
        TfrmFormularUtskriftDlg chooser(rig.services());
        chooser.SetFormFolder("Label");
        // Spelled in another case on purpose. The lookup has to find the shipped template all the
        // same, and the last check expects the template's own spelling to be written back.
        rig.ini.WriteString("Labels", "RecentLabel", "hylleforkant 78X38 MM");
        QTimer::singleShot(0, &chooser, [&] {
            chooser.OKBtn->click();
            chooser.CancelBtn->click();
        });
        chooser.PdfFileName = rig.shop.folder() + "/hylle.pdf";
        chooser.ExecuteLabels();
        QCOMPARE(rig.shown.size(), 1);
        const ReportDocument& labels = rig.shown.first();
        QCOMPARE(labels.pageCount(), 1);
        // Page sizes are in points, 72 to the inch. A4 is 210 × 297 mm, so 210 / 25.4 × 72 = 595.3
        // and 297 / 25.4 × 72 = 841.9, rounded to 595 and 842.
        QCOMPARE(labels.pageSize().toSize(), QSize(595, 842));
        QStringList text = labels.pageText(0);
        // Cells on the same height are joined with " | ". The two labels for 1001 fill the first
        // row, which pushes the one for 2001 down to the second.
        QCOMPARE(text.first(), "Kaffe 500 g | Kaffe 500 g");
        QVERIFY2(text.contains("Mørkbrent | Mørkbrent"), qPrintable(text.join('\n')));
        QVERIFY2(text.contains("59,90 | 59,90"), qPrintable(text.join('\n')));
        QVERIFY2(text.contains("149,50"), qPrintable(text.join('\n')));
        // Each label's name field 3 mm into its band: bands of 95 × 38.1 mm from the 10 mm margin.
        QList<QPointF> names;
        // The name field is recognised by its style, bold at 11 points, so a change of that style
        // in the shipped template must be followed here. The positions are turned from points into
        // millimetres.
        for (const PlacedCell& placed : labels.page(0).cells)
            if (placed.cell.bold && placed.cell.pointSize == 11)
                names.append(placed.rect.topLeft() * 25.4 / 72);
        QCOMPARE(names.size(), 3);
        QCOMPARE(qRound(names.at(1).x() - names.at(0).x()), 95);
        // Measured in tenths of a millimetre so that 38.1 can be told from 38.0; rounding to whole
        // millimetres would hide the difference. The left edge checked below is the 10 mm margin
        // plus the 3 mm inset, 13.
        QCOMPARE(qRound((names.at(2).y() - names.at(0).y()) * 10), 381);
        QCOMPARE(qRound(names.at(0).x()), 13);
        QVERIFY2(pdfInfo(chooser.PdfFileName).contains("(A4)"), qPrintable(pdfInfo(chooser.PdfFileName)));
        QCOMPARE(rig.ini.ReadString("Labels", "RecentLabel", ""), "Hylleforkant 78x38 mm");
    }

    // "Rediger" opens the editor on the chosen template; a changed field shows in its preview over the
    // real rows and is in the file once saved.
    void theEditorChangesAFieldAndShowsIt()
    {
        ChooserRig rig;
        ShippedForms::writeMissing(rig.shop.folder());
        LabelTable::fill(rig.shop.connection(), {{"1001", 1, std::nullopt}});
        TfrmFormularUtskriftDlg chooser(rig.services());
        chooser.SetFormFolder("Label");
        // The count itself is not used. The list must hold its rows before the next line, since
        // choosing a row that is not there selects nothing.
        chooser.FormCount();
        chooser.lbLabels->setCurrentRow(1);
        QString previewProblem;
        // Runs inside the click on btnRediger, while the editor is modal. The captured locals are
        // therefore still alive, and the checks after the click see what was stored here.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<TfrmFormEditor*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            QCOMPARE(editor->lbFields->count(), 6);
            editor->lbFields->setCurrentRow(0);
            editor->edValue->setText("TILBUD");
            editor->RefreshPreview();
            previewProblem = editor->PreviewProblem();
            editor->lbFields->setCurrentRow(1);
            // Row 0 prints its value as plain text, while row 1 takes its value as a field name,
            // so an unknown name has to show up as a preview problem. The real name is put back
            // before saving, or the saved template could not be rendered below.
            editor->edValue->setText("UKJENT_FELT");
            editor->RefreshPreview();
            QCOMPARE(editor->PreviewProblem(), "Formularet har ikke feltet UKJENT_FELT");
            editor->edValue->setText("VA_NAVN");
            editor->btnSave->click();
        });
        chooser.btnRediger->click();
        QCOMPARE(previewProblem, QString());
        // Render works from the saved template, so this shows that the edit reached the file and
        // not just the preview.
        QCOMPARE(chooser.Render().pageText(0).first(), "TILBUD");
        QCOMPARE(chooser.Render().pageText(0).at(1), "Kaffe 500 g");
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aBrokenTemplateFileIsToldAndKept()
    {
        ChooserRig rig;
        QDir(rig.shop.folder()).mkpath("Label");
        const QString file = rig.shop.folder() + "/Label/Brutt.QR2";
        writeFile(file, "[Form]\nPageSize=210\n");
        TfrmFormularUtskriftDlg chooser(rig.services());
        rig.prompter.expectMessage("Formularet " + file +
                                   " kan ikke leses: linje 2 venter 2 tall, ikke «210»");
        QVERIFY(!chooser.ExecuteNamed("Brutt", "Label", QString(), false));
        QCOMPARE(rig.prompter.problems(), QString());
        QVERIFY(QFile::exists(file));
    }

    void postersOnePerProductOnA3()
    {
        ChooserRig rig;
        ShippedForms::writeMissing(rig.shop.folder());
        LabelTable::fill(rig.shop.connection(), {{"1001", 1, std::nullopt}, {"1002", 1, std::nullopt}});
        TfrmFormularUtskriftDlg chooser(rig.services());
        chooser.PdfFileName = rig.shop.folder() + "/plakat.pdf";
        chooser.ExecuteNamed("Plakat A3", "Label", QString(), false);
        // Two products at one poster each give 2 pages. The line break in the pattern keeps counts
        // such as 20 from matching, and \s+ takes up the padding pdfinfo puts after the label.
        QVERIFY2(pdfInfo(chooser.PdfFileName).contains(QRegularExpression("Pages:\\s+2\\n")),
                 qPrintable(pdfInfo(chooser.PdfFileName)));
        QVERIFY(pdfInfo(chooser.PdfFileName).contains("(A3)"));
        QCOMPARE(rig.prompter.problems(), QString());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included here,
// after the class, for the test to link.
LUMORA_TEST_MAIN(TestFormularUtskriftDlg)
#include "tst_db_formularutskriftdlg.moc"
