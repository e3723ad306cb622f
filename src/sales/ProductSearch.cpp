/*
 * Turns the text typed in the product search into one parameterised SQL statement, runs it, and
 * shapes the rows for the stock column and the shelf label. SearchDelay tells when a search is
 * due; Run then turns away blank text and lets Build choose between the vPris view and the vare
 * table. For the back-office stock, FromRows comes first, Request is built from its ids, and Apply
 * writes the reply into the same rows before Shown and Choosable judge them.
 */
#include "sales/ProductSearch.h"

#include "frame/config/IniAccess.h"

#include <QLocale>
#include <QRegularExpression>

NumberTypeFilter NumberTypeFilter::parse(const QString& IncludedItemNumberTypes)
{
    NumberTypeFilter filter;
    QString rest = IncludedItemNumberTypes;
    // Found in an upper-cased copy but cut from the original, so the remaining types keep their
    // case. "null,A" leaves ",A", which splits into an empty type and "A".
    const qsizetype null = rest.toUpper().indexOf(QStringLiteral("NULL"));
    filter.IncludeNummerTypeNull = null >= 0;
    if (filter.IncludeNummerTypeNull)
        rest.remove(null, 4);
    // An empty text still stands for one empty type, as the quoted list "''" does.
    filter.Types = rest.split(QLatin1Char(','));
    return filter;
}

ProductSearchSettings ProductSearchSettings::read(const IniAccess& ini)
{
    const QString general = QStringLiteral("General");
    ProductSearchSettings s;
    s.numberTypes = NumberTypeFilter::parse(
        ini.ReadString(general, QStringLiteral("IncludedItemNumberTypes"), QStringLiteral("NULL")));
    // Splitting an empty setting still gives one empty entry, so blank names are skipped and an
    // unset key leaves the list empty.
    for (const QString& name :
         ini.ReadString(general, QStringLiteral("ProductSearchVisibleFieldNames"), QString())
             .split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            s.VisibleFieldNames.append(name.trimmed());
    s.AliasNameOnReceipt = ini.ReadString(general, QStringLiteral("AliasNameOnReceipt"), QString());
    s.VisUtvidetInfoIVaresok = ini.ReadBool(general, QStringLiteral("VisUtvidetInfoIVaresok"), false);
    s.LabelPrinterOPOSLogicalName =
        ini.ReadString(QStringLiteral("LabelPrinter"), QStringLiteral("OPOSLogicalName"), QString());
    s.UseRetailPrice = ini.ReadBool(QStringLiteral("LabelPrinter"), QStringLiteral("UseRetailPrice"), false);
    s.ProductInfoURL =
        ini.ReadString(QStringLiteral("WebBrowser"), QStringLiteral("ProductInfoURL"), QString());
    s.DisplayWithStockOnly =
        ini.ReadBool(general, QStringLiteral("ProductSearchDisplayWithStockOnly"), false);
    s.EnableBuyFromProductSearch = ini.ReadBool(general, QStringLiteral("EnableBuyFromProductSearch"), true);
    return s;
}

bool SearchDelay::Tick()
{
    if (!running_)
        return false;
    // After Restart the first two ticks take the counter from 0 to 2, and the third one fires.
    // Typing again in between sets it back to 0, so the wait starts over. Once fired, later ticks
    // return false until the next Restart.
    if (counter_ < 2) {
        ++counter_;
        return false;
    }
    running_ = false;
    counter_ = 0;
    return true;
}

QString ProductSearch::SafeSortField(const QString& SortFieldName)
{
    // The sort field is written into the statement; only a bare column name gets there.
    static const QRegularExpression column(
        QStringLiteral("^\\s*([A-Za-z_][A-Za-z0-9_]*)(\\s+(ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Group 3 is the bare direction without its leading blanks: " va_navn desc" becomes "va_navn
    // DESC". A list such as "va_navn, va_id" does not match and falls back to VA_ID.
    const QRegularExpressionMatch match = column.match(SortFieldName);
    if (!match.hasMatch())
        return QStringLiteral("VA_ID");
    return match.captured(1) +
           (match.captured(3).isEmpty() ? QString() : QLatin1Char(' ') + match.captured(3).toUpper());
}

SearchStatement ProductSearch::Build(const ProductSearchRequest& request, const db::SqlDialect& dialect,
                                     bool hasPriceView)
{
    SearchStatement statement;
    const QString number = request.typed + QLatin1Char('%');
    const QString text = request.typed.trimmed();

    QStringList nameConditions;
    QVariantList nameParams;
    if (request.extendedSearch) {
        static const QRegularExpression blanks(QStringLiteral("[ \\t]"));
        // "red wool" gives two conditions, %red% and %wool%, joined with AND, so the words may
        // stand in either order. With mustBeginWith the text stays whole and becomes "red wool%".
        const QStringList words =
            request.mustBeginWith ? QStringList{text} : text.split(blanks, Qt::SkipEmptyParts);
        for (const QString& word : words) {
            nameConditions.append(QStringLiteral("va_navn LIKE ?"));
            nameParams.append(request.mustBeginWith ? word + QLatin1Char('%')
                                                    : QLatin1Char('%') + word + QLatin1Char('%'));
        }
    } else {
        nameConditions.append(QStringLiteral("va_navn LIKE ?"));
        nameParams.append(text + QLatin1Char('%'));
    }
    // Blank text splits into no words. The false condition keeps the brackets in the statement
    // filled and lets no product match by name.
    if (nameConditions.isEmpty())
        nameConditions.append(QStringLiteral("1 = 0"));

    QString where =
        QStringLiteral("(va_id LIKE ? OR EXISTS (SELECT 1 FROM varealias WHERE vr_va_id = va_id AND "
                       "vr_id LIKE ?) OR (%1)) AND (va_slettet = 0 OR va_slettet IS NULL)")
            .arg(nameConditions.join(QStringLiteral(" AND ")));
    // The marks are positional, so values are added in the order their marks appear in the text:
    // number, alias number, names, then number types.
    QVariantList whereParams{number, number};
    whereParams += nameParams;
    if (request.onlyAssortment)
        where += QStringLiteral(" AND va_utgaatt = 0");
    if (request.numberTypes.IncludeNummerTypeNull) {
        QStringList marks;
        for (const QString& type : request.numberTypes.Types) {
            marks.append(QStringLiteral("?"));
            whereParams.append(type);
        }
        where += QStringLiteral(" AND (va_nummertype IS NULL OR va_nummertype IN (%1))")
                     .arg(marks.join(QStringLiteral(", ")));
    } else {
        where += QStringLiteral(" AND va_nummertype IS NOT NULL");
    }

    // A column name cannot be bound as a parameter, which is why the sort field goes through
    // SafeSortField before it is joined to the text.
    const QString order =
        QStringLiteral(" ORDER BY ") + SafeSortField(request.SortFieldName) + dialect.limit(MaxRows);
    if (hasPriceView) {
        statement.sql =
            QStringLiteral("SELECT * FROM vPris WHERE ") + where + QStringLiteral(" AND ku_id = ?") + order;
        statement.params = whereParams;
        statement.params.append(request.Ku_Id);
    } else {
        // BruttoFortjeneste is the margin in percent of the price without VAT. A price of 125 with
        // 25 percent VAT and a cost of 60 gives (100 - 60) * 100 / 100 = 40. For a price of 0 the
        // CASE makes the divisor 1, which avoids a division by zero.
        statement.sql =
            QStringLiteral(
                "SELECT vare.*, le_navn, ((va_pris / (1 + (va_mvasats / 100)) - va_kostpris) * 100 / "
                "CASE WHEN va_pris = 0 THEN 1 ELSE va_pris / (1 + (va_mvasats / 100)) END) AS "
                "BruttoFortjeneste, (SELECT MIN(vr_id) FROM varealias WHERE vr_va_id = vare.va_id AND "
                "vr_navn = ?) AS Vr_Id FROM vare LEFT OUTER JOIN leverandor ON (va_le_id = le_id) WHERE ") +
            where + order;
        // The alias name's mark stands in the select list, ahead of the WHERE marks, so its value
        // must come first.
        statement.params = QVariantList{request.AliasNameOnReceipt} + whereParams;
    }
    return statement;
}

bool ProductSearch::HasPriceView(db::Connection& connection)
{
    return !connection.query(connection.dialect().viewExistsQuery(), {QStringLiteral("vPris")}).isEmpty();
}

db::Rows ProductSearch::Run(db::Connection& connection, const ProductSearchRequest& request,
                            IPriceLookupJournal* journal)
{
    if (request.typed.trimmed().isEmpty())
        return {};
    const SearchStatement statement = Build(request, connection.dialect(), HasPriceView(connection));
    db::Rows rows = connection.query(statement.sql, statement.params);
    if (journal)
        journal->PriceLookup(QStringLiteral("<POS>"),
                             QStringLiteral("Utvalg: %1").arg(request.typed + QLatin1Char('%')));
    return rows;
}

QString ProductSearch::CountText(int rows, bool* capped)
{
    // The statement stops at MaxRows, so a result of exactly 500 counts as capped even if no more
    // products match. The text below spells out 500 and has to change together with MaxRows.
    const bool reached = rows >= MaxRows;
    if (capped)
        *capped = reached;
    if (reached)
        return QStringLiteral("Viser kun de 500 første varene. Søk mer spesifikt for å begrense utvalget.");
    return QStringLiteral("Søket viser %1 varer.").arg(rows);
}

db::Rows ProductSearch::Aliases(db::Connection& connection, const QString& Va_Id)
{
    return connection.query(
        QStringLiteral("SELECT * FROM varealias WHERE vr_va_id = ? ORDER BY vr_navn, vr_id"), {Va_Id});
}

QList<ProductStockRow> ProductStock::FromRows(const db::Rows& rows)
{
    QList<ProductStockRow> result;
    const bool aliases = rows.columnIndex(QStringLiteral("Vr_Id")) >= 0 && !rows.isEmpty() &&
                         !rows.isNull(0, QStringLiteral("Vr_Id"));
    for (int r = 0; r < rows.size(); ++r) {
        ProductStockRow row;
        row.Va_Id = rows.value(r, QStringLiteral("Va_Id")).toString().trimmed();
        row.Va_Navn = rows.value(r, QStringLiteral("Va_Navn")).toString();
        row.Va_Utgaatt = rows.value(r, QStringLiteral("Va_Utgaatt")).toInt() != 0;
        row.Va_Pris = Money::fromSqlValue(rows.value(r, QStringLiteral("Va_Pris")));
        if (aliases)
            row.Vr_Id = rows.value(r, QStringLiteral("Vr_Id")).toString();
        result.append(row);
    }
    return result;
}

IapiProductItemRequestDto ProductStock::Request(const QList<ProductStockRow>& rows,
                                                bool ReplenishmentOrdering)
{
    auto stock = std::make_shared<TapiProductItemStockRequestDto>();
    stock->GetInternetStock = true;
    stock->AggregateOrderCount = true;
    stock->SubtractLiveSales = true;
    stock->GetExternalIncomingInOrderCount = ReplenishmentOrdering;
    auto request = std::make_shared<TapiProductItemRequestDto>();
    request->Language = QStringLiteral("NO");
    request->ProductItemStockRequest = stock;
    QList<TNullable<QString>> ids;
    for (const ProductStockRow& row : rows)
        if (ids.size() < ProductSearch::MaxRows)
            ids.append(row.Va_Id);
    request->ProductItemIds = ids;
    return request;
}

void ProductStock::Apply(QList<ProductStockRow>& rows, const IapiProductItemResponseDto& reply)
{
    if (!reply || !reply->Success || !reply->ProductItems)
        return;
    for (const IapiProductItemDto& item : *reply->ProductItems) {
        if (!item)
            continue;
        const QString id = item->Id.GetValueOrDefault();
        for (ProductStockRow& row : rows) {
            if (row.Va_Id.compare(id, Qt::CaseInsensitive) != 0)
                continue;
            // A product named without a stock figure gets the default Quantity, so it has a value,
            // unlike a row the reply did not name.
            row.DispBeh = item->AvailableInternetStock.GetValueOrDefault(Quantity());
            break;
        }
    }
}

bool ProductStock::Shown(const ProductStockRow& row, bool DisplayWithStockOnly)
{
    // An unset DispBeh counts as no stock, so with the filter on, a row is hidden until Apply has
    // given it a positive amount.
    return !DisplayWithStockOnly || (row.DispBeh.HasValue() && row.DispBeh.Value().isPositive());
}

bool ProductStock::Choosable(const ProductStockRow& row, bool LumoraInternetOrderStockControl)
{
    return !LumoraInternetOrderStockControl || (row.DispBeh.HasValue() && row.DispBeh.Value().isPositive());
}

ShelfLabelContent ShelfLabelContent::Compose(const db::Rows& row, int rowIndex, const db::Rows& aliases,
                                             bool UseRetailPrice)
{
    ShelfLabelContent label;
    label.name = row.value(rowIndex, QStringLiteral("VA_NAVN")).toString();
    // The retail price needs both the setting and its column; without the column the label falls
    // back to VA_PRIS.
    const bool retail = UseRetailPrice && row.columnIndex(QStringLiteral("VA_VEILPRIS")) >= 0;
    label.price = Money::fromSqlValue(
        row.value(rowIndex, retail ? QStringLiteral("VA_VEILPRIS") : QStringLiteral("VA_PRIS")));
    // Blank EAN13 aliases are passed over and the first filled one ends the loop. The product
    // number is the fallback below.
    for (int a = 0; a < aliases.size() && label.barcode.isEmpty(); ++a)
        if (aliases.value(a, QStringLiteral("VR_NAVN")).toString().trimmed() == QStringLiteral("EAN13"))
            label.barcode = aliases.value(a, QStringLiteral("VR_ID")).toString().trimmed();
    if (label.barcode.isEmpty())
        label.barcode = row.value(rowIndex, QStringLiteral("VA_ID")).toString().trimmed();
    label.ean13 = label.barcode.size() == 13;
    return label;
}

QString ShelfLabelContent::NameLine() const
{
    const QChar esc(27);
    // The name field is exactly 60 characters: a longer name is cut and a 12-character one gets 48
    // blanks. ESC|bC turns bold on and ESC|N returns to normal, so the style does not run into the
    // next line.
    return QString(esc) + QStringLiteral("|bC") + name.left(60).leftJustified(60) + esc +
           QStringLiteral("|N\r\n");
}

QString ShelfLabelContent::PriceLine() const
{
    const QChar esc(27);
    return QString(esc) + QStringLiteral("|cA") + esc + QStringLiteral("|2C") + esc + QStringLiteral("|bC") +
           QStringLiteral("KR. %1").arg(price.toString(QLocale(), 2)) + esc + QStringLiteral("|N\r\n");
}
