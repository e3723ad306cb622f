/*
 * Lays out the complaint slip from the head given at construction and the lines in the tables,
 * changing neither. Copies decides how many slips there are, and slip builds each from scratch,
 * grouping the lines by what happens to the goods. The jobs are only returned; the caller plays
 * them.
 */
#include "returns/complaints/ComplaintSlip.h"

#include "documents/PrintJob.h"
#include "documents/Report.h"
#include "returns/complaints/ComplaintTables.h"

#include <QDir>

namespace {

const QString complaintRule = QString(41, QLatin1Char('-'));

} // namespace

// One slip, or two equal ones as soon as a single line is to be repaired.
QList<PrintJob> ComplaintSlip::Copies(const ComplaintTables& tables) const
{
    QList<PrintJob> copies{slip(tables)};
    if (tables.HasType(ComplaintLineType::Repaired))
        copies.append(slip(tables));
    return copies;
}

PrintJob ComplaintSlip::slip(const ComplaintTables& tables) const
{
    PrintJob job;
    Report::TReport report;
    report.SetTemplate(QDir(head_.reportFolder).filePath(QStringLiteral("Complaint.txt")));
    report.PrintReportHeader(job);
    job.print(head_.IN_NAVN.trimmed());
    for (const QString& line : {head_.IN_ADR1, head_.IN_ADR2, head_.IN_ADR3})
        if (!line.trimmed().isEmpty())
            job.print(line.trimmed());
    job.emptyLine();
    job.print(QStringLiteral("Org.nr. %1").arg(head_.IN_ORGNR.trimmed()));
    job.print(QStringLiteral("Telefon: %1").arg(head_.IN_TELEFON.trimmed()));
    job.emptyLine();
    job.print(QStringLiteral("Dato %1").arg(
        head_.locale.toString(head_.now, QStringLiteral("dd MMM yyyy hh:mm:ss"))));
    job.print(QStringLiteral("Reklamasjon utført av %1").arg(head_.An_Navn));
    job.print(QStringLiteral("Kasse nr. %1").arg(head_.IN_KASSENR.trimmed()));
    job.print(QStringLiteral("Reklamasjon nr. %1").arg(head_.Rek_Id));
    job.emptyLine();
    job.print(complaintRule);
    job.print(QStringLiteral("R E K L A M A S J O N"));
    job.print(complaintRule);
    job.emptyLine();
    // The order here is the order on paper. A line whose type is not listed would be missing from
    // the sections but still counted in the totals.
    const QList<std::pair<ComplaintLineType, QString>> sections{
        {ComplaintLineType::ThrownAway, QStringLiteral("VARER SOM SKAL KASTES:")},
        {ComplaintLineType::KeptForSale, QStringLiteral("VARER SOM SKAL RABATTERES:")},
        {ComplaintLineType::Repaired, QStringLiteral("VARER SOM SKAL REPARERES:")}};
    for (const auto& [type, title] : sections) {
        // A type without lines gets no heading.
        if (!tables.HasType(type))
            continue;
        job.print(title);
        job.print(QStringLiteral("  Antall Beskrivelse"));
        job.print(complaintRule);
        for (int row = 0; row < tables.LineCount(); ++row) {
            if (tables.TypeAt(row) != type)
                continue;
            // Quantity in eight places, a blank, then the name cut or padded to 20. The number
            // below is indented by nine, 8 + 1, to stand under the name.
            job.print(tables.QuantityAt(row).toString(head_.locale, 2).rightJustified(8) + QLatin1Char(' ') +
                      tables.NameAt(row).left(20).leftJustified(20));
            job.print(QStringLiteral("         %1").arg(tables.Va_IdAt(row)));
        }
        // Two blank lines set a section off from what follows; the repair section comes last and
        // has only the single blank line before the totals.
        if (type != ComplaintLineType::Repaired) {
            job.emptyLine();
            job.emptyLine();
        }
    }
    job.emptyLine();
    job.print(complaintRule);
    // Counted over all lines, whatever their section. The quantity may have decimals, while the
    // second figure is the number of rows.
    job.print(QStringLiteral("Totalt: %1 enheter. %2 varelinjer")
                  .arg(tables.TotalQuantity().toString(head_.locale, 2))
                  .arg(tables.LineCount()));
    job.print(complaintRule);
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}
