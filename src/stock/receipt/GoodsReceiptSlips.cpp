/*
 * Lays out the receipt printer's slips as PrintJob objects and returns them without printing.
 * Overview, BackOrders and Deviations share the shop and receipt heading built from head_, while
 * PickLists writes its own. The columns come from padding texts to fixed widths, so a change in
 * one width shifts those to its right. Each printed slip ends by feeding, flushing and cutting, in
 * that order.
 */
#include "stock/receipt/GoodsReceiptSlips.h"

#include "documents/PrintJob.h"
#include "documents/Report.h"
#include "frame/db/Connection.h"
#include "stock/receipt/GoodsReceiptTables.h"

#include <QDir>

namespace {

// The slip's width in characters, which the column widths below are fitted to.
const QString slipSeparator = QString(41, QLatin1Char('-'));

// Cuts as well as pads, because leftJustified alone would let a long text push the next column
// out.
QString padRight(const QString& text, int width)
{
    return text.left(width).leftJustified(width);
}

// A text that is too long loses its end, not its beginning.
QString padLeft(const QString& text, int width)
{
    return text.left(width).rightJustified(width);
}

} // namespace

// Two decimals in 8 characters: a four-character "3.00" gets four spaces in front. A longer number
// is not cut, so no digits are lost but the columns after it move.
QString GoodsReceiptSlips::number(Quantity value) const
{
    return value.toString(head_.locale, 2).rightJustified(8);
}

// With no template name an empty line takes the place of the template's header. Blank address
// lines are skipped so that they leave no gaps, while the other fields keep their labels even when
// empty.
void GoodsReceiptSlips::shopAndReceipt(PrintJob& job, const QString& templateFile) const
{
    if (templateFile.isEmpty()) {
        job.emptyLine();
    } else {
        Report::TReport report;
        report.SetTemplate(QDir(head_.reportFolder).filePath(templateFile));
        report.PrintReportHeader(job);
    }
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
    job.print(QStringLiteral("Varemottak utført av %1").arg(head_.An_Navn));
    job.print(QStringLiteral("Kasse nr. %1").arg(head_.IN_KASSENR.trimmed()));
    job.print(QStringLiteral("Mottak nr. %1").arg(head_.VM_ID));
    job.print(QStringLiteral("Referanse  %1").arg(head_.VM_REFERANSE));
    job.emptyLine();
}

// Each receipt line takes two printed rows. The total adds the received quantities, whereas the
// line count includes lines received as zero: quantities 2, 0 and 3 give 5 units and 3 lines.
PrintJob GoodsReceiptSlips::Overview(const GoodsReceiptTables& tables, Kind kind) const
{
    PrintJob job;
    shopAndReceipt(job, QStringLiteral("ProductDelivery.txt"));
    job.print(slipSeparator);
    switch (kind) {
    case Kind::InternalConsume:
        job.print(QStringLiteral("I N T E R N F O R B R U K"));
        break;
    case Kind::DestroyedProduct:
        job.print(QStringLiteral("K A S S E R T E   V A R E R"));
        break;
    case Kind::GoodsReceipt:
        job.print(QStringLiteral("V  A  R  E  M  O  T  T  A  K"));
        break;
    }
    job.print(slipSeparator);
    job.emptyLine();
    job.print(QStringLiteral("  Antall Beskrivelse"));
    job.print(slipSeparator);
    Quantity total;
    for (int row = 0; row < tables.LineCount(); ++row) {
        total += tables.ReceivedAt(row);
        job.print(number(tables.ReceivedAt(row)) + QLatin1Char(' ') + padRight(tables.NameAt(row), 20));
        // Nine spaces, the 8 of the quantity and one blank, put the product number under the name.
        job.print(QStringLiteral("         %1").arg(tables.Va_IdAt(row)));
    }
    job.emptyLine();
    job.print(slipSeparator);
    job.print(QStringLiteral("Totalt: %1 enheter. %2 varelinjer")
                  .arg(total.toString(head_.locale, 2))
                  .arg(tables.LineCount()));
    job.print(slipSeparator);
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}

// Without rows the job comes back with nothing in it, not even a heading or a cut. Otherwise the
// rows must arrive grouped by order, since only a change of OR_ID starts a new heading; an order
// that returns later would get a second one.
PrintJob GoodsReceiptSlips::BackOrders(const db::Rows& rows) const
{
    PrintJob job;
    if (rows.isEmpty())
        return job;
    shopAndReceipt(job, QString());
    job.print(slipSeparator);
    job.print(QStringLiteral("R E S T O R D R E R"));
    job.print(QStringLiteral("Ordre som inneholder varer som er mottatt"));
    QVariant previous;
    for (int row = 0; row < rows.size(); ++row) {
        const QVariant order = rows.value(row, QStringLiteral("OR_ID"));
        // The row test gives the first order its heading even if its OR_ID is null like the
        // initial previous.
        if (row == 0 || order != previous) {
            job.print(slipSeparator);
            job.setDoubleStrike(true);
            job.print(QStringLiteral(" Ordrenr.  Kunde"));
            job.setDoubleStrike(false);
            job.print(padLeft(QString::number(order.toLongLong()), 8) + QStringLiteral("   ") +
                      padRight(rows.value(row, QStringLiteral("KU_NAVN")).toString().trimmed(), 32));
            job.print(QStringLiteral("Varenr/Navn                        Antall"));
        }
        previous = order;
        // What is still to be delivered: 10 ordered and 4 delivered print 6. It is not held at
        // zero here, unlike in PickLists.
        const Quantity remaining = Quantity::fromSqlValue(rows.value(row, QStringLiteral("OL_BESTILT"))) -
                                   Quantity::fromSqlValue(rows.value(row, QStringLiteral("OL_LEVERT")));
        // 10, 2, 20, 1 and 8 characters add up to the 41 of the separator.
        job.print(padLeft(rows.value(row, QStringLiteral("OL_VA_ID")).toString().trimmed(), 10) +
                  QStringLiteral("  ") +
                  padRight(rows.value(row, QStringLiteral("VA_NAVN")).toString().trimmed(), 20) +
                  QLatin1Char(' ') + number(remaining));
    }
    job.print(slipSeparator);
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}

// The "Ordre" column shows the packing slip's quantity. If no line deviates, the slip still has
// its headings and is cut.
PrintJob GoodsReceiptSlips::Deviations(const GoodsReceiptTables& tables) const
{
    PrintJob job;
    shopAndReceipt(job, QStringLiteral("ProductDeliveryDifference.txt"));
    job.print(slipSeparator);
    job.print(QStringLiteral("AVVIKSLISTE VAREMOTTAK"));
    job.print(slipSeparator);
    job.emptyLine();
    job.print(QStringLiteral("Varenr.         Mottatt    Ordre    Avvik"));
    job.print(slipSeparator);
    for (int row = 0; row < tables.LineCount(); ++row) {
        const Quantity received = tables.ReceivedAt(row);
        const Quantity slip = tables.PackingSlipAt(row);
        if (received == slip)
            continue;
        // The deviation is received minus slip, so 8 received against 10 prints -2 for a short
        // delivery and a surplus is positive.
        job.print(padRight(tables.Va_IdAt(row), 14) + QLatin1Char(' ') + number(received) + QLatin1Char(' ') +
                  number(slip) + QLatin1Char(' ') + number(received - slip) + QLatin1Char(' '));
        job.print(tables.NameAt(row).left(41));
    }
    job.emptyLine();
    job.print(slipSeparator);
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}

// The first job is a cover slip, or a notice when no orders wait, so the list is never empty. One
// job per order follows, each cut off by itself.
QList<PrintJob> GoodsReceiptSlips::PickLists(const QList<WaitingCustomerOrder>& orders) const
{
    QList<PrintJob> jobs;
    PrintJob first;
    first.setDoubleStrike(true);
    // Both branches turn double strike off again before the shared ending.
    if (orders.isEmpty()) {
        first.print(QStringLiteral("INGEN KUNDEORDRE I DETTE MOTTAKET"));
        first.setDoubleStrike(false);
    } else {
        first.print(slipSeparator);
        first.print(QStringLiteral("              PLUKKLISTER"));
        first.print(slipSeparator);
        first.setDoubleStrike(false);
        first.print(QStringLiteral("Kundeordre med varer i mottaket"));
    }
    first.emptyLine();
    first.emptyLine();
    first.printAndFeed();
    first.flushBuffer();
    first.cutPaper();
    jobs.append(first);
    for (const WaitingCustomerOrder& order : orders) {
        PrintJob job;
        // The product columns are made with spaces and need left alignment; the closing separator
        // is centred.
        job.setAlign(TAlignment::taLeftJustify);
        job.print(slipSeparator);
        job.print(QStringLiteral("PLUKKLISTE, ORDRENR. %1, %2")
                      .arg(order.Or_Id)
                      .arg(order.Or_Dato.toString(QStringLiteral("dd.MM.yyyy"))));
        job.print(QStringLiteral("Utskrevet %1")
                      .arg(head_.locale.toString(head_.now, QStringLiteral("dd MMM yyyy hh:mm:ss"))));
        job.print(slipSeparator);
        job.print(QStringLiteral("Kunde  : %1").arg(order.Ku_Navn.trimmed()));
        job.print(QStringLiteral("Ref..  : %1").arg(order.Or_DeresRef.trimmed()));
        job.print(QStringLiteral("Telefon: %1").arg(order.Ku_Mobil.trimmed()));
        job.print(QStringLiteral("E-post.: %1").arg(order.Ku_Epost.trimmed()));
        job.emptyLine();
        job.print(QStringLiteral("  Antall Beskrivelse"));
        job.print(slipSeparator);
        for (const WaitingCustomerOrder::Line& line : order.lines) {
            // Held at zero, so 3 ordered and 5 delivered leave nothing and the line is skipped. An
            // order whose lines are all skipped still gets its slip with the customer's details.
            const Quantity remaining = qMax(Quantity(), line.Bestilt - line.Levert);
            if (!remaining.isPositive())
                continue;
            // Lines with goods in this receipt are printed in double strike to stand out. The
            // received quantity is shown but not subtracted: 5 ordered, 2 delivered and 4 received
            // print 3 to pick and 4 received.
            const bool receivedNow = line.ReceivedNow.isPositive();
            if (receivedNow)
                job.setDoubleStrike(true);
            job.print(number(remaining) + QLatin1Char(' ') + line.Navn.left(33).trimmed());
            job.print(QStringLiteral("         %1").arg(line.Va_Id));
            job.print(QStringLiteral("         Ant. i varemottak  :%1")
                          .arg(line.ReceivedNow.toString(head_.locale, 2)));
            // Switched off per line, or the following lines without received goods would stand out
            // too.
            if (receivedNow)
                job.setDoubleStrike(false);
        }
        job.setAlign(TAlignment::taCenter);
        job.print(slipSeparator);
        job.emptyLine();
        job.emptyLine();
        job.printAndFeed();
        job.flushBuffer();
        job.cutPaper();
        jobs.append(job);
    }
    return jobs;
}
