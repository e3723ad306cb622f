/*
 * Builds the receipt-printer overview of an adjustment as a PrintJob and hands it back; sending it
 * to the printer is left to the caller. The slip runs from template header and shop details
 * through the document's number and remark to the lines and totals. Document data is only read
 * from the tables, while shop, time, locale and the choice to show amounts come from the head
 * given at construction.
 */
#include "stock/adjustment/StockAdjustmentSlip.h"

#include "documents/PrintJob.h"
#include "documents/Report.h"
#include "stock/adjustment/StockAdjustmentTables.h"

#include <QDir>

namespace {

const QString adjustmentSlipRule = QString(41, QLatin1Char('-'));

} // namespace

PrintJob StockAdjustmentSlip::Overview(const StockAdjustmentTables& tables) const
{
    const StockAdjustmentKind& kind = tables.Kind();
    const bool transfer = kind.document == StockAdjustmentKind::Document::Transfer;
    const bool discrepancy = kind.document == StockAdjustmentKind::Document::Discrepancy;
    // Both conditions are needed: the other kinds print no prices even when DisplayAmounts is set.
    const bool amounts = transfer && head_.DisplayAmounts;
    PrintJob job;
    Report::TReport report;
    report.SetTemplate(QDir(head_.reportFolder).filePath(kind.slipTemplate));
    report.PrintReportHeader(job);
    job.print(head_.IN_NAVN.trimmed());
    // Address lines that are empty or only blanks are left out, so a shop with one address line
    // gets no gap before the blank line below.
    for (const QString& line : {head_.IN_ADR1, head_.IN_ADR2, head_.IN_ADR3})
        if (!line.trimmed().isEmpty())
            job.print(line.trimmed());
    job.emptyLine();
    job.print(QStringLiteral("Org.nr. %1").arg(head_.IN_ORGNR.trimmed()));
    job.print(QStringLiteral("Telefon: %1").arg(head_.IN_TELEFON.trimmed()));
    if (!transfer)
        job.emptyLine();
    // The month's name and the number formats further down follow the head's locale, not the
    // system's.
    job.print(QStringLiteral("Dato %1").arg(
        head_.locale.toString(head_.time, QStringLiteral("dd MMM yyyy hh:mm:ss"))));
    job.print((discrepancy ? QStringLiteral("Beholdningsavvik utført av %1") : QStringLiteral("Utført av %1"))
                  .arg(head_.An_Navn));
    if (transfer)
        job.print(QStringLiteral("Overført til %1").arg(tables.DepartmentText().trimmed()));
    job.print(QStringLiteral("Kasse nr. %1").arg(head_.IN_KASSENR.trimmed()));
    // A discrepancy prints no remark because its kind has no column for one.
    switch (kind.document) {
    case StockAdjustmentKind::Document::Transfer:
        job.print(QStringLiteral("Internflytting nr. %1").arg(tables.Id()));
        job.print(tables.Remark());
        break;
    case StockAdjustmentKind::Document::Consumption:
        job.print(QStringLiteral("Internforbruk nr. %1").arg(tables.Id()));
        job.emptyLine();
        job.print(tables.Remark());
        break;
    case StockAdjustmentKind::Document::Discrepancy:
        job.print(QStringLiteral("Beh. endr. nr. %1").arg(tables.Id()));
        job.emptyLine();
        break;
    }
    job.print(adjustmentSlipRule);
    job.print(transfer      ? QStringLiteral("I N T E R N F L Y T T I N G")
              : discrepancy ? QStringLiteral("BEHOLDNINGSAVVIK")
                            : QStringLiteral("I N T E R N F O R B R U K"));
    job.print(adjustmentSlipRule);
    job.emptyLine();
    job.print(discrepancy ? QStringLiteral("  Opptalt Beskrivelse") : QStringLiteral("  Antall Beskrivelse"));
    job.print(adjustmentSlipRule);
    // Every line is printed, also one with quantity 0, although the booking of a transfer or a
    // consumption leaves such lines out. The slip can therefore show more lines than were booked.
    for (int row = 0; row < tables.LineCount(); ++row) {
        // The quantity is padded to 8 characters, so 12,50 gets three blanks in front. A longer
        // number is not cut but pushes the name to the right. The name is both cut and padded to
        // 20.
        job.print(tables.QuantityAt(row).toString(head_.locale, 2).rightJustified(8) + QLatin1Char(' ') +
                  tables.NameAt(row).left(20).leftJustified(20));
        // Nine blanks match the 8 characters of the quantity and the space after it, which puts
        // the product number right under the name.
        job.print(QStringLiteral("         %1").arg(tables.Va_IdAt(row)));
        if (amounts)
            job.print(QStringLiteral("         Pris: %1 ,total: %2")
                          .arg(tables.PriceAt(row).toString(head_.locale, 2).rightJustified(8),
                               tables.LineSumAt(row).toString(head_.locale, 2).rightJustified(8)));
    }
    job.emptyLine();
    job.print(adjustmentSlipRule);
    // Counted stock is not added up, so a discrepancy shows just its number of lines.
    if (discrepancy) {
        job.print(QStringLiteral("Totalt: %1 varelinjer").arg(tables.LineCount()));
    } else {
        job.print(QStringLiteral("Totalt: %1 enheter. %2 varelinjer")
                      .arg(tables.TotalQuantity().toString(head_.locale, 2))
                      .arg(tables.LineCount()));
        if (amounts)
            job.print(QStringLiteral("Totalsum: %1").arg(tables.TotalSum().toString(head_.locale, 2)));
    }
    job.print(adjustmentSlipRule);
    job.emptyLine();
    job.emptyLine();
    // The cut comes last, after the feed and the flush, so that it falls behind the final line of
    // the slip.
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}
