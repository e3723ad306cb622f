/*
 * Answers the sale's questions about products, prices, discounts, components and customers from
 * the shop database. FindProducts is the centre: it reads the view vPris where that exists and
 * otherwise joins the tables, and the price methods build on its first record. Between
 * HoldLookupFacts and ReleaseLookupFacts the table lookup also stores three yes/no answers for
 * each product it finds. StandingOf, ReadComponents and GetDiscountFromDiscountMatrix use these to
 * save a query, and ask the database when no answer is held.
 */
#include "sales/ShopCatalogue.h"

#include "frame/db/Connection.h"

#include <QRegularExpression>

namespace {

// Keys are stored right-trimmed; a key typed or scanned with trailing blanks is the same key.
QString key(const QString& text)
{
    // Only the right end is cut: "A1 " becomes "A1", while " A1" keeps its blank and is a
    // different key.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// The lookup by the tables ends with these, which are the catalogue's own and no column of the product.
constexpr int factColumns = 3;

// Takes only the first count values, which keeps the lookup's trailing fact columns out of the
// product. The count must match the names in columns, as values and names are paired by position.
ProductRecord recordOf(const db::Rows& rows, int row,
                       const std::shared_ptr<const ProductRecord::Columns>& columns, int count)
{
    QVariantList values;
    values.reserve(count);
    for (int column = 0; column < count; ++column)
        values.append(rows.value(row, column));
    return ProductRecord(columns, std::move(values));
}

// The product by its number or by an alias, each on its own index; several products come in the order of
// their numbers, so the first is the same on every engine.
const QString productByNumberOrAlias = QStringLiteral(
    "SELECT v.*, m.MVA_ID AS MVA_ID, m.MVA_SATS AS MVA_SATS, "
    "(SELECT p.PS_PRISEN * CASE WHEN pk.PI_INKLMVA = 1 THEN 1 ELSE 1 + COALESCE(m.MVA_SATS, v.VA_MVASATS) / "
    "100 END FROM PRIS p JOIN PRISKATEGORI pk ON pk.PI_ID = p.PS_PI_ID JOIN ANSATT a ON a.AN_PI_ID = "
    "p.PS_PI_ID WHERE p.PS_VA_ID = v.VA_ID AND a.AN_ID = ?) AS AnsattPris, "
    "(SELECT p.PS_PRISEN * CASE WHEN pk.PI_INKLMVA = 1 THEN 1 ELSE 1 + COALESCE(m.MVA_SATS, v.VA_MVASATS) / "
    "100 END FROM PRIS p JOIN PRISKATEGORI pk ON pk.PI_ID = p.PS_PI_ID JOIN KUNDE k ON k.KU_PI_ID = "
    "p.PS_PI_ID WHERE p.PS_VA_ID = v.VA_ID AND k.KU_ID = ?) AS KundePris, "
    // What the scan asks next about the product, each compared as its own question compares.
    "CASE WHEN EXISTS (SELECT 1 FROM MERSALGVARE s WHERE s.MSV_VA_ID = v.VA_ID) THEN 1 ELSE 0 END "
    "AS LU_MERSALG, "
    "CASE WHEN EXISTS (SELECT 1 FROM DELVARE d WHERE d.DV_HOVED_VA_ID = v.VA_ID) THEN 1 ELSE 0 END "
    "AS LU_DELVARER, "
    "CASE WHEN EXISTS (SELECT 1 FROM RABATTMATRISE rm WHERE v.VA_VGR_ID = rm.RM_VGR_ID) THEN 1 ELSE 0 END "
    "AS LU_RABATTMATRISE "
    "FROM VARE v LEFT JOIN MVAKODE m ON m.MVA_ID = v.VA_MVA_ID "
    "WHERE v.VA_ID IN (SELECT n.VA_ID FROM VARE n WHERE n.VA_ID = ? "
    "UNION ALL SELECT r.VR_VA_ID FROM VAREALIAS r WHERE r.VR_ID = ?) "
    "ORDER BY v.VA_ID");

} // namespace

ShopCatalogue::ShopCatalogue(db::Connection& connection)
    : connection_(connection)
{}

// The database is asked once and the answer kept for the life of this object, so a view created or
// dropped later goes unnoticed.
bool ShopCatalogue::hasPriceView()
{
    if (!hasPriceView_)
        hasPriceView_ =
            !connection_.queryPrepared(connection_.dialect().viewExistsQuery(), {QStringLiteral("vPris")})
                 .isEmpty();
    return *hasPriceView_;
}

// Holds are counted, so nested users can each hold and release; the facts live until the outermost
// release. Each hold needs exactly one release.
void ShopCatalogue::HoldLookupFacts()
{
    ++factHolds_;
}

void ShopCatalogue::ReleaseLookupFacts()
{
    // Clearing at the last release keeps old answers out of the next hold, where the products may
    // have changed in the database.
    if (--factHolds_ == 0)
        facts_.clear();
}

// Null means nothing is known about the product, not that it is missing. The pointer goes into
// facts_, so it must not be kept across a lookup or a release that changes the list.
const ShopCatalogue::LookupFacts* ShopCatalogue::factsOf(const QString& Va_Id) const
{
    const QString wanted = key(Va_Id);
    for (const LookupFacts& facts : facts_)
        if (facts.vaId == wanted)
            return &facts;
    return nullptr;
}

void ShopCatalogue::remember(const LookupFacts& facts)
{
    // A product looked up again replaces its earlier facts, so the list holds one entry per key
    // and the newest answer counts.
    for (LookupFacts& known : facts_)
        if (known.vaId == facts.vaId) {
            known = facts;
            return;
        }
    facts_.append(facts);
}

// The column layout is rebuilt only when the names differ from the last lookup, so repeated
// lookups share one. The result refers to the member itself, and a later call with other names
// changes what it refers to.
const std::shared_ptr<const ProductRecord::Columns>& ShopCatalogue::columnsOf(const QStringList& names,
                                                                              int count)
{
    const QStringList product = names.mid(0, count);
    if (!columns_ || product != columnNames_) {
        columnNames_ = product;
        columns_ = ProductRecord::columnsOf(product);
    }
    return columns_;
}

QList<ProductRecord> ShopCatalogue::FindProducts(const QString& va_id, const QString& vr_id, qint64 ku_id,
                                                 const QString& an_id)
{
    QList<ProductRecord> records;
    // The view is asked by product number and customer only: vr_id and an_id play no part, and no
    // facts are stored. Callers then fall back on their own queries.
    if (hasPriceView()) {
        const db::Rows rows = connection_.queryPrepared(
            QStringLiteral("SELECT * FROM vPris WHERE va_id = ? AND ku_id = ?"), {key(va_id), ku_id});
        const int count = int(rows.columns().size());
        const std::shared_ptr<const ProductRecord::Columns>& columns = columnsOf(rows.columns(), count);
        for (int row = 0; row < rows.size(); ++row)
            records.append(recordOf(rows, row, columns, count));
        return records;
    }
    // The values follow the placeholders in the text, where the two price subqueries come before
    // the search, so the employee and customer come first. A price marked as without VAT is raised
    // by the rate: 100 at 25 percent becomes 125. The rate of the VAT code goes before the
    // product's own.
    const db::Rows rows =
        connection_.queryPrepared(productByNumberOrAlias, {key(an_id), ku_id, key(va_id), key(vr_id)});
    // The three fact columns must stay last in the query: they are cut off here and read by
    // position below, just after the product's columns.
    const int productColumns = int(rows.columns().size()) - factColumns;
    const std::shared_ptr<const ProductRecord::Columns>& columns = columnsOf(rows.columns(), productColumns);
    for (int row = 0; row < rows.size(); ++row) {
        records.append(recordOf(rows, row, columns, productColumns));
        // The key comes from the row, not from the argument, so a product found through an alias
        // is remembered under its own number.
        if (factHolds_ > 0)
            remember({key(rows.value(row, QStringLiteral("VA_ID")).toString()),
                      rows.value(row, productColumns).toInt() != 0,
                      rows.value(row, productColumns + 1).toInt() != 0,
                      rows.value(row, productColumns + 2).toInt() != 0});
    }
    return records;
}

ProductStanding ShopCatalogue::StandingOf(const QString& Va_Id)
{
    // Facts are stored only for products that were found, so having them already proves that the
    // product exists.
    if (const LookupFacts* facts = factsOf(Va_Id))
        return {true, facts->upsell};
    const db::Rows rows = connection_.queryPrepared(
        QStringLiteral(
            "SELECT CASE WHEN EXISTS (SELECT 1 FROM MERSALGVARE WHERE MSV_VA_ID = ?) THEN 1 ELSE 0 "
            "END AS MERSALG FROM VARE WHERE VA_ID = ?"),
        {key(Va_Id), key(Va_Id)});
    // No row means that the product is unknown, which differs from a known product without upsell:
    // that one gives a row with 0.
    if (rows.isEmpty())
        return {};
    return {true, rows.value(0, 0).toInt() != 0};
}

std::optional<ProductPriceRow> ShopCatalogue::LookupProduct(const QString& va_id, const QString& vr_id,
                                                            qint64 ku_id, const QString& an_id)
{
    const QList<ProductRecord> records = FindProducts(va_id, vr_id, ku_id, an_id);
    if (records.isEmpty())
        return std::nullopt;
    // Several products can match when a number is also another product's alias. The table lookup
    // sorts by product number, so the lowest one wins.
    const ProductRecord& r = records.first();
    ProductPriceRow row;
    row.Va_Id = r.text(QStringLiteral("Va_Id")).trimmed();
    row.Va_Pris = r.money(QStringLiteral("Va_Pris"));
    row.Va_VeilPris = r.money(QStringLiteral("Va_VeilPris"));
    row.Va_Rabatt = r.percent(QStringLiteral("Va_Rabatt"));
    row.AnsattPris = r.money(QStringLiteral("AnsattPris"));
    row.KundePris = r.money(QStringLiteral("KundePris"));
    row.Va_TaMedHjemPris = r.money(QStringLiteral("Va_TaMedHjemPris"));
    return row;
}

QVariant ShopCatalogue::GetCustomerValue(qint64 Ku_Id, const QString& Column)
{
    // The column is a name of the program's own, never input; anything else is refused rather than run.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(Column).hasMatch())
        throw db::DatabaseError(QStringLiteral("Ugyldig kolonnenavn: %1").arg(Column));
    // A column name cannot be bound as a parameter, so it is placed in the text, which is why the
    // check above must come first. The customer number is bound as usual.
    return connection_.query(QStringLiteral("SELECT %1 FROM KUNDE WHERE KU_ID = ?").arg(Column), {Ku_Id})
        .first(Column);
}

// Finds the highest discount for the product's group at this quantity, or zero when no row
// applies. A CustomerGroupId above 0 is used directly; otherwise the group is taken from the
// customer's own row.
Percent ShopCatalogue::GetDiscountFromDiscountMatrix(qint64 CustomerId, qint64 CustomerGroupId,
                                                     bool RetailPrice, const QString& ProductID, Quantity Qty)
{
    // The fact covers the product group across all customer groups, so a no rules out every match.
    // A yes still needs the query, since customer group and quantity decide.
    if (const LookupFacts* facts = factsOf(ProductID); facts && !facts->inDiscountMatrix)
        return Percent();
    const QString select = QStringLiteral("SELECT rm.RM_KUNPAAORDPRIS, rm.RM_RABATT FROM RABATTMATRISE rm "
                                          "JOIN VARE v ON v.VA_VGR_ID = rm.RM_VGR_ID ");
    const db::Rows rows =
        CustomerGroupId <= 0
            ? connection_.queryPrepared(select +
                                            QStringLiteral("JOIN KUNDE k ON k.KU_KG_ID = rm.RM_KG_ID "
                                                           "WHERE k.KU_ID = ? AND v.VA_ID = ? AND ? BETWEEN "
                                                           "rm.RM_FRA AND rm.RM_TIL"),
                                        {CustomerId, key(ProductID), Qty.toDouble()})
            : connection_.queryPrepared(
                  select + QStringLiteral("WHERE rm.RM_KG_ID = ? AND v.VA_ID = ? AND ? BETWEEN "
                                          "rm.RM_FRA AND rm.RM_TIL"),
                  {CustomerGroupId, key(ProductID), Qty.toDouble()});
    Percent best;
    for (int row = 0; row < rows.size(); ++row) {
        const Percent discount = Percent::fromSqlValue(rows.value(row, QStringLiteral("RM_RABATT")));
        // Starting from zero, a row must beat the best so far. A row with RM_KUNPAAORDPRIS set
        // counts only when RetailPrice is true: with 10 percent unmarked and 20 percent marked,
        // the result is 20 at retail price and 10 otherwise.
        if (discount <= best)
            continue;
        if (rows.value(row, QStringLiteral("RM_KUNPAAORDPRIS")).toInt() != 0 && !RetailPrice)
            continue;
        best = discount;
    }
    return best;
}

QList<ComponentRow> ShopCatalogue::ReadComponents(const QString& ProductID)
{
    if (const LookupFacts* facts = factsOf(ProductID); facts && !facts->hasComponents)
        return {};
    // A component needs its own product row to appear, but not a VAT code: the left join keeps it
    // with an empty MVA_SATS, and the product's own rate is returned beside it.
    const db::Rows rows = connection_.queryPrepared(
        QStringLiteral("SELECT d.DV_DELVARE_VA_ID, d.DV_PRIS, d.DV_ANTALL, d.DV_UTSKRIFTSREGEL, v.VA_NAVN, "
                       "v.VA_MVASATS, m.MVA_SATS FROM DELVARE d JOIN VARE v ON v.VA_ID = d.DV_DELVARE_VA_ID "
                       "LEFT JOIN MVAKODE m ON m.MVA_ID = v.VA_MVA_ID WHERE d.DV_HOVED_VA_ID = ? "
                       "ORDER BY d.DV_DELVARE_VA_ID"),
        {key(ProductID)});
    QList<ComponentRow> components;
    for (int row = 0; row < rows.size(); ++row) {
        ComponentRow c;
        c.Dv_Delvare_Va_Id = rows.value(row, QStringLiteral("DV_DELVARE_VA_ID")).toString().trimmed();
        c.Va_Navn = rows.value(row, QStringLiteral("VA_NAVN")).toString().trimmed();
        // Price, quantity and print rule stay empty when the database holds null, so the caller
        // can tell a missing value from a zero.
        c.Dv_Pris = Money::nullableFromSqlValue(rows.value(row, QStringLiteral("DV_PRIS")));
        c.Dv_Antall = Quantity::nullableFromSqlValue(rows.value(row, QStringLiteral("DV_ANTALL")));
        const QVariant rule = rows.value(row, QStringLiteral("DV_UTSKRIFTSREGEL"));
        if (!rule.isNull())
            c.Dv_Utskriftsregel = rule.toLongLong();
        c.Mva_Sats = Percent::nullableFromSqlValue(rows.value(row, QStringLiteral("MVA_SATS")));
        c.Va_Mvasats = Percent::fromSqlValue(rows.value(row, QStringLiteral("VA_MVASATS")));
        components.append(c);
    }
    return components;
}

// An unknown reason gives no row and so counts as no complaint, just like a known reason without
// the mark.
bool ShopCatalogue::IsComplaintReason(qint64 Gr_Id)
{
    return !connection_
                .query(QStringLiteral("SELECT 1 AS Treff FROM GRUNN WHERE GR_ID = ? AND GR_REKLAMASJON = 1"),
                       {Gr_Id})
                .isEmpty();
}

// When several aliases of the product share the name, the lowest VR_ID is chosen, so the answer
// does not vary between calls. The name is compared as given, without trimming.
QString ShopCatalogue::GetVr_IdFromVa_Id(const QString& Va_Id, const QString& Vr_Navn)
{
    return connection_
        .query(
            QStringLiteral("SELECT VR_ID FROM VAREALIAS WHERE VR_VA_ID = ? AND VR_NAVN = ? ORDER BY VR_ID") +
                connection_.dialect().limit(1),
            {key(Va_Id), Vr_Navn})
        .first(QStringLiteral("VR_ID"))
        .toString()
        .trimmed();
}

// Uses fixed values for alias, customer and employee, so only the product number varies. A missing
// product and a null price both give no value; a price of 0 is returned as a price.
std::optional<Money> ShopCatalogue::GetGjeldendePris(const QString& Va_Id)
{
    const QList<ProductRecord> records = FindProducts(Va_Id, QStringLiteral("----"), 1, QStringLiteral("#"));
    if (records.isEmpty() || records.first().value(QStringLiteral("Va_Pris")).isNull())
        return std::nullopt;
    return records.first().money(QStringLiteral("Va_Pris")).Value();
}

std::optional<Money> ShopCatalogue::GetVeilPris(const QString& Va_Id)
{
    const QList<ProductRecord> records = FindProducts(Va_Id, QStringLiteral("----"), 1, QStringLiteral("#"));
    if (records.isEmpty())
        return std::nullopt;
    // Falls back on Va_Pris only when the record has no Va_VeilPris. A null in the chosen price
    // becomes the default amount, so unlike GetGjeldendePris an empty result here means only that
    // no product was found.
    const ProductRecord& r = records.first();
    return (r.has(QStringLiteral("Va_VeilPris")) ? r.money(QStringLiteral("Va_VeilPris"))
                                                 : r.money(QStringLiteral("Va_Pris")))
        .GetValueOrDefault();
}
