#pragma once

#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "services/QueryThread.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>

// The two answers of the product-information database.
struct VareInfoResult
{
    db::Rows stock;  // one row per department
    db::Rows orders; // purchase orders not yet delivered to the main warehouse
    QString error;   // the database's message when a query failed
};

// The stock of one product in every department and its open purchase orders, from the chain's
// product-information database.
class VareInfoQuery
{
public:
    static QString StockSql();
    static QString OrdersSql();
};

// TVareInfo: asks the product-information database on a connection of its own in a worker of the main
// window's thread list; its owner reads Result() in the end-of-thread handler.
class TVareInfo final : public TQueryThread
{
public:
    TVareInfo(TThreadList& AThreadList, const db::DataLink& link, QString AvdNr, QString Va_Id);

    // The two answers, or the database's refusal; read once the worker has ended.
    VareInfoResult Result() const;

    // VareInfo.UDL beside the program, found without regard to case; none when missing (the log gets
    // "Ikke fullført. Filen %s mangler").
    static std::optional<db::DataLink> DataLinkIn(const QString& programFolder,
                                                  const std::function<void(const QString&)>& log);

    const QString CurrentVa_Id;
    const QString CurrentAvdNr;
};

// One row of a stock tab of "Forespørsel på vare".
struct StockTabRow
{
    QString Avd;
    QString Navn;
    QString Beholdning;
    QString IOrdre;
};

struct StockTab
{
    QString caption;
    QList<StockTabRow> rows;
};

// How the window lays out the answers.
class VareInfoDisplay
{
public:
    static constexpr int RowsPerTab = 19;
    // A new tab at 19 rows or when the group changes.
    static QList<StockTab> Tabs(const db::Rows& stock, int decimals);
    static bool ShowsIOrdre(const db::Rows& stock)
    {
        return stock.columnIndex(QStringLiteral("IOrdre")) >= 0;
    }
    // "dd.mm.yy", empty for no date; the quantity as "0.00".
    static QList<QPair<QString, QString>> Orders(const db::Rows& orders);
    // The row of the asking department, -1 when it has none.
    static int OwnDepartmentRow(const db::Rows& stock, const QString& AvdNr);
};
