/*
 * Builds the receipt's overview slip as a print job, reading the tables without changing them.
 * Overview prints the shop header, then each line with its product number and, through
 * waitingOrders, the customer orders still open for it, and ends with the totals. The caller gets
 * the job back and does the printing.
 */
#include "stock/receipt/ApiGoodsReceiptSlip.h"

#include "documents/PrintJob.h"
#include "stock/receipt/ApiGoodsReceiptTables.h"

namespace {

const QString apiSlipSeparator = QString(41, QLatin1Char('-'));

} // namespace

QString ApiGoodsReceiptSlip::number(Quantity value, int width) const
{
    // Two decimals, padded on the left; a text longer than the width is not cut, so it would push
    // the columns after it.
    return value.toString(head_.locale, 2).rightJustified(width);
}

PrintJob ApiGoodsReceiptSlip::Overview(const ApiGoodsReceiptTables& tables) const
{
    PrintJob job;
    GoodsReceiptSlips(head_).shopAndReceipt(job, QStringLiteral("ProductDelivery.txt"));
    job.print(apiSlipSeparator);
    job.print(QStringLiteral("V  A  R  E  M  O  T  T  A  K"));
    job.print(apiSlipSeparator);
    job.emptyLine();
    job.print(QStringLiteral("  Antall Beskrivelse"));
    job.print(apiSlipSeparator);
    Quantity total;
    for (int row = 0; row < tables.LineCount(); ++row) {
        // An uncounted line adds zero, and a negative quantity lowers the total.
        total += tables.ReceivedAt(row);
        // Eight characters of quantity and a space put the name in column 10, under "Beskrivelse".
        // The nine spaces before the product number below align it with the name.
        job.print(number(tables.ReceivedAt(row), 8) + QLatin1Char(' ') +
                  tables.NameAt(row).left(20).leftJustified(20));
        job.print(QStringLiteral("         %1").arg(tables.Va_IdAt(row)));
        waitingOrders(job, tables, tables.VML_IDAt(row));
    }
    job.emptyLine();
    job.print(apiSlipSeparator);
    job.print(QStringLiteral("Totalt: %1 enheter. %2 varelinjer")
                  .arg(total.toString(head_.locale, 2))
                  .arg(tables.LineCount()));
    job.print(apiSlipSeparator);
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}

void ApiGoodsReceiptSlip::waitingOrders(PrintJob& job, const ApiGoodsReceiptTables& tables, int VML_ID) const
{
    // Lines added during the count have no VML_ID, which reads as 0. They belong to no purchase
    // order line and so have no customer orders.
    if (VML_ID == 0)
        return;
    const db::MemTable& orders = tables.memKundeBestilling;
    auto value = [&orders](int row, const char* field) {
        return orders.valueAt(row, orders.fieldIndex(QString::fromLatin1(field)));
    };
    for (int row = 0; row < orders.recordCount(); ++row) {
        if (value(row, "Vml_Id").toInt() != VML_ID)
            continue;
        const Quantity ordered = ApiGoodsReceiptTables::QuantityAt(orders, row, QStringLiteral("Ol_Bestilt"));
        const Quantity delivered =
            ApiGoodsReceiptTables::QuantityAt(orders, row, QStringLiteral("Ol_Levert"));
        // Only orders with something outstanding are printed: ordered 5 and delivered 2 shows a
        // rest of 3, while 5 and 5 is skipped.
        if (ordered <= delivered)
            continue;
        job.print(
            QStringLiteral("Ordre %1, %2")
                .arg(value(row, "Or_Id").toInt())
                .arg(
                    value(row, "Or_Dato").toDateTime().toLocalTime().toString(QStringLiteral("dd.MM.yyyy"))));
        job.print(value(row, "Ku_Navn").toString().trimmed());
        // Blank contact fields take no line on the slip.
        for (const char* contact : {"Ku_Telefon", "Ku_Epost"})
            if (const QString text = value(row, contact).toString().trimmed(); !text.isEmpty())
                job.print(text);
        job.print(QStringLiteral("Best.: %1, Lev.: %2, Rest: %3")
                      .arg(number(ordered, 5), number(delivered, 5), number(ordered - delivered, 5)));
    }
}
