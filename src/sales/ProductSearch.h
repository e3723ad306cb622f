#pragma once

#include "backoffice/model/ProductItemMessages.h"
#include "frame/db/Connection.h"
#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Quantity.h"

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class IniAccess;

// "General"/"IncludedItemNumberTypes": which product number types the search shows.
struct NumberTypeFilter
{
    bool IncludeNummerTypeNull = true;
    QStringList Types{QString()};

    static NumberTypeFilter parse(const QString& IncludedItemNumberTypes);
};

// The ini keys of the product search.
struct ProductSearchSettings
{
    NumberTypeFilter numberTypes;
    QStringList VisibleFieldNames;
    QString AliasNameOnReceipt;
    bool VisUtvidetInfoIVaresok = false;
    QString LabelPrinterOPOSLogicalName;
    bool UseRetailPrice = false;
    QString ProductInfoURL;
    bool DisplayWithStockOnly = false;
    bool EnableBuyFromProductSearch = true;

    static ProductSearchSettings read(const IniAccess& ini);
};

// The pause in typing before a search: three ticks of the 400 ms timer after the last change.
class SearchDelay
{
public:
    static constexpr int TickMs = 400;
    void Restart()
    {
        counter_ = 0;
        running_ = true;
    }
    // One tick of the timer; true when the search runs now (the timer then stops).
    bool Tick();
    bool Pending() const { return running_; }

private:
    int counter_ = 0;
    bool running_ = false;
};

// What one search asks for.
struct ProductSearchRequest
{
    QString typed;              // the search text as typed
    bool onlyAssortment = true; // "Kun sortiment (ikke utgått)"
    bool mustBeginWith = false; // "Må begynne med"
    bool extendedSearch = true; // word-wise name search
    qint64 Ku_Id = 1;
    QString AliasNameOnReceipt;
    NumberTypeFilter numberTypes;
    QString SortFieldName = QStringLiteral("VA_ID");
};

struct SearchStatement
{
    QString sql;
    QVariantList params;
};

class IPriceLookupJournal
{
public:
    virtual ~IPriceLookupJournal() = default;
    virtual void PriceLookup(const QString& An_Id, const QString& Description) = 0;
};

// The product search over the shop database: every typed value a parameter.
class ProductSearch
{
public:
    static constexpr int MaxRows = 500;

    // A column name, optionally with ASC or DESC; anything else sorts by VA_ID.
    static QString SafeSortField(const QString& SortFieldName);
    static SearchStatement Build(const ProductSearchRequest& request, const db::SqlDialect& dialect,
                                 bool hasPriceView);
    // Empty rows, without a query, for an empty text. Records the price lookup in the journal.
    static db::Rows Run(db::Connection& connection, const ProductSearchRequest& request,
                        IPriceLookupJournal* journal);
    static bool HasPriceView(db::Connection& connection);

    // The count label: red when the cap was reached.
    static QString CountText(int rows, bool* capped = nullptr);

    // The product's other numbers, for the extended panel and the shelf label.
    static db::Rows Aliases(db::Connection& connection, const QString& Va_Id);
};

// One row of the back-office variant: the shop's product with the back office's available stock.
struct ProductStockRow
{
    QString Va_Id;
    QString Va_Navn;
    Money Va_Pris;
    TNullable<Quantity> DispBeh;
    bool Va_Utgaatt = false;
    QString Vr_Id;
};

// The back office's stock column of the search.
class ProductStock
{
public:
    static QList<ProductStockRow> FromRows(const db::Rows& rows);
    static IapiProductItemRequestDto Request(const QList<ProductStockRow>& rows, bool ReplenishmentOrdering);
    // Sets DispBeh of every row the reply names; a reply without Success changes nothing.
    static void Apply(QList<ProductStockRow>& rows, const IapiProductItemResponseDto& reply);
    // The stock-only filter: rows with stock above 0.
    static bool Shown(const ProductStockRow& row, bool DisplayWithStockOnly);
    // With the stock control of internet orders a product without stock cannot be bought.
    static bool Choosable(const ProductStockRow& row, bool LumoraInternetOrderStockControl);
};

// What a shelf label shows.
struct ShelfLabelContent
{
    QString name;
    Money price;
    QString barcode;
    bool ean13 = false; // otherwise Code 39

    // row: the product's search row; aliases: its VAREALIAS rows.
    static ShelfLabelContent Compose(const db::Rows& row, int rowIndex, const db::Rows& aliases,
                                     bool UseRetailPrice);
    // The label's text lines with the printer's escape sequences, the barcode apart.
    QString NameLine() const;
    QString PriceLine() const;
};
