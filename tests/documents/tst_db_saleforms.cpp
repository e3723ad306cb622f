/*
 * Checks the A4 forms printed from a sale in progress and from a saved receipt. The code under
 * test copies the receipt into temporary print tables and hands a query over them to a form
 * printer. A recording printer takes the place of the dialog, runs that query on the same
 * connection and notes the arguments as one string. The expected results are then compared with
 * that string and with the contents of the print tables. The lines of a saved receipt that can get
 * a slip are checked as well.
 */
#include "documents/A4SaleForms.h"
#include "documents/ChangeProductDaysChoice.h"
#include "documents/StoredReceiptA4.h"
#include "frame/db/Connection.h"
#include "SaleFixture.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// The form-print dialog as far as these documents reach it: how many forms a folder holds, and what one
// print was asked for, with the rows its query gave at that moment.
class RecordingFormPrinter final : public IFormPrinter
{
public:
    explicit RecordingFormPrinter(db::Connection& connection)
        : connection_(connection)
    {}
    // The answer to every folder question; 0 stands for a shop without a form.
    int forms = 1;
    QStringList foldersAsked;
    QStringList printed; // form|folder|printer|dialog|pdf
    // Stays -1 until Execute runs, which tells no print at all from a print with 0 rows.
    int rows = -1;

    int FormCount(const QString& formFolder) override
    {
        foldersAsked << QDir(ProgramFolder::path()).relativeFilePath(formFolder);
        return forms;
    }
    void Execute(const QString& query, const QString& formName, const QString& formFolder,
                 const QString& printerName, bool showDialog, const QString& pdfFileName) override
    {
        // The query is run at once, since the print tables may be filled anew for a later print.
        rows = connection_.query(query).size();
        const QDir folder(ProgramFolder::path());
        // Folders are noted relative to the program folder, so the expected strings do not depend
        // on the temporary directory. An empty PDF name leaves the string ending in a bar.
        printed << QStringList{formName, folder.relativeFilePath(formFolder), printerName,
                               showDialog ? QStringLiteral("dialog") : QStringLiteral("direct"),
                               pdfFileName.isEmpty() ? QString() : folder.relativeFilePath(pdfFileName)}
                       .join(u'|');
    }

private:
    db::Connection& connection_;
};

} // namespace

class TestDbSaleForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void receiptA4_data();
    void receiptA4();
    void sixHundredLinesTakeThreeBatches();
    void pickListNeverMakesAPdf();
    void savedReceiptSlipLinesHavePositiveQuantities();
    void aSavedReceiptPrintsItsA4Copy_data();
    void aSavedReceiptPrintsItsA4Copy();
};

void TestDbSaleForms::receiptA4_data()
{
    QTest::addColumn<int>("forms");
    QTest::addColumn<bool>("saveToPdf");
    QTest::addColumn<QString>("printed");
    QTest::newRow("no form: nothing") << 0 << true << QString();
    QTest::newRow("receipt 1000 also as PDF")
        << 1 << true << "Faktura|ReceiptA4|HP A4|dialog|ReceiptPdf/3/1000.pdf";
    QTest::newRow("without PDF") << 1 << false << "Faktura|ReceiptA4|HP A4|dialog|";
}

void TestDbSaleForms::receiptA4()
{
    QFETCH(int, forms);
    QFETCH(bool, saveToPdf);
    QFETCH(QString, printed);
    TestDatabase database;
    SaleFixture sale;
    sale.line(QStringLiteral("1001"), QStringLiteral("Melk lett 1l"), 3000, 9000);
    RecordingFormPrinter printer(database.connection());
    printer.forms = forms;
    A4SaleForms forms4(database.connection(), sale.tables, printer);
    forms4.PrintReceiptA4({QStringLiteral("Faktura"), saveToPdf, true, QStringLiteral("HP A4")});
    QCOMPARE(printer.foldersAsked, QStringList{QStringLiteral("ReceiptA4")});
    // With no form the list is empty and value(0) gives an empty string, which is what that data
    // row expects.
    QCOMPARE(printer.printed.value(0), printed);
    // The recording printer writes no file, so the folder has to be made before the printer is
    // called, and just when a PDF is really wanted.
    QCOMPARE(QFileInfo::exists(sale.folder.path() + QStringLiteral("/ReceiptPdf/3")), forms > 0 && saveToPdf);
    if (forms > 0)
        QCOMPARE(printer.rows, 1);
}

void TestDbSaleForms::sixHundredLinesTakeThreeBatches()
{
    TestDatabase database;
    SaleFixture sale;
    db::MemTable& l = sale.tables.memOrdrelinje;
    for (int i = 0; i < 600; ++i) {
        l.append();
        // The blanks around the id must be gone in the print table, where the line is looked up as
        // V599. The apostrophe in the name must come through unchanged.
        l.setValue("Ol_Va_Id", QStringLiteral(" V%1 ").arg(i));
        l.setValue("Ol_Navn", QStringLiteral("Vare O'Neill %1").arg(i));
        l.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(2)));
        l.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromDecimal(1250, 2)));
        l.post();
    }
    RecordingFormPrinter printer(database.connection());
    A4SaleForms forms(database.connection(), sale.tables, printer);
    forms.PrintPickList({QStringLiteral("Plukk"), false, false, {}});
    QCOMPARE(printer.rows, 600);
    // The return value is the number of batches the 600 lines were written in. This is the second
    // fill after the pick list, and the count of 600 below shows that a fill replaces the old rows
    // instead of adding to them.
    QCOMPARE(forms.FillPrintTables(), 3);
    db::Connection& c = database.connection();
    QCOMPARE(c.query(QStringLiteral("SELECT count(*) AS n FROM tmp_ordrelinje")).first("n").toInt(), 600);
    const db::Rows last =
        c.query(QStringLiteral("SELECT ol_va_id, va_navn, ol_antall, ol_linjesum FROM tmp_ordrelinje "
                               "WHERE ol_va_id = ?"),
                {QStringLiteral("V599")});
    QCOMPARE(last.first("va_navn").toString(), QStringLiteral("Vare O'Neill 599"));
    // 2 pieces at 12,50 make 25.
    QCOMPARE(last.first("ol_linjesum").toDouble(), 25.0);
}

void TestDbSaleForms::pickListNeverMakesAPdf()
{
    TestDatabase database;
    SaleFixture sale;
    RecordingFormPrinter printer(database.connection());
    A4SaleForms(database.connection(), sale.tables, printer)
        .PrintPickList({QStringLiteral("Plukk"), true, false, QStringLiteral("Lager")});
    QCOMPARE(printer.printed, QStringList{QStringLiteral("Plukk|PickList|Lager|direct|")});
    // A receipt with no lines is still sent to the printer, with a query that gives 0 rows.
    QCOMPARE(printer.rows, 0);
}

void TestDbSaleForms::savedReceiptSlipLinesHavePositiveQuantities()
{
    TestDatabase database;
    upgradeToProgramSchema(database);
    db::Connection& c = database.connection();
    c.exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('1', 'Genser'), ('2', 'Bukse')"));
    c.exec(QStringLiteral("INSERT INTO ORDRE (OR_ID) VALUES (1000), (1001)"));
    c.exec(QStringLiteral("INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL) VALUES "
                          "(1, 1000, '1', 1), (2, 1000, '2', -1), (3, 1000, '2', 2), (4, 1001, '1', 1)"));
    const QList<SavedSlipLine> lines = SavedReceiptSlipLines(c, 1000);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).Ol_Id, 1);
    QCOMPARE(lines.at(0).Ol_Navn, QStringLiteral("Genser"));
    QCOMPARE(lines.at(1).Ol_Id, 3);
    QCOMPARE(lines.at(1).Ol_Antall, Quantity::fromUnits(2));
}

void TestDbSaleForms::aSavedReceiptPrintsItsA4Copy_data()
{
    QTest::addColumn<int>("forms");
    QTest::addColumn<QString>("printed");
    QTest::newRow("no form: nothing") << 0 << QString();
    QTest::newRow("the named form, directly") << 1 << "Faktura|ReceiptA4|HP A4|direct|";
}

// The copy comes from the receipt as saved: its customer, and every line, one of a product the shop no
// longer knows too.
void TestDbSaleForms::aSavedReceiptPrintsItsA4Copy()
{
    QFETCH(int, forms);
    QFETCH(QString, printed);
    TestDatabase database;
    upgradeToProgramSchema(database);
    SaleFixture sale;
    db::Connection& c = database.connection();
    // The trailing blank in the name must not reach the form.
    c.exec(QStringLiteral("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (4711, 'Ola Kunde ')"));
    c.exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('1', 'Genser')"));
    c.exec(QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_KU_ID) VALUES (1000, 4711), (1001, 4711)"));
    c.exec(QStringLiteral(
        "INSERT INTO ORDRELINJE (OL_ID, OL_OR_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT) VALUES "
        "(1, 1000, '1', 2, 100, 10), (2, 1000, '9', 1, 50, NULL), (3, 1001, '1', 1, 100, 0)"));
    RecordingFormPrinter printer(c);
    printer.forms = forms;
    // The PDF switch is on here too, but the copy goes to the printer without a file.
    StoredReceiptA4(c, printer)
        .Print(1000, {QStringLiteral("Faktura"), true, false, QStringLiteral("HP A4")});
    QCOMPARE(printer.printed.value(0), printed);
    // Without a form nothing was printed, so there are no rows to look at.
    if (forms == 0)
        return;
    QCOMPARE(printer.rows, 2);
    // The query is reused with an order added, so that product 1 comes before product 9.
    const db::Rows rows = c.query(A4SaleForms::query + QStringLiteral(" ORDER BY ol_va_id"));
    QCOMPARE(rows.value(0, "or_ku_navn").toString(), QStringLiteral("Ola Kunde"));
    QCOMPARE(rows.value(0, "va_navn").toString(), QStringLiteral("Genser"));
    // 2 x 100 less 10 percent is 180.
    QCOMPARE(rows.value(0, "ol_linjesum").toDouble(), 180.0);
    QVERIFY(rows.isNull(1, "va_navn"));
    QCOMPARE(rows.value(1, "ol_linjesum").toDouble(), 50.0);
}

LUMORA_GUILESS_TEST_MAIN(TestDbSaleForms)
#include "tst_db_saleforms.moc"
