/*
 * Prints exchange slips from the marks and day counts stored on the sale's lines. Each marked line
 * gives its own print job per configured copy, played at once and also returned to the caller. The
 * marks are only read here, so clearing them is left to the caller.
 */
#include "documents/ChangeProductSlips.h"

#include "documents/PrintFormat.h"
#include "documents/ReceiptDocuments.h"
#include "documents/RowValues.h"
#include "sales/ReceiptTables.h"

QList<PrintJob> PrintChangeProductSlips(ReceiptDocuments& documents, bool CurrentOnly)
{
    QList<PrintJob> slips;
    const auto report = documents.MakeReport(QStringLiteral("ChangeProductSlip"));
    const db::MemTable& lines = documents.tables().memOrdrelinje;
    const QString ean = documents.tables().memOrdre.asString(QStringLiteral("Or_EAN13")).trimmed();
    const QDate today = documents.services().clock->now().date();
    // A negative recNo gives first 0 after the clamp but last -1, so nothing is printed; an empty
    // table ends the same way.
    const int first = CurrentOnly ? lines.recNo() : 0;
    const int last = CurrentOnly ? lines.recNo() : lines.recordCount() - 1;
    for (int row = std::max(first, 0); row <= last; ++row) {
        const RowValues line(lines, row);
        if (!line.boolean(QStringLiteral("Ol_SkrivByttekort")))
            continue;
        // A setting of 0 copies prints no slip even for a marked line.
        for (int copy = 0; copy < documents.settings().ChangeProductSlipCopies; ++copy) {
            PrintJob job;
            documents.PrintHeader(*report, job, false);
            job.print(PrintFormat::starLine);
            job.print(QStringLiteral("* *        B Y T T E L A P P        * *"));
            job.print(PrintFormat::starLine);
            job.emptyLine();
            // The days count from the day of printing: 30 stored and printed on 1 May gives 31.05.
            job.print(QStringLiteral("Gyldig til og med %1")
                          .arg(today.addDays(line.integer(QStringLiteral("Ol_ChangeProductDays")))
                                   .toString(QStringLiteral("dd.MM.yyyy"))));
            job.emptyLine();
            job.emptyLine();
            report->PrintReportFooter(job);
            // The barcode is left out unless the trimmed receipt number has exactly 13 characters.
            if (documents.settings().PrintReceiptNoAsBarCode && ean.size() == 13) {
                job.emptyLine();
                job.printBarcode(ean, true, 50, QChar(4));
                job.emptyLine();
                job.emptyLine();
            }
            job.printAndFeed();
            job.flushBuffer();
            job.cutPaper();
            documents.Play(job);
            slips.append(job);
        }
    }
    return slips;
}
