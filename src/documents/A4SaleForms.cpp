/*
 * Prints the current receipt on A4 by copying it from the in-memory tables into two temporary
 * database tables, over which a form template is then run. Both the receipt and the pick list go
 * through print, which makes the tables, fills them and calls the printer in that order.
 * FillPrintTables needs the tables to exist already, so a caller using it alone must call
 * CreatePrintTables first.
 */
#include "documents/A4SaleForms.h"

#include "documents/RowValues.h"
#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/ProgramFolder.h"
#include "sales/ReceiptTables.h"

#include <QDir>
#include <QFileInfo>

namespace {

// One SQL text with its values, held until its batch is run.
struct Statement
{
    QString sql;
    QVariantList params;
};

// The temporary tables are named apart from the shop's own: on both engines a temporary table would
// hide a permanent one of the same name for the whole session.
const QString createOrdre =
    QStringLiteral("CREATE TEMP TABLE tmp_ordre (or_id int, or_ku_id int, or_ku_navn varchar(50))");
const QString createOrdrelinje = QStringLiteral("CREATE TEMP TABLE tmp_ordrelinje (ol_or_id int, ol_va_id "
                                                "varchar(15), va_navn varchar(50), ol_antall float, "
                                                "ol_salgspris float, ol_rabatt float, ol_linjesum float)");

} // namespace

A4FormSettings A4FormSettings::read(const IniAccess& ini, const QString& section)
{
    A4FormSettings s;
    s.FormName = ini.ReadString(section, QStringLiteral("FormName"), {});
    s.SaveToPdf = ini.ReadBool(section, QStringLiteral("SaveToPdf"), false);
    s.ShowDialog = ini.ReadBool(section, QStringLiteral("ShowDialog"), false);
    s.PrinterName = ini.ReadString(section, QStringLiteral("PrinterName"), {});
    return s;
}

QString A4SaleForms::ReceiptPdfFileName(qint64 Or_Id)
{
    // Whole division puts 255 receipts in each folder: 1000 / 255 is 3, so receipt 1000 becomes
    // ReceiptPdf/3/1000.pdf.
    return ProgramFolder::path() + QStringLiteral("ReceiptPdf/%1/%2.pdf").arg(Or_Id / 255).arg(Or_Id);
}

void A4SaleForms::PrintReceiptA4(const A4FormSettings& settings)
{
    // Left empty, the name means that no PDF is wanted.
    QString pdf;
    if (settings.SaveToPdf)
        pdf = ReceiptPdfFileName(tables_.memOrdre.asInteger(QStringLiteral("Or_Id")));
    print(QStringLiteral("ReceiptA4/"), settings, pdf);
}

void A4SaleForms::PrintPickList(const A4FormSettings& settings)
{
    print(QStringLiteral("PickList/"), settings, {});
}

void A4SaleForms::print(const QString& folder, const A4FormSettings& settings, const QString& pdfFileName)
{
    const QString formFolder = ProgramFolder::path() + folder;
    // Asked first, so without a form neither the PDF folder nor the tables are made.
    if (printer_.FormCount(formFolder) <= 0)
        return;
    if (!pdfFileName.isEmpty())
        QDir().mkpath(QFileInfo(pdfFileName).absolutePath());
    CreatePrintTables(connection_);
    FillPrintTables();
    // The query is an inner join, so a receipt without lines gives the form no rows.
    printer_.Execute(query, settings.FormName, formFolder, settings.PrinterName, settings.ShowDialog,
                     pdfFileName);
}

void A4SaleForms::CreatePrintTables(db::Connection& connection)
{
    // Dropping first lets the same session print again, as creating a table that is still there
    // would fail.
    connection.exec(QStringLiteral("DROP TABLE IF EXISTS tmp_ordre"));
    connection.exec(QStringLiteral("DROP TABLE IF EXISTS tmp_ordrelinje"));
    connection.exec(createOrdre);
    connection.exec(createOrdrelinje);
}

int A4SaleForms::FillPrintTables()
{
    const db::MemTable& h = tables_.memOrdre;
    const qint64 orId = h.asInteger(QStringLiteral("Or_Id"));
    // The first batch opens with three statements, which empty both tables and write the header,
    // so the tables are filled afresh even if they held an earlier receipt.
    QList<Statement> batch{
        {QStringLiteral("DELETE FROM tmp_ordre"), {}},
        {QStringLiteral("DELETE FROM tmp_ordrelinje"), {}},
        {QStringLiteral("INSERT INTO tmp_ordre (or_id, or_ku_id, or_ku_navn) VALUES (?, ?, ?)"),
         {orId, h.asInteger(QStringLiteral("Or_Ku_Id")),
          h.asString(QStringLiteral("Or_Ku_Navn")).trimmed()}}};
    int executions = 0;
    // Each batch is committed as a transaction of its own and cleared only after that.
    auto run = [&] {
        db::Transaction transaction(connection_);
        for (const Statement& statement : std::as_const(batch))
            connection_.exec(statement.sql, statement.params);
        transaction.commit();
        batch.clear();
        ++executions;
    };
    const db::MemTable& lines = tables_.memOrdrelinje;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const RowValues line(lines, row);
        batch.append(
            {QStringLiteral(
                 "INSERT INTO tmp_ordrelinje (ol_or_id, ol_va_id, va_navn, ol_antall, ol_salgspris, "
                 "ol_rabatt, ol_linjesum) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {orId, line.trimmed(QStringLiteral("Ol_Va_Id")), line.trimmed(QStringLiteral("Ol_Navn")),
              line.quantity(QStringLiteral("Ol_Antall")).toDouble(),
              line.money(QStringLiteral("Ol_Salgspris")).toDouble(),
              line.percent(QStringLiteral("Ol_Rabatt")).toDouble(),
              line.money(QStringLiteral("Ol_Linjesum")).toDouble()}});
        // A batch runs once it holds 254 statements. With 300 lines the first takes the three
        // opening statements and 251 lines, the second the other 49, and the method returns 2.
        if (batch.size() > StatementsPerBatch)
            run();
    }
    // The rest that did not fill a batch; a receipt without lines still runs its three opening
    // statements here and returns 1.
    if (!batch.isEmpty())
        run();
    return executions;
}
