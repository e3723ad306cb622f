/*
 * Builds the print job for a purchase order's slip: the shop's details, who ordered and when, the
 * lines and the totals. The shop and employee texts come from the head given at construction,
 * while the order's number, reference, customer and lines are read from the tables at the call.
 * The tables are not changed.
 */
#include "stock/purchase/PurchaseOrderSlip.h"

#include "documents/PrintJob.h"
#include "documents/Report.h"
#include "stock/purchase/PurchaseOrderTables.h"

#include <QDir>

namespace {

const QString orderSlipRule = QString(41, QLatin1Char('-'));

} // namespace

PrintJob PurchaseOrderSlip::Overview(const PurchaseOrderTables& tables) const
{
    PrintJob job;
    Report::TReport report;
    // The template's header is printed into the job before the shop's own lines.
    report.SetTemplate(QDir(head_.reportFolder).filePath(QStringLiteral("ProductOrder.txt")));
    report.PrintReportHeader(job);
    job.print(head_.IN_NAVN.trimmed());
    // Blank address lines are left out, so a shop with one address line gets no gaps.
    for (const QString& line : {head_.IN_ADR1, head_.IN_ADR2, head_.IN_ADR3})
        if (!line.trimmed().isEmpty())
            job.print(line.trimmed());
    job.emptyLine();
    job.print(QStringLiteral("Org.nr. %1").arg(head_.IN_ORGNR.trimmed()));
    job.print(QStringLiteral("Telefon: %1").arg(head_.IN_TELEFON.trimmed()));
    job.emptyLine();
    job.print(QStringLiteral("Dato %1").arg(
        head_.locale.toString(head_.now, QStringLiteral("dd MMM yyyy hh:mm:ss"))));
    job.print(QStringLiteral("Varebestilling utført av %1").arg(head_.An_Navn));
    job.print(QStringLiteral("Kasse nr. %1").arg(head_.IN_KASSENR.trimmed()));
    job.print(QStringLiteral("Bestilling nr. %1").arg(tables.Id()));
    job.print(QStringLiteral("Referanse  %1").arg(tables.Reference()));
    // 0 means that the order has no customer.
    if (tables.CustomerId() > 0)
        job.print(QStringLiteral("Kunde: %1 %2").arg(tables.CustomerId()).arg(head_.Ku_Navn));
    // -1 means that no order was made through the back office's database, and the line is then
    // left out.
    if (head_.Created_Lumora_Or_Id >= 0)
        job.print(QStringLiteral("Ordre nr.:  %1").arg(head_.Created_Lumora_Or_Id));
    job.emptyLine();
    job.print(orderSlipRule);
    job.print(QStringLiteral("V A R E   B E S T I L L I N G"));
    job.print(orderSlipRule);
    job.emptyLine();
    job.print(QStringLiteral("  Antall Beskrivelse"));
    job.print(orderSlipRule);
    for (int row = 0; row < tables.LineCount(); ++row) {
        // The quantity fills 8 places from the right and the name starts in place 10, under the
        // heading's "Beskrivelse". With a decimal comma 12 becomes "   12,00". The name is cut or
        // padded to 20 characters.
        job.print(tables.QuantityAt(row).toString(head_.locale, 2).rightJustified(8) + QLatin1Char(' ') +
                  tables.NameAt(row).left(20).leftJustified(20));
        // Nine spaces, the 8 of the quantity and the one after it, put the product number under
        // the name.
        job.print(QStringLiteral("         %1").arg(tables.Va_IdAt(row)));
    }
    job.emptyLine();
    job.print(orderSlipRule);
    // Counts each line in the tables, also those with quantity 0 that the booking leaves out.
    job.print(QStringLiteral("Totalt: %1 enheter. %2 varelinjer")
                  .arg(tables.TotalQuantity().toString(head_.locale, 2))
                  .arg(tables.LineCount()));
    job.print(orderSlipRule);
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    // The cut comes last, since text after it would land on the next slip.
    job.cutPaper();
    return job;
}
