/*
 * Looks up by order number with linear scans of the lists. Lines and parcels come back as copies
 * in list order, empty when nothing matches; rowOf gives the first match.
 */
#include "orders/OrderListTables.h"

QList<ListedOrderLine> OrderListTables::linesOf(int Or_Id) const
{
    QList<ListedOrderLine> found;
    for (const ListedOrderLine& line : lines)
        if (line.Ol_Or_Id == Or_Id)
            found.append(line);
    return found;
}

QList<ListedParcel> OrderListTables::parcelsOf(int Or_Id) const
{
    QList<ListedParcel> found;
    for (const ListedParcel& parcel : parcels)
        if (parcel.Or_Id == Or_Id)
            found.append(parcel);
    return found;
}

int OrderListTables::rowOf(int Or_Id) const
{
    for (int row = 0; row < orders.size(); ++row)
        if (orders.at(row).Or_Id == Or_Id)
            return row;
    return -1;
}
