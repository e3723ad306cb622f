/*
 * Holds one purchase order in two memory tables and gives the rest of the program typed access to
 * them. The header accessors read the single header row and fall back to 0 or an empty text when
 * there is none, while the line accessors take a row number and leave the current line where it
 * is. Two conventions carry meaning: a header number of 0 is an order not stored, and an empty
 * product number is a line whose product is unknown. The setters edit the header row, so NewHeader
 * or a load must have made one first.
 */
#include "stock/purchase/PurchaseOrderTables.h"

using db::FieldDef;
using db::FieldType;

// The order of the line fields is also the column order in the window's list, and the last text
// given to a field is its caption there. The tables are opened at once, so an instance can be
// filled as soon as it exists.
PurchaseOrderTables::PurchaseOrderTables()
    : memVarebestilling(QStringLiteral("memVarebestilling"),
                        {FieldDef(QStringLiteral("VB_ID"), FieldType::Integer),
                         FieldDef(QStringLiteral("VB_AN_ID"), FieldType::String, 10),
                         FieldDef(QStringLiteral("VB_OP_ID"), FieldType::Integer),
                         FieldDef(QStringLiteral("VB_TIDSPUNKT"), FieldType::DateTime),
                         FieldDef(QStringLiteral("VB_REFERANSE"), FieldType::String, 30),
                         FieldDef(QStringLiteral("VB_STATUS"), FieldType::Integer),
                         FieldDef(QStringLiteral("VB_KU_ID"), FieldType::Integer)})
    , memVarebestillingLinje(
          QStringLiteral("memVarebestillingLinje"),
          {FieldDef(QStringLiteral("VBL_ID"), FieldType::Integer),
           FieldDef(QStringLiteral("VBL_VA_ID"), FieldType::String, 20, false, QStringLiteral("Varenummer")),
           FieldDef(QStringLiteral("VBL_VA_NAVN"), FieldType::String, 50, false, QStringLiteral("Navn")),
           FieldDef(QStringLiteral("VBL_ANTALL"), FieldType::Quantity, 0, false, QStringLiteral("Antall")),
           FieldDef(QStringLiteral("VBL_TERMINAL_VA_ID"), FieldType::String, 50, false,
                    QStringLiteral("Scannet varenr."))})
{
    memVarebestilling.open();
    memVarebestillingLinje.open();
}

// Stands in for the product's name and keeps the scanned number visible to the clerk.
QString PurchaseOrderTables::UnknownProductName(const QString& scanned)
{
    return QStringLiteral("Ukjent vare. (Skannet varenr.: %1)").arg(scanned);
}

QString PurchaseOrderTables::Reference() const
{
    return memVarebestilling.isEmpty() ? QString()
                                       : memVarebestilling.asString(QStringLiteral("VB_REFERANSE"));
}

void PurchaseOrderTables::SetReference(const QString& reference)
{
    memVarebestilling.edit();
    memVarebestilling.setValue(QStringLiteral("VB_REFERANSE"), reference);
    memVarebestilling.post();
}

qint64 PurchaseOrderTables::CustomerId() const
{
    return memVarebestilling.isEmpty() ? 0 : memVarebestilling.asInteger(QStringLiteral("VB_KU_ID"));
}

// 0 or a negative number clears the customer by storing null.
void PurchaseOrderTables::SetCustomerId(qint64 Ku_Id)
{
    memVarebestilling.edit();
    memVarebestilling.setValue(QStringLiteral("VB_KU_ID"), Ku_Id > 0 ? QVariant(Ku_Id) : QVariant());
    memVarebestilling.post();
}

qint64 PurchaseOrderTables::Id() const
{
    return memVarebestilling.isEmpty() ? 0 : memVarebestilling.asInteger(QStringLiteral("VB_ID"));
}

// Gives 0 both for an open order and when there is no header, so it cannot tell the two apart.
int PurchaseOrderTables::Status() const
{
    return memVarebestilling.isEmpty() ? 0 : int(memVarebestilling.asInteger(QStringLiteral("VB_STATUS")));
}

// Discards the order held, lines included. VB_ID is left null, so Id() gives 0 and the first Save
// inserts a header. Status 0 is the one LoadOpen looks for.
void PurchaseOrderTables::NewHeader(const QString& An_Id, const QDateTime& now)
{
    memVarebestilling.emptyTable();
    memVarebestillingLinje.emptyTable();
    memVarebestilling.append();
    memVarebestilling.setValue(QStringLiteral("VB_AN_ID"), An_Id);
    memVarebestilling.setValue(QStringLiteral("VB_TIDSPUNKT"), now);
    memVarebestilling.setValue(QStringLiteral("VB_STATUS"), 0);
    memVarebestilling.post();
}

// Trimmed, so a number of blanks counts as unknown just like an empty one.
QString PurchaseOrderTables::Va_IdAt(int row) const
{
    return memVarebestillingLinje.valueAt(row, memVarebestillingLinje.fieldIndex(QStringLiteral("VBL_VA_ID")))
        .toString()
        .trimmed();
}

QString PurchaseOrderTables::NameAt(int row) const
{
    return memVarebestillingLinje
        .valueAt(row, memVarebestillingLinje.fieldIndex(QStringLiteral("VBL_VA_NAVN")))
        .toString()
        .trimmed();
}

// A line whose quantity was not set gives the default Quantity instead of a failed conversion.
Quantity PurchaseOrderTables::QuantityAt(int row) const
{
    const QVariant value =
        memVarebestillingLinje.valueAt(row, memVarebestillingLinje.fieldIndex(QStringLiteral("VBL_ANTALL")));
    return value.isNull() ? Quantity() : value.value<Quantity>();
}

// Adds the lines as they stand, whatever their products: quantities 2, 1.5 and 2 give 5.5.
Quantity PurchaseOrderTables::TotalQuantity() const
{
    Quantity total;
    for (int row = 0; row < LineCount(); ++row)
        total += QuantityAt(row);
    return total;
}

// Stops at the first line without a product number. The window uses the answer to block new
// entries until that line is dealt with.
bool PurchaseOrderTables::HasUnknownVa_Id() const
{
    for (int row = 0; row < LineCount(); ++row)
        if (Va_IdAt(row).isEmpty())
            return true;
    return false;
}

// Leaves VBL_ID and the scanned number null; Save gives the line its number. The product number is
// not checked here, and an empty one makes HasUnknownVa_Id true.
void PurchaseOrderTables::AppendLine(const QString& Va_Id, const QString& name, Quantity quantity)
{
    memVarebestillingLinje.append();
    memVarebestillingLinje.setValue(QStringLiteral("VBL_VA_ID"), Va_Id);
    memVarebestillingLinje.setValue(QStringLiteral("VBL_VA_NAVN"), name);
    memVarebestillingLinje.setValue(QStringLiteral("VBL_ANTALL"), QVariant::fromValue(quantity));
    memVarebestillingLinje.post();
}
