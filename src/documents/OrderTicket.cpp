/*
 * Builds the order ticket from the open receipt's lines and sends it to the second printer.
 * PrintOrderTicket asks selected() about each line, first to learn whether there is anything to
 * print and then again while rendering. Bits in Ol_PrintStatus decide what belongs on the ticket
 * and what has been on one, and rendering a line sets the second bit.
 */
#include "documents/OrderTicket.h"

#include "documents/PrintFormat.h"
#include "documents/ReceiptDocuments.h"
#include "documents/RowValues.h"
#include "sales/LineAmounts.h"
#include "sales/ReceiptTables.h"

#include <QScopeGuard>

using namespace PrintFormat;

// Status 1 is picked by every printing choice. Status 3 is skipped by pSelNew but printed again by
// pSelAll. Status 2 lacks the first bit and is not picked.
bool OrderTicket::selected(int row, TPrintSelection selection) const
{
    const qint64 status =
        RowValues(documents_.tables().memOrdrelinje, row).integer(QStringLiteral("Ol_PrintStatus"));
    if (!(status & BelongsOnTicket))
        return false;
    return selection != pSelNew || !(status & PrintedOnTicket);
}

std::optional<PrintJob> OrderTicket::PrintOrderTicket(TPrintSelection selection)
{
    if (selection == pAbort)
        return std::nullopt;
    db::MemTable& lines = documents_.tables().memOrdrelinje;
    const int current = lines.recNo();
    // Marking moves the table's current row, so the guard puts it back on each way out.
    const auto restore = qScopeGuard([&] { lines.setRecNo(current); });
    // pSelCurrentPosition prints from the current row to the end, not that row alone; a negative
    // record number starts at row 0.
    const int first = selection == pSelCurrentPosition ? std::max(current, 0) : 0;
    bool any = false;
    for (int row = first; row < lines.recordCount() && !any; ++row)
        any = selected(row, selection);
    if (!any)
        return std::nullopt;

    const QLocale& locale = documents_.locale();
    PrintJob job;
    const QString dashes = repeat(QLatin1Char('-'));
    job.print(dashes);
    job.print(QStringLiteral("       * * *   BESTILLING   * * *        "));
    job.print(dashes);
    job.print(QStringLiteral("Utskrevet: %1")
                  .arg(documents_.services().clock->now().toString(QStringLiteral("dd.MM.yy hh:mm:ss"))));
    job.emptyLine();
    if (const QString message = documents_.tables().memOrdre.asString(QStringLiteral("Or_PrintOrderInfo"));
        !message.isEmpty()) {
        job.print(QStringLiteral("Melding:"));
        for (const QString& text : memoLines(message))
            job.print(text);
        job.emptyLine();
    }
    documents_.PrintColumnHeading(job);
    for (int row = first; row < lines.recordCount(); ++row) {
        if (!selected(row, selection))
            continue;
        const RowValues line(lines, row);
        const Quantity antall = line.quantity(QStringLiteral("Ol_Antall"));
        const Money shown =
            documents_.settings().DisplayDiscountOnReceipt
                ? LineAmounts::LinjeSumEksRabatt(antall, line.money(QStringLiteral("Ol_Salgspris")))
                : line.money(QStringLiteral("Ol_Linjesum"));
        // The columns add up to the paper width: 8 + 1 + 20 + 1 + 11 = 41.
        job.print(quantity(antall, 8, 2, locale) + QLatin1Char(' ') +
                  left(line.trimmed(QStringLiteral("Ol_Navn")), 20) + QLatin1Char(' ') +
                  amount(shown, 11, locale));
        if (const QString extra = line.str(QStringLiteral("Ol_EkstraBongLinjer")); !extra.isEmpty()) {
            for (const QString& text : memoLines(extra))
                job.print(text);
        }
        job.print(QStringLiteral("         ") + line.trimmed(QStringLiteral("Ol_Va_Id")));
        const qint64 status = line.integer(QStringLiteral("Ol_PrintStatus"));
        // The edit applies to the current row, so the row is selected first. The OR keeps the
        // other bits: 1 becomes 3 and 17 becomes 19.
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(QStringLiteral("Ol_PrintStatus"), status | PrintedOnTicket);
        lines.post();
    }
    job.emptyLine();
    job.print(dashes);
    for (int i = 0; i < 3; ++i)
        job.emptyLine();
    job.printAndFeed();
    job.cutPaper();
    job.flushBuffer();
    documents_.Play(job, true);
    return job;
}
