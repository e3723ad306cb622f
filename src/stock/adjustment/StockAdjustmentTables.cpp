/*
 * Builds the two memory tables of a stock adjustment with the columns its kind needs, and reads
 * and writes them through typed methods. The constructor opens both tables; NewHeader then clears
 * them and adds the single header row that SetHeader, SetRemark and SetDepartment edit. Header
 * readers fall back to a default while there is no such row. Line readers take a row index, and
 * the totals and searches are built on them.
 */
#include "stock/adjustment/StockAdjustmentTables.h"

using db::FieldDef;
using db::FieldType;

namespace {

// A kind without a remark column gets no remark field, and the department fields exist for
// transfers alone, which is why the readers test for both. IF_NR_OG_NAVN is a calculated text,
// filled by the handler set in the constructor.
QList<FieldDef> headerFields(const StockAdjustmentKind& kind)
{
    QList<FieldDef> fields{FieldDef(kind.headerColumn(QStringLiteral("ID")), FieldType::Integer),
                           FieldDef(kind.headerColumn(QStringLiteral("AN_ID")), FieldType::String, 10),
                           FieldDef(kind.headerColumn(QStringLiteral("TIDSPUNKT")), FieldType::DateTime),
                           FieldDef(kind.headerColumn(QStringLiteral("STATUS")), FieldType::Integer)};
    if (!kind.remarkColumn.isEmpty())
        fields.append(FieldDef(kind.remarkColumn, FieldType::String, 255));
    if (kind.document == StockAdjustmentKind::Document::Transfer)
        fields << FieldDef(QStringLiteral("IF_IK_KU_ID"), FieldType::Integer)
               << FieldDef(QStringLiteral("IF_AVDELINGSNAVN"), FieldType::String, 50)
               << FieldDef(QStringLiteral("IF_AVDELINGSNUMMER"), FieldType::String, 20)
               << FieldDef(QStringLiteral("IF_NR_OG_NAVN"), FieldType::String, 100, true);
    return fields;
}

// The scanned number is a field of all kinds, although LoadSaved fills it for a discrepancy alone,
// so ScannedAt needs no test of the kind. The price and the calculated line sum belong to
// transfers.
QList<FieldDef> lineFields(const StockAdjustmentKind& kind)
{
    const bool discrepancy = kind.document == StockAdjustmentKind::Document::Discrepancy;
    QList<FieldDef> fields{
        FieldDef(kind.lineColumn(QStringLiteral("ID")), FieldType::Integer),
        FieldDef(kind.lineColumn(QStringLiteral("VA_ID")), FieldType::String, 20, false,
                 QStringLiteral("Varenummer")),
        FieldDef(kind.lineColumn(QStringLiteral("VA_NAVN")), FieldType::String, 50, false,
                 QStringLiteral("Navn")),
        FieldDef(kind.quantityColumn, FieldType::Quantity, 0, false,
                 discrepancy ? QStringLiteral("Opptalt beholdning") : QStringLiteral("Antall")),
        FieldDef(kind.lineColumn(QStringLiteral("TERMINAL_VA_ID")), FieldType::String, 50)};
    if (discrepancy)
        fields << FieldDef(QStringLiteral("BHAL_TEORETISK_BEHOLDNING"), FieldType::Quantity, 0, false,
                           QStringLiteral("Teoretisk"));
    if (kind.document == StockAdjustmentKind::Document::Transfer)
        fields << FieldDef(QStringLiteral("IFL_PRIS"), FieldType::Money, 0, false, QStringLiteral("Pris"))
               << FieldDef(QStringLiteral("IFL_LINJESUM"), FieldType::Money, 0, true,
                           QStringLiteral("Linjesum"));
    return fields;
}

QString headerName(const StockAdjustmentKind& kind)
{
    switch (kind.document) {
    case StockAdjustmentKind::Document::Transfer:
        return QStringLiteral("memInternflytting");
    case StockAdjustmentKind::Document::Consumption:
        return QStringLiteral("memInternforbruk");
    // Leaves the switch for the return below, which also answers for a value outside the
    // enumerators.
    case StockAdjustmentKind::Document::Discrepancy:
        break;
    }
    return QStringLiteral("memBeholdningsavvik");
}

} // namespace

// The member kind_ is declared after the tables and initialised after them, so their initialisers
// must use the parameter. A reference is all that is kept: the kind has to outlive this object.
// The header's handler captures this, so the object must not be moved or copied while that handler
// is in use.
StockAdjustmentTables::StockAdjustmentTables(const StockAdjustmentKind& kind)
    : header(headerName(kind), headerFields(kind))
    , lines(headerName(kind) + QStringLiteral("Linje"), lineFields(kind))
    , kind_(kind)
{
    if (kind_.document == StockAdjustmentKind::Document::Transfer) {
        header.OnCalcFields = [this](db::MemTable& table) {
            table.setCalcValue(QStringLiteral("IF_NR_OG_NAVN"), DepartmentText());
        };
        // A price of 12.50 and a quantity of 3 give a line sum of 37.50; when either is null the
        // field gets no value. The literal IFL_ANTALL has to match the quantity column of the
        // transfer kind.
        lines.OnCalcFields = [](db::MemTable& table) {
            const QVariant price = table.value(table.fieldIndex(QStringLiteral("IFL_PRIS")));
            const QVariant quantity = table.value(table.fieldIndex(QStringLiteral("IFL_ANTALL")));
            if (price.isNull() || quantity.isNull())
                return;
            table.setCalcValue(
                QStringLiteral("IFL_LINJESUM"),
                QVariant::fromValue(price.value<Money>().multipliedBy(quantity.value<Quantity>())));
        };
    }
    header.open();
    lines.open();
}

// For the scanned number 123 the text is "Ukjent vare. (Skannet varenr.: 123)".
QString StockAdjustmentTables::UnknownProductName(const QString& scanned)
{
    return QStringLiteral("Ukjent vare. (Skannet varenr.: %1)").arg(scanned);
}

// Save reads 0 as "insert a new header", so the number must stay unset until the document is
// stored.
qint64 StockAdjustmentTables::Id() const
{
    return header.isEmpty() ? 0 : header.asInteger(kind_.headerColumn(QStringLiteral("ID")));
}

// Without a header row the answer is the status that LoadSaved searches for.
int StockAdjustmentTables::Status() const
{
    return header.isEmpty() ? kind_.savedStatus
                            : int(header.asInteger(kind_.headerColumn(QStringLiteral("STATUS"))));
}

QDateTime StockAdjustmentTables::Time() const
{
    return header.isEmpty() ? QDateTime()
                            : header.asDateTime(kind_.headerColumn(QStringLiteral("TIDSPUNKT")));
}

QString StockAdjustmentTables::Remark() const
{
    return header.isEmpty() || kind_.remarkColumn.isEmpty() ? QString() : header.asString(kind_.remarkColumn);
}

// Needs a header row and a kind with a remark column; unlike Remark, it tests neither.
void StockAdjustmentTables::SetRemark(const QString& remark)
{
    SetHeader(kind_.remarkColumn, remark);
}

// The field test covers the kinds without a department, which answer 0 just like a transfer that
// has none chosen.
qint64 StockAdjustmentTables::DepartmentCustomerId() const
{
    return header.isEmpty() || !header.hasField(QStringLiteral("IF_IK_KU_ID"))
               ? 0
               : header.asInteger(QStringLiteral("IF_IK_KU_ID"));
}

// Sets all three values in one edit, so the calculated text does not see a new number beside an
// old name. These columns exist for transfers alone.
void StockAdjustmentTables::SetDepartment(qint64 customerId, const QString& number, const QString& name)
{
    header.edit();
    header.setValue(QStringLiteral("IF_IK_KU_ID"), customerId);
    header.setValue(QStringLiteral("IF_AVDELINGSNUMMER"), number);
    header.setValue(QStringLiteral("IF_AVDELINGSNAVN"), name);
    header.post();
}

// The customer id decides whether there is a department. LoadSaved restores just that id, so the
// number and name have to come from SetDepartment before this text is complete.
QString StockAdjustmentTables::DepartmentText() const
{
    if (DepartmentCustomerId() == 0)
        return QStringLiteral("Ikke oppgitt");
    return header.asString(QStringLiteral("IF_AVDELINGSNUMMER")) + QLatin1Char(' ') +
           header.asString(QStringLiteral("IF_AVDELINGSNAVN"));
}

// Starts a new document and drops the old lines too. The number is left unset, so Save will insert
// unless the caller sets one, as LoadSaved does.
void StockAdjustmentTables::NewHeader(const QString& An_Id, const QDateTime& now, int status)
{
    header.emptyTable();
    lines.emptyTable();
    header.append();
    header.setValue(kind_.headerColumn(QStringLiteral("AN_ID")), An_Id);
    header.setValue(kind_.headerColumn(QStringLiteral("TIDSPUNKT")), now);
    header.setValue(kind_.headerColumn(QStringLiteral("STATUS")), status);
    header.post();
}

void StockAdjustmentTables::SetHeader(const QString& column, const QVariant& value)
{
    header.edit();
    header.setValue(column, value);
    header.post();
}

QString StockAdjustmentTables::Va_IdAt(int row) const
{
    return lines.valueAt(row, lines.fieldIndex(Column(QStringLiteral("VA_ID")))).toString().trimmed();
}

QString StockAdjustmentTables::NameAt(int row) const
{
    return lines.valueAt(row, lines.fieldIndex(Column(QStringLiteral("VA_NAVN")))).toString().trimmed();
}

QString StockAdjustmentTables::ScannedAt(int row) const
{
    return lines.valueAt(row, lines.fieldIndex(Column(QStringLiteral("TERMINAL_VA_ID"))))
        .toString()
        .trimmed();
}

// A line without a quantity counts as zero in the sums.
Quantity StockAdjustmentTables::QuantityAt(int row) const
{
    const QVariant value = lines.valueAt(row, lines.fieldIndex(kind_.quantityColumn));
    return value.isNull() ? Quantity() : value.value<Quantity>();
}

// Kinds without a price column give a field index below 0 and so a zero price, which lets TotalSum
// run for them as well.
Money StockAdjustmentTables::PriceAt(int row) const
{
    const int field = lines.fieldIndex(QStringLiteral("IFL_PRIS"));
    const QVariant value = field < 0 ? QVariant() : lines.valueAt(row, field);
    return value.isNull() ? Money() : value.value<Money>();
}

// Calculated here and not read from IFL_LINJESUM, which other kinds lack and which has no value
// when the price is null.
Money StockAdjustmentTables::LineSumAt(int row) const
{
    return PriceAt(row).multipliedBy(QuantityAt(row));
}

qint64 StockAdjustmentTables::LineIdAt(int row) const
{
    return lines.valueAt(row, lines.fieldIndex(Column(QStringLiteral("ID")))).toLongLong();
}

Quantity StockAdjustmentTables::TotalQuantity() const
{
    Quantity total;
    for (int row = 0; row < LineCount(); ++row)
        total += QuantityAt(row);
    return total;
}

// Two lines of 2 at 10.00 and 3 at 5.00 give 20.00 + 15.00 = 35.00.
Money StockAdjustmentTables::TotalSum() const
{
    Money total;
    for (int row = 0; row < LineCount(); ++row)
        total += LineSumAt(row);
    return total;
}

// An unknown product is a line whose product number is empty, the same sign LoadSaved goes by.
bool StockAdjustmentTables::HasUnknownVa_Id() const
{
    for (int row = 0; row < LineCount(); ++row)
        if (Va_IdAt(row).isEmpty())
            return true;
    return false;
}

// Ignores case and outer spaces, so "ab1 " finds "AB1". Rows start at 0, so the default except of
// -1 leaves out none; a caller checking a line against the others passes its own row. An empty
// Va_Id finds the first unknown product.
int StockAdjustmentTables::RowOf(const QString& Va_Id, int except) const
{
    for (int row = 0; row < LineCount(); ++row)
        if (row != except && Va_IdAt(row).compare(Va_Id.trimmed(), Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}
