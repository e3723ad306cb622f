/*
 * Lays out the slip of incoming parcels as a print job: shop heading, one line per parcel, and a
 * total. Orders are sorted by date first, then their parcels are walked in the order given. The
 * finished job is returned to the caller, who has it played on a printer.
 */
#include "stock/replenishment/IncomingParcelsSlip.h"

#include "documents/PrintJob.h"

#include <algorithm>

namespace {

const QString parcelSlipSeparator = QString(41, QLatin1Char('-'));

} // namespace

PrintJob IncomingParcelsSlip::Print(QList<Order> orders, bool withContents) const
{
    // The list is a copy, so the caller's order stays as it was. Orders with equal dates keep
    // their relative places.
    std::stable_sort(orders.begin(), orders.end(),
                     [](const Order& left, const Order& right) { return left.OrderDate < right.OrderDate; });
    PrintJob job;
    job.emptyLine();
    job.print(shop_.IN_NAVN.trimmed());
    for (const QString& line : {shop_.IN_ADR1, shop_.IN_ADR2, shop_.IN_ADR3})
        if (!line.trimmed().isEmpty())
            job.print(line.trimmed());
    job.emptyLine();
    job.emptyLine();
    job.print(QStringLiteral("Dato %1").arg(
        shop_.locale.toString(shop_.now, QStringLiteral("dd MMM yyyy hh:mm:ss"))));
    job.print(parcelSlipSeparator);
    job.print(QStringLiteral("Innkommende kolli"));
    job.print(parcelSlipSeparator);
    job.emptyLine();
    job.setAlign(TAlignment::taLeftJustify);
    job.print(QStringLiteral("Kollinummer          Ordrenummer  Sendt"));
    job.print(parcelSlipSeparator);
    int parcels = 0;
    for (const Order& order : orders) {
        for (const Parcel& parcel : order.parcels) {
            // Both columns are cut as well as padded, so a long tracking number loses what follows
            // its 20th character and the order number still ends at column 31.
            QString line = parcel.TrackingNumber.trimmed().leftJustified(20, QLatin1Char(' '), true) +
                           QString::number(order.ProductOrderId).rightJustified(11, QLatin1Char(' '), true);
            // A parcel not yet shipped just ends after the order number.
            if (parcel.ShippedDate.isValid())
                line += QStringLiteral("   ") +
                        parcel.ShippedDate.toLocalTime().toString(QStringLiteral("dd.MM.yy"));
            ++parcels;
            if (!withContents) {
                job.print(line);
                continue;
            }
            // Double strike is switched off again before the contents, so only the parcel line
            // stands out.
            job.setDoubleStrike(true);
            job.print(line);
            job.setDoubleStrike(false);
            // Number and name are cut to 15 and 22 characters, but the quantity is only padded:
            // one wider than 5 characters lengthens the line rather than losing digits.
            for (const Content& content : parcel.contents)
                job.print(content.Va_Id.trimmed().leftJustified(15, QLatin1Char(' '), true) +
                          content.Va_Navn.trimmed().leftJustified(22, QLatin1Char(' '), true) +
                          content.Antall.toString(shop_.locale, 0).rightJustified(5));
            job.emptyLine();
        }
    }
    job.emptyLine();
    job.print(parcelSlipSeparator);
    job.print(QStringLiteral("Totalt %1 kolli").arg(parcels));
    job.print(parcelSlipSeparator);
    job.emptyLine();
    job.emptyLine();
    job.printAndFeed();
    job.flushBuffer();
    job.cutPaper();
    return job;
}
