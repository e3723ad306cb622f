/*
 * Fetches a product's stock by department and its outstanding purchase orders on a query thread,
 * and turns the rows into tabs and lines for display. DataLinkIn finds the database, TVareInfo
 * takes that link with the two statements and their parameters, and Result gathers what came back.
 * VareInfoDisplay works on the finished rows alone and needs no connection.
 */
#include "sales/VareInfo.h"

#include "frame/Quantity.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

QString VareInfoQuery::StockSql()
{
    // The alias is looked up apart, so a product with several aliases gives each department once.
    return QStringLiteral(
        "SELECT ik_avdelingsnummer, ku_adresse1, va_navn, bh_antall, "
        "CASE va_utgaatt WHEN 0 THEN 'Nei' ELSE 'Ja' END AS Utgaatt, "
        "CASE WHEN va_varetype = 0 THEN 'A' ELSE 'B' END AS va_varetype, "
        "CASE WHEN ik_butikktype = 0 THEN 'A' ELSE 'B' END AS ik_butikktype, "
        "ROUND(CAST(ik_faktorforlagernivaa * va_minlager AS numeric), 0) AS MinLager, "
        "'' AS Gruppe, va_erstatningsnummer, "
        "(SELECT SUM(ol_bestilt) FROM ordre JOIN ordrelinje ON ol_or_id = or_id "
        "WHERE or_status < 4 AND or_ku_id = bh_ik_ku_id AND ol_va_id = vare.va_id) AS IOrdre "
        "FROM vare, beholdning, kunde, internkunde "
        "WHERE (va_id = ? OR EXISTS (SELECT 1 FROM varealias WHERE vr_va_id = va_id AND vr_id = ?)) "
        "AND bh_va_id = va_id AND bh_ik_ku_id = ik_ku_id AND ik_ku_id = ku_id AND rtrim(ik_avdelingsnummer) "
        "<> '' "
        "ORDER BY ik_sortering, ik_avdelingsnummer");
}

// The two marks take the product number twice, just as in StockSql, so one parameter list fits
// both statements. With 10 ordered and 4 delivered, 6 are shown as outstanding.
QString VareInfoQuery::OrdersSql()
{
    return QStringLiteral(
        "SELECT bl_forventetinndato AS Forventet_inn, "
        "COALESCE(bl_bestilt, 0) - COALESCE(bl_levert, 0) AS Antall_bestilt "
        "FROM bestilling, bestillingslinje "
        "WHERE bl_be_id = be_id AND be_status < 3 AND bl_levert <= bl_bestilt AND bl_status <> 3 "
        "AND (bl_va_id = ? OR bl_va_id IN (SELECT vr_va_id FROM varealias WHERE vr_id = ?)) "
        "ORDER BY bl_forventetinndato");
}

// Va_Id has been moved into the member by the time the body runs, so the parameters must be made
// from CurrentVa_Id.
TVareInfo::TVareInfo(TThreadList& AThreadList, const db::DataLink& link, QString AvdNr, QString Va_Id)
    : TQueryThread(AThreadList)
    , CurrentVa_Id(std::move(Va_Id))
    , CurrentAvdNr(std::move(AvdNr))
{
    SetPOSConnectionString(link);
    Command = VareInfoQuery::StockSql();
    Command2 = VareInfoQuery::OrdersSql();
    // The product number is asked for directly and among the aliases.
    Params = {CurrentVa_Id, CurrentVa_Id};
}

VareInfoResult TVareInfo::Result() const
{
    VareInfoResult result;
    result.stock = ReturnDataset().Rows;
    result.orders = ReturnDataset2().Rows;
    // Only the first error is passed on; rows that did arrive are returned beside it.
    if (!ErrorList.isEmpty())
        result.error = ErrorList.first();
    return result;
}

// A missing file is an ordinary outcome: it is logged if a log function is given, and the caller
// gets no link.
std::optional<db::DataLink> TVareInfo::DataLinkIn(const QString& programFolder,
                                                  const std::function<void(const QString&)>& log)
{
    const QString path = db::DataLink::findFile(programFolder, QStringLiteral("VareInfo.UDL"));
    if (!QFileInfo::exists(path)) {
        if (log)
            log(QStringLiteral("Ikke fullført. Filen %1 mangler").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    // A relative database path would otherwise be resolved against the working directory, which
    // need not be the program folder.
    db::DataLink link = db::DataLink::read(path);
    // A relative SQLite file lies beside the data link.
    if (link.engine() == db::Engine::SQLite && QFileInfo(link.sqliteFile()).isRelative())
        link.setValue(QStringLiteral("Data Source"), QDir(programFolder).filePath(link.sqliteFile()));
    return link;
}

// Splits the rows in the order they come, without sorting: a full tab or a change of group starts
// a new one, so a group that returns later gets a second tab.
QList<StockTab> VareInfoDisplay::Tabs(const db::Rows& stock, int decimals)
{
    const QLocale locale;
    const bool showOrders = ShowsIOrdre(stock);
    const bool hasGroup = stock.columnIndex(QStringLiteral("Gruppe")) >= 0;
    QList<StockTab> tabs;
    QString group;
    QString lowest;
    QString highest;
    for (int r = 0; r < stock.size(); ++r) {
        const QString rowGroup =
            hasGroup ? stock.value(r, QStringLiteral("Gruppe")).toString().trimmed() : QString();
        // The empty check must stand first, since last() needs an existing tab.
        if (tabs.isEmpty() || tabs.last().rows.size() >= RowsPerTab || rowGroup != group) {
            tabs.append(StockTab());
            group = rowGroup;
            // Starting values for the new tab's range; departments are compared as text, not as
            // numbers.
            lowest = QStringLiteral("9999");
            highest.clear();
        }
        // Taken after the append, which may move the tabs in memory.
        StockTab& tab = tabs.last();
        StockTabRow row;
        row.Avd = stock.value(r, QStringLiteral("ik_avdelingsnummer")).toString().trimmed();
        row.Navn = stock.value(r, QStringLiteral("ku_adresse1")).toString().trimmed();
        row.Beholdning =
            Quantity::fromSqlValue(stock.value(r, QStringLiteral("bh_antall"))).toString(locale, decimals);
        if (showOrders) {
            const Quantity ordered = Quantity::fromSqlValue(stock.value(r, QStringLiteral("IOrdre")));
            // Zero leaves the cell blank instead of showing 0.
            if (ordered.thousandths() != 0)
                row.IOrdre = ordered.toString(locale, 2);
        }
        tab.rows.append(row);
        if (row.Avd < lowest)
            lowest = row.Avd;
        if (row.Avd > highest)
            highest = row.Avd;
        // Set again for each row because the range may widen: 101, 105 and 103 end as "Avd
        // 101-105".
        tab.caption = group.isEmpty() ? QStringLiteral("Avd %1-%2").arg(lowest, highest) : group;
    }
    return tabs;
}

QList<QPair<QString, QString>> VareInfoDisplay::Orders(const db::Rows& orders)
{
    const QLocale locale;
    QList<QPair<QString, QString>> lines;
    for (int r = 0; r < orders.size(); ++r) {
        // NULL gives an invalid date, so the order is still listed, with a blank where the date
        // would be.
        const QDateTime expected = orders.isNull(r, QStringLiteral("Forventet_inn"))
                                       ? QDateTime()
                                       : orders.dateTime(r, QStringLiteral("Forventet_inn"));
        lines.append(
            {expected.isValid() ? expected.toString(QStringLiteral("dd.MM.yy")) : QString(),
             Quantity::fromSqlValue(orders.value(r, QStringLiteral("Antall_bestilt"))).toString(locale, 2)});
    }
    return lines;
}

// Both numbers are trimmed, so padding from the database does not hide a match; -1 means the
// department is not among the rows.
int VareInfoDisplay::OwnDepartmentRow(const db::Rows& stock, const QString& AvdNr)
{
    for (int r = 0; r < stock.size(); ++r)
        if (stock.value(r, QStringLiteral("ik_avdelingsnummer")).toString().trimmed() == AvdNr.trimmed())
            return r;
    return -1;
}
