/*
 * Holds the receipt in three memory tables: one header row, the product lines, and the customer
 * orders tied to the lines by Vml_Id. Fill replaces all three from an ApiDelivery; counting then
 * changes the lines through AddQuantity, AddUnknown and ResolveUnknown, and PostRequest turns the
 * result into the message to the back office. A line without VML_VA_ID is an unknown product, and
 * one without VML_ID was added during the count. The row readers go by row number and leave the
 * tables' current record where it is.
 */
#include "stock/receipt/ApiGoodsReceiptTables.h"

#include "stock/receipt/ApiDelivery.h"
#include "stock/receipt/GoodsReceiptTables.h"

using db::FieldDef;
using db::FieldType;

ApiGoodsReceiptTables::ApiGoodsReceiptTables()
    : memVaremottak(QStringLiteral("memVaremottak"),
                    {FieldDef(QStringLiteral("VM_ID"), FieldType::Integer),
                     FieldDef(QStringLiteral("VM_AN_ID"), FieldType::String, 10),
                     FieldDef(QStringLiteral("VM_TIDSPUNKT"), FieldType::DateTime),
                     FieldDef(QStringLiteral("VM_BRUK_PAKKSEDDEL"), FieldType::Boolean),
                     FieldDef(QStringLiteral("VM_REFERANSE"), FieldType::String, 100)})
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
           FieldDef(QStringLiteral("VML_TERMINAL_VA_ID"), FieldType::String, 50),
           FieldDef(QStringLiteral("VML_PAKKSEDDEL_ID"), FieldType::Integer)})
    , memKundeBestilling(QStringLiteral("memKundeBestilling"),
                         {FieldDef(QStringLiteral("Vml_Id"), FieldType::Integer),
                          FieldDef(QStringLiteral("Or_Id"), FieldType::Integer),
                          FieldDef(QStringLiteral("Or_Dato"), FieldType::DateTime),
                          FieldDef(QStringLiteral("Ku_Navn"), FieldType::String, 100),
                          FieldDef(QStringLiteral("Ku_Telefon"), FieldType::String, 50),
                          FieldDef(QStringLiteral("Ku_Epost"), FieldType::String, 50),
                          FieldDef(QStringLiteral("Ol_Bestilt"), FieldType::Quantity),
                          FieldDef(QStringLiteral("Ol_Levert"), FieldType::Quantity)})
{
    // The difference is received minus expected, so 8 received of 10 gives -2. The handler works
    // on the table it is given and captures nothing, so it does not depend on this object's
    // address.
    memVareMottakLinje.OnCalcFields = [](db::MemTable& lines) {
        lines.setCalcValue(QStringLiteral("VML_DIFFERANSE"),
                           QVariant::fromValue(lines.asQuantity(QStringLiteral("VML_ANTALL")) -
                                               lines.asQuantity(QStringLiteral("VML_PAKKSEDDEL_ANTALL"))));
    };
    // The tables are opened once here; Fill only empties them and relies on their being open.
    memVaremottak.open();
    memVareMottakLinje.open();
    memKundeBestilling.open();
}

// Discards whatever was counted before. The moment given as now becomes part of the posting's
// reference, so each Fill starts a delivery of its own as far as the outgoing records are
// concerned.
void ApiGoodsReceiptTables::Fill(const ApiDelivery& delivery, const QString& An_Id, const QDateTime& now)
{
    memKundeBestilling.emptyTable();
    memVaremottak.emptyTable();
    memVareMottakLinje.emptyTable();
    memVaremottak.append();
    memVaremottak.setValue(QStringLiteral("VM_ID"), delivery.VM_ID);
    memVaremottak.setValue(QStringLiteral("VM_AN_ID"), An_Id);
    memVaremottak.setValue(QStringLiteral("VM_TIDSPUNKT"), now);
    memVaremottak.setValue(QStringLiteral("VM_BRUK_PAKKSEDDEL"), delivery.VM_BRUK_PAKKSEDDEL);
    memVaremottak.post();
    for (const ApiDelivery::Line& line : delivery.lines) {
        memVareMottakLinje.append();
        memVareMottakLinje.setValue(QStringLiteral("VML_ID"), line.VML_ID);
        memVareMottakLinje.setValue(QStringLiteral("VML_VA_ID"), line.VML_VA_ID);
        memVareMottakLinje.setValue(QStringLiteral("VML_VA_NAVN"), line.VML_VA_NAVN);
        // Left unset when not counted. ReceivedAt reads that as zero, but the field itself still
        // tells "not counted" from "counted as none".
        if (line.received)
            memVareMottakLinje.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(*line.received));
        memVareMottakLinje.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"),
                                    QVariant::fromValue(line.expected));
        // Stays null without a despatch advice, which PostRequest checks before it sends the id.
        if (line.VML_PAKKSEDDEL_ID.HasValue())
            memVareMottakLinje.setValue(QStringLiteral("VML_PAKKSEDDEL_ID"),
                                        line.VML_PAKKSEDDEL_ID.GetValue());
        memVareMottakLinje.post();
        for (const ApiDelivery::CustomerOrder& order : line.customerOrders) {
            memKundeBestilling.append();
            // The slip finds a product's waiting orders by this value, so it must equal the VML_ID
            // of the line just posted.
            memKundeBestilling.setValue(QStringLiteral("Vml_Id"), line.VML_ID);
            memKundeBestilling.setValue(QStringLiteral("Or_Id"), order.Or_Id);
            memKundeBestilling.setValue(QStringLiteral("Or_Dato"), order.Or_Dato);
            memKundeBestilling.setValue(QStringLiteral("Ku_Navn"), order.Ku_Navn);
            memKundeBestilling.setValue(QStringLiteral("Ol_Bestilt"), QVariant::fromValue(order.Ol_Bestilt));
            memKundeBestilling.setValue(QStringLiteral("Ol_Levert"), QVariant::fromValue(order.Ol_Levert));
            memKundeBestilling.post();
        }
    }
    // Appending leaves the last line current; this puts the cursor back at the top.
    memVareMottakLinje.first();
}

int ApiGoodsReceiptTables::VM_ID() const
{
    // Without a header row there is nothing to read, and 0 stands for no delivery.
    return HasDelivery() ? int(memVaremottak.asInteger(QStringLiteral("VM_ID"))) : 0;
}

QVariant ApiGoodsReceiptTables::at(int row, const QString& field) const
{
    return memVareMottakLinje.valueAt(row, memVareMottakLinje.fieldIndex(field));
}

// Compares trimmed and without regard to case, and returns the first match when a number occurs on
// several lines, or -1. Pass a number that is not blank: an empty one equals the empty number of
// an unknown line.
int ApiGoodsReceiptTables::LineOf(const QString& Va_Id) const
{
    for (int row = 0; row < LineCount(); ++row)
        if (Va_IdAt(row).compare(Va_Id.trimmed(), Qt::CaseInsensitive) == 0)
            return row;
    return -1;
}

// Adds to what is already received rather than replacing it: 3 on an uncounted line gives 3, and 2
// more gives 5. A negative quantity subtracts. A product not on the receipt gets a new line
// without VML_ID, which is later posted without a purchase order line.
void ApiGoodsReceiptTables::AddQuantity(const QString& Va_Id, const QString& name, Quantity quantity)
{
    const int row = LineOf(Va_Id);
    if (row >= 0) {
        memVareMottakLinje.setRecNo(row);
        memVareMottakLinje.edit();
        memVareMottakLinje.setValue(QStringLiteral("VML_ANTALL"),
                                    QVariant::fromValue(ReceivedAt(row) + quantity));
    } else {
        memVareMottakLinje.append();
        memVareMottakLinje.setValue(QStringLiteral("VML_VA_ID"), Va_Id);
        memVareMottakLinje.setValue(QStringLiteral("VML_VA_NAVN"), name);
        memVareMottakLinje.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(quantity));
    }
    memVareMottakLinje.post();
}

// Appends without searching, so the same unknown number read twice gives two lines, each to be
// resolved. VML_VA_ID is deliberately not set; that is what HasUnknownVa_Id and the grid's red
// rows go by.
void ApiGoodsReceiptTables::AddUnknown(const QString& scanned, Quantity quantity)
{
    memVareMottakLinje.append();
    memVareMottakLinje.setValue(QStringLiteral("VML_TERMINAL_VA_ID"), scanned);
    memVareMottakLinje.setValue(QStringLiteral("VML_VA_NAVN"),
                                GoodsReceiptTables::UnknownProductName(scanned));
    memVareMottakLinje.setValue(QStringLiteral("VML_ANTALL"), QVariant::fromValue(quantity));
    // An explicit zero makes the whole quantity show up as a difference.
    memVareMottakLinje.setValue(QStringLiteral("VML_PAKKSEDDEL_ANTALL"), QVariant::fromValue(Quantity()));
    memVareMottakLinje.post();
}

// Gives an unknown line its product, or merges it into the line that already has that product, so
// resolving does not create a second line for it.
void ApiGoodsReceiptTables::ResolveUnknown(int row, const QString& Va_Id, const QString& name)
{
    // Read before the line may be deleted, since the quantity goes with it.
    const Quantity quantity = ReceivedAt(row);
    const int existing = LineOf(Va_Id);
    // With 4 on row 2 and the product on row 5 with 6, row 2 is deleted and the product moves up
    // to row 4. AddQuantity therefore searches again instead of using the old row number, and ends
    // with 10.
    if (existing >= 0 && existing != row) {
        memVareMottakLinje.setRecNo(row);
        memVareMottakLinje.deleteRecord();
        AddQuantity(Va_Id, name, quantity);
        return;
    }
    // Here the line keeps its quantity and its scanned number; only product number and name
    // change.
    memVareMottakLinje.setRecNo(row);
    memVareMottakLinje.edit();
    memVareMottakLinje.setValue(QStringLiteral("VML_VA_ID"), Va_Id);
    memVareMottakLinje.setValue(QStringLiteral("VML_VA_NAVN"), name);
    memVareMottakLinje.post();
}

// A number of spaces alone counts as missing too, because Va_IdAt trims.
bool ApiGoodsReceiptTables::HasUnknownVa_Id() const
{
    for (int row = 0; row < LineCount(); ++row)
        if (Va_IdAt(row).isEmpty())
            return true;
    return false;
}

// Reads a null field as zero, so sums and comparisons need no check of their own. It takes the
// table as a parameter because the slip also uses it for the customer orders.
Quantity ApiGoodsReceiptTables::QuantityAt(const db::MemTable& table, int row, const QString& field)
{
    const QVariant value = table.valueAt(row, table.fieldIndex(field));
    return value.isNull() ? Quantity() : value.value<Quantity>();
}

Quantity ApiGoodsReceiptTables::ReceivedAt(int row) const
{
    return QuantityAt(memVareMottakLinje, row, QStringLiteral("VML_ANTALL"));
}

Quantity ApiGoodsReceiptTables::ExpectedAt(int row) const
{
    return QuantityAt(memVareMottakLinje, row, QStringLiteral("VML_PAKKSEDDEL_ANTALL"));
}

QString ApiGoodsReceiptTables::Va_IdAt(int row) const
{
    return at(row, QStringLiteral("VML_VA_ID")).toString().trimmed();
}

QString ApiGoodsReceiptTables::NameAt(int row) const
{
    return at(row, QStringLiteral("VML_VA_NAVN")).toString().trimmed();
}

int ApiGoodsReceiptTables::VML_IDAt(int row) const
{
    // A null id comes out as 0 here; code that must tell the two apart checks the field itself, as
    // PostRequest does.
    return at(row, QStringLiteral("VML_ID")).toInt();
}

// Takes the lines as they stand: an uncounted line goes out with 0, and one still unknown with an
// empty product number. HasUnknownVa_Id tells beforehand whether there are such lines.
IapiPostGoodsReceiptRequest ApiGoodsReceiptTables::PostRequest() const
{
    auto request = std::make_shared<TapiPostGoodsReceiptRequest>();
    // The list must exist before the loop appends to it; a receipt without lines then sends an
    // empty list rather than none.
    request->Lines = QList<IapiPostGoodsReceiptLine>();
    for (int row = 0; row < LineCount(); ++row) {
        auto line = std::make_shared<TapiPostGoodsReceiptLine>();
        line->PurchaseOrderId = VM_ID();
        // Lines added during the count leave the id out instead of sending 0 as if it were a
        // purchase order line.
        if (!at(row, QStringLiteral("VML_ID")).isNull())
            line->PurchaseOrderLineId = VML_IDAt(row);
        if (const QVariant slipLine = at(row, QStringLiteral("VML_PAKKSEDDEL_ID")); !slipLine.isNull())
            line->PurchasOrderGoodsReceiptLineId = slipLine.toInt();
        line->ProductItemId = Va_IdAt(row);
        line->ReceivedCount = ReceivedAt(row);
        // There is one count per line, so received and controlled carry the same number.
        line->ControlledCount = ReceivedAt(row);
        request->Lines->append(line);
    }
    return request;
}
