/*
 * Holds the lines of one complaint in a memory table and reads them back as typed values. The
 * window, the colours and ComplaintStore all work on the same public table, and the methods here
 * turn its nulls and stray values into plain defaults so that the callers need no checks of their
 * own. Rows count from 0 to LineCount() - 1.
 */
#include "returns/complaints/ComplaintTables.h"

using db::FieldDef;
using db::FieldType;

// The order of the fields matters: TfrmReklamasjon selects a cell by column number 3, which is
// REKL_VA_ID when counted from 0. The last text of a field is its Norwegian caption.
ComplaintTables::ComplaintTables()
    : memReklamasjonLinje(
          QStringLiteral("memReklamasjonLinje"),
          {FieldDef(QStringLiteral("REKL_ID"), FieldType::Integer),
           FieldDef(QStringLiteral("REKL_REK_ID"), FieldType::Integer),
           FieldDef(QStringLiteral("REKL_GR_ID"), FieldType::Integer, 0, false, QStringLiteral("Årsak")),
           FieldDef(QStringLiteral("REKL_VA_ID"), FieldType::String, 20, false, QStringLiteral("Varenr.")),
           FieldDef(QStringLiteral("REKL_VA_NAVN"), FieldType::String, 50, false, QStringLiteral("Varenavn")),
           FieldDef(QStringLiteral("REKL_TERMINAL_VA_ID"), FieldType::String, 20, false,
                    QStringLiteral("Scannet nr")),
           FieldDef(QStringLiteral("REKL_ANTALL"), FieldType::Quantity, 0, false, QStringLiteral("Antall")),
           FieldDef(QStringLiteral("REKL_BESTNR"), FieldType::String, 50, false, QStringLiteral("Best. nr.")),
           FieldDef(QStringLiteral("REKL_KOMMENTAR"), FieldType::String, 255, false,
                    QStringLiteral("Kommentar")),
           FieldDef(QStringLiteral("REKL_TYPE"), FieldType::Integer),
           FieldDef(QStringLiteral("REKL_OL_ID"), FieldType::Integer)})
{
    memReklamasjonLinje.open();
}

QString ComplaintTables::Va_IdAt(int row) const
{
    return memReklamasjonLinje.valueAt(row, memReklamasjonLinje.fieldIndex(QStringLiteral("REKL_VA_ID")))
        .toString()
        .trimmed();
}

QString ComplaintTables::NameAt(int row) const
{
    return memReklamasjonLinje.valueAt(row, memReklamasjonLinje.fieldIndex(QStringLiteral("REKL_VA_NAVN")))
        .toString()
        .trimmed();
}

Quantity ComplaintTables::QuantityAt(int row) const
{
    const QVariant value =
        memReklamasjonLinje.valueAt(row, memReklamasjonLinje.fieldIndex(QStringLiteral("REKL_ANTALL")));
    // A line without a quantity counts as a default Quantity, so TotalQuantity can add it like the
    // others.
    return value.isNull() ? Quantity() : value.value<Quantity>();
}

qint64 ComplaintTables::ReasonAt(int row) const
{
    return memReklamasjonLinje.valueAt(row, memReklamasjonLinje.fieldIndex(QStringLiteral("REKL_GR_ID")))
        .toLongLong();
}

// The default case takes in 0, null and unknown numbers, so a line whose type was never set counts
// as thrown away.
ComplaintLineType ComplaintTables::TypeAt(int row) const
{
    switch (memReklamasjonLinje.valueAt(row, memReklamasjonLinje.fieldIndex(QStringLiteral("REKL_TYPE")))
                .toInt()) {
    case 1:
        return ComplaintLineType::KeptForSale;
    case 2:
        return ComplaintLineType::Repaired;
    default:
        return ComplaintLineType::ThrownAway;
    }
}

Quantity ComplaintTables::TotalQuantity() const
{
    Quantity total;
    for (int row = 0; row < LineCount(); ++row)
        total += QuantityAt(row);
    return total;
}

// A product number of spaces only counts as unknown too, since Va_IdAt trims it. One such line is
// enough.
bool ComplaintTables::HasUnknownVa_Id() const
{
    for (int row = 0; row < LineCount(); ++row)
        if (Va_IdAt(row).isEmpty())
            return true;
    return false;
}

bool ComplaintTables::HasType(ComplaintLineType type) const
{
    for (int row = 0; row < LineCount(); ++row)
        if (TypeAt(row) == type)
            return true;
    return false;
}

// Finds the first matching row, from the top.
int ComplaintTables::LineOfSaleLine(qint64 Ol_Id) const
{
    const int field = memReklamasjonLinje.fieldIndex(QStringLiteral("REKL_OL_ID"));
    for (int row = 0; row < LineCount(); ++row) {
        const QVariant value = memReklamasjonLinje.valueAt(row, field);
        // The null check keeps lines without a sale line out: a null reads as 0 and would
        // otherwise match an Ol_Id of 0.
        if (!value.isNull() && value.toLongLong() == Ol_Id)
            return row;
    }
    return -1;
}
