/*
 * Builds a return slip as a sequence of printer commands: Slip fills a local PrintJob from top to
 * bottom and hands it back, leaving the printing to the caller and the object unchanged. The order
 * of the calls is the layout, and an alignment set on the job is meant for the lines after it. The
 * shop's fields are kept as given and trimmed only while they are printed.
 */
#include "returns/WebOrderReturnSlip.h"

#include "documents/PrintJob.h"
#include "documents/Report.h"

namespace {

const QString SlipSeparator = QString(41, QLatin1Char('-'));

} // namespace

WebOrderReturnSlip::WebOrderReturnSlip(ReturnSlipShop shop, QString templateFile)
    : shop_(std::move(shop))
    , templateFile_(std::move(templateFile))
{}

PrintJob WebOrderReturnSlip::Slip(int Or_Id, const QString& Ku_Navn, const CustomerOrderReturnLines& lines,
                                  const QString& An_Navn, const QDateTime& now, bool signatureLine) const
{
    PrintJob job;
    Report::TReport report;
    report.SetTemplate(templateFile_);
    report.PrintReportHeader(job);
    job.print(shop_.IN_NAVN.trimmed());
    // A blank address field is skipped, so it leaves no gap in the head.
    for (const QString& line : {shop_.IN_ADR1, shop_.IN_ADR2, shop_.IN_ADR3})
        if (!line.trimmed().isEmpty())
            job.print(line.trimmed());
    job.emptyLine();
    job.print(QStringLiteral("Org.nr. %1").arg(shop_.IN_ORGNR).trimmed());
    job.print(QStringLiteral("Telefon: %1").arg(shop_.IN_TELEFON.trimmed()));
    job.emptyLine();
    job.print(QStringLiteral("Dato %1").arg(now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    job.print(QStringLiteral("Utført av %1").arg(An_Navn));
    job.print(QStringLiteral("Kasse nr. %1").arg(shop_.IN_KASSENR.trimmed()));
    job.emptyLine();
    job.emptyLine();
    job.setAlign(TAlignment::taLeftJustify);
    job.print(SlipSeparator);
    job.print(QStringLiteral("RETUR AV ORDRENR. %1").arg(Or_Id));
    job.print(SlipSeparator);
    job.print(QStringLiteral("Kunde  : %1").arg(Ku_Navn.trimmed()));
    job.emptyLine();
    job.print(QStringLiteral("  Antall Beskrivelse"));
    job.print(SlipSeparator);
    for (const OrderReturnRow& row : lines.rows) {
        // Eight places for the quantity, one blank and twenty for the name; a longer name is cut
        // at 20. The nine blanks before the number on the next line are that 8 + 1, so it stands
        // under the name.
        job.print(row.Ol_ReturAntall.toString(QLocale::c(), 2).rightJustified(8) + QLatin1Char(' ') +
                  row.Ol_Va_Navn.trimmed().left(20).leftJustified(20));
        job.print(QStringLiteral("         ") + row.Ol_Va_Id);
    }
    job.setAlign(TAlignment::taCenter);
    job.emptyLine();
    job.print(SlipSeparator);
    job.print(QStringLiteral("Antall enheter/mengde: %1").arg(lines.counted().toString(QLocale::c(), 2)));
    job.print(QStringLiteral("Antall linjer........: %1").arg(lines.rows.size()));
    job.print(SlipSeparator);
    // The rule and its caption are both 34 characters wide, so they line up when centred.
    if (signatureLine) {
        job.emptyLine();
        job.emptyLine();
        job.print(QString(34, QLatin1Char('_')));
        job.print(QStringLiteral("          KUNDENS SIGNATUR        "));
    }
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}
