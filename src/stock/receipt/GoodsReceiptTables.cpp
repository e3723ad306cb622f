/*
 * Holds one goods receipt in memory as a one-row header table and a line table, and offers reads
 * and changes on them. The line readers take a row index rather than using the current line, while
 * line changes go through setRecNo and edit, or append, and end with post. Lines are found by
 * trimmed product number, and an empty number marks an unknown product. ReceivedAt and
 * PackingSlipAt turn an empty quantity into 0 before it is compared or added.
 */
#include "stock/receipt/GoodsReceiptTables.h"

using db::FieldDef;
using db::FieldType;

namespace {

// An empty quantity counts as 0.
Quantity quantityAt(const db::MemTable& lines, int row, const QString& field)
{
    const QVariant value = lines.valueAt(row, lines.fieldIndex(field));
    return value.isNull() ? Quantity() : value.value<Quantity>();
}

} // namespace

GoodsReceiptTables::GoodsReceiptTables()
    : memVaremottak(QStringLiteral("memVaremottak"),
                    {FieldDef(QStringLiteral("VM_ID"), FieldType::Integer),
                     FieldDef(QStringLiteral("VM_AN_ID"), FieldType::String, 10),
                     FieldDef(QStringLiteral("VM_TIDSPUNKT"), FieldType::DateTime),
                     FieldDef(QStringLiteral("VM_REFERANSE"), FieldType::String, 30),
                     FieldDef(QStringLiteral("VM_STATUS"), FieldType::Integer),
                     FieldDef(QStringLiteral("VM_ERDIREKTEORDRE"), FieldType::Boolean)})
    , memVareMottakLinje(
          QStringLiteral("memVareMottakLinje"),
          {FieldDef(QStringLiteral("VML_ID"), FieldType::Integer),
           FieldDef(QStringLiteral("VML_VA_ID"), FieldType::String, 20, false, QStringLiteral("Varenummer")),
           FieldDef(QStringLiteral("VML_VA_NAVN"), FieldType::String, 50, false, QStringLiteral("Varenavn")),
           FieldDef(QStringLiteral("VML_ANTALL"), FieldType::Quantity, 0, false, QStringLiteral("Mottatt")),
           FieldDef(QStringLiteral("VML_PRIS"), FieldType::Quantity),
           FieldDef(QStringLiteral("VML_PAKKSEDDEL_ANTALL"), FieldType::Quantity, 0, false,
                    QStringLiteral("Ordre")),
           FieldDef(QStringLiteral("VML_DIFFERANSE"), FieldType::Quantity, 0, true, QStringLiteral("Avvik")),
           FieldDef(QStringLiteral("VML_TERMINAL_VA_ID"), FieldType::String, 20)})
{
    // The difference is derived and not stored: 8 received against 10 on the packing slip gives
    // -2. The handler is set before the tables are opened.
    memVareMottakLinje.OnCalcFields = [](db::MemTable& lines) {
        lines.setCalcValue(QStringLiteral("VML_DIFFERANSE"),
                           QVariant::fromValue(lines.asQuantity(QStringLiteral("VML_ANTALL")) -
                                               lines.asQuantity(QStringLiteral("VML_PAKKSEDDEL_ANTALL"))));
    };
    memVaremottak.open();
    memVareMottakLinje.open();
}

QString GoodsReceiptTables::UnknownProductName(const QString& scanned)
{
    return QStringLiteral("Ukjent vare. (Skannet varenr.: %1)").arg(scanned);
}

QString GoodsReceiptTables::Reference() const
{
    return memVaremottak.isEmpty() ? QString()
                                   : memVaremottak.asString(QStringLiteral("VM_REFERANSE")).trimmed();
}

void GoodsReceiptTables::SetReference(const QString& reference)
{
    // Without a header row there is nothing to edit, so the reference is dropped.
    if (memVaremottak.isEmpty())
        return;
    memVaremottak.edit();
    memVaremottak.setValue(QStringLiteral("VM_REFERANSE"), reference.trimmed());
    memVaremottak.post();
}

void GoodsReceiptTables::NewHeader(const QString& An_Id, const QDateTime& now)
{
    // VM_ID stays unset, which is how GoodsReceiptStore::Save knows it must insert a header. The
    // lines of the previous receipt go too.
    memVaremottak.emptyTable();
    memVareMottakLinje.emptyTable();
    memVaremottak.append();
    memVaremottak.setValue(QStringLiteral("VM_AN_ID"), An_Id);
    memVaremottak.setValue(QStringLiteral("VM_TIDSPUNKT"), now);
    memVaremottak.setValue(QStringLiteral("VM_STATUS"), 0);
    memVaremottak.setValue(QStringLiteral("VM_ERDIREKTEORDRE"), false);
    memVaremottak.post();
}

QString GoodsReceiptTables::Va_IdAt(int row) const
{
    return memVareMottakLinje.valueAt(row, memVareMottakLinje.fieldIndex(QStringLiteral("VML_VA_ID")))
        .toString()
        .trimmed();
}

QString GoodsReceiptTables::NameAt(int row) const
{
    return memVareMottakLinje.valueAt(row, memVareMottakLinje.fieldIndex(QStringLiteral("VML_VA_NAVN")))
        .toString()
        .trimmed();
}

Quantity GoodsReceiptTables::ReceivedAt(int row) const
{
    return quantityAt(memVareMottakLinje, row, QStringLiteral("VML_ANTALL"));
}

Quantity GoodsReceiptTables::PackingSlipAt(int row) const
{
    return quantityAt(memVareMottakLinje, row, QStringLiteral("VML_PAKKSEDDEL_ANTALL"));
}

int GoodsReceiptTables::LineOf(const QString& Va_Id) const
{
    const QString wanted = Va_Id.trimmed();
    // Lines of unknown products have an empty number, so an empty search would match the first of
    // them; it finds nothing instead.
    if (wanted.isEmpty())
        return -1;
    for (int row = 0; row < LineCount(); ++row)
        if (Va_IdAt(row).compare(wanted, Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

void GoodsReceiptTables::AddQuantity(const QString& Va_Id, const QString& name, Quantity quantity)
{
    // The quantity is added to what the product's line holds, 3 and 2 giving 5, and the line's
    // name and packing-slip quantity stay. That line becomes the current one. An empty number
    // finds no line, so each such call appends a new one.
    const int row = LineOf(Va_Id);
    if (row >= 0) {
        memVareMottakLinje.setRecNo(row);
        memVareMottakLinje.edit();
        memVareMottakLinje.setValue(QStringLiteral("VML_ANTALL"),
                                    QVariant::fromValue(ReceivedAt(row) + quantity));
        memVareMottakLinje.post();
        return;
    }
    memVareMottakLinje.append();
    memVareMottakLinje.setValue(QStringLiteral("VML_VA_ID"), Va_Id.trimmed());
    memVareMottakLinje.setValue(QStringLiteral("VML_VA_NAVN"), name.trimmed());
    memVareMottakLinje.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(quantity));
    // With 0 on the packing slip, goods that were not announced count in full as a difference.
    memVareMottakLinje.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"), QVariant::fromValue(Quantity()));
    memVareMottakLinje.post();
}

bool GoodsReceiptTables::HasUnknownVa_Id() const
{
    // An unknown product is told by its empty number, not by its placeholder name.
    for (int row = 0; row < LineCount(); ++row)
        if (Va_IdAt(row).isEmpty())
            return true;
    return false;
}

bool GoodsReceiptTables::HasDifference() const
{
    // Compares through the row readers, so a line still empty against a packing-slip quantity of 0
    // is no difference.
    for (int row = 0; row < LineCount(); ++row)
        if (ReceivedAt(row) != PackingSlipAt(row))
            return true;
    return false;
}

// The predicate sees an empty quantity as 0. With one that picks values below 0, -4 becomes 4 and
// 3 stays; a second call with the same predicate would then leave both alone.
void GoodsReceiptTables::NegateWhere(bool (*pick)(Quantity received))
{
    db::MemTable& lines = memVareMottakLinje;
    const int current = lines.recNo();
    lines.DisableControls();
    for (int row = 0; row < LineCount(); ++row) {
        const Quantity received = ReceivedAt(row);
        if (!pick(received))
            continue;
        lines.setRecNo(row);
        lines.edit();
        lines.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(-received));
        lines.post();
    }
    if (current >= 0 && current < LineCount())
        lines.setRecNo(current);
    lines.EnableControls();
}
