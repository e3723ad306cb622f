/*
 * Passes the line pickers' calls on to the receipt's memory table, so reads and writes concern
 * that table's current record and setCurrentIndex moves the table itself.
 */
#include "sales/window/ReceiptLineDataSet.h"

#include "frame/db/MemTable.h"

bool ReceiptLineDataSet::hasField(const QString& name) const
{
    return lines_.hasField(name);
}

QVariant ReceiptLineDataSet::value(const QString& field) const
{
    return lines_.value(field);
}

void ReceiptLineDataSet::ensureEditing()
{
    // An edit already under way is kept instead of being started again.
    if (!lines_.editing())
        lines_.edit();
}

void ReceiptLineDataSet::setValue(const QString& field, const QVariant& value)
{
    lines_.setValue(field, value);
}

void ReceiptLineDataSet::post()
{
    lines_.post();
}

int ReceiptLineDataSet::count() const
{
    return lines_.recordCount();
}

int ReceiptLineDataSet::currentIndex() const
{
    return lines_.recNo();
}

void ReceiptLineDataSet::setCurrentIndex(int index)
{
    lines_.setRecNo(index);
}
