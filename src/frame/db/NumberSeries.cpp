#include "frame/db/NumberSeries.h"

#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"

namespace db {

namespace {

constexpr qint64 kDraftDistance = 1000000;
constexpr qint64 kCancelledDistance = 10000000;

// The number that far above the given one, or the end when it lies beyond.
qint64 aheadOrEnd(qint64 number, qint64 distance, qint64 end)
{
    return number > end - distance ? end : number + distance;
}

} // namespace

qint64 NumberSeries::GetID(const QString& series)
{
    // The stored value is the next free number, so the last one handed out is one below the column's end.
    const Rows rows = connection_.query(
        QStringLiteral(
            "INSERT INTO LEDIGID (LI_ATTRIBUTT, LI_NESTELEDIGEID) VALUES (?, 2) "
            "ON CONFLICT (LI_ATTRIBUTT) DO UPDATE SET LI_NESTELEDIGEID = LEDIGID.LI_NESTELEDIGEID + 1 "
            "WHERE LEDIGID.LI_NESTELEDIGEID < ? "
            "RETURNING LI_NESTELEDIGEID - 1 AS LI_NesteLedigeID"),
        {series, connection_.dialect().intMaximum()});
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Nummerserien %1 er brukt opp. Kontakt kundeservice.").arg(series));
    return rows.first(QStringLiteral("LI_NesteLedigeID")).toLongLong();
}

qint64 NumberSeries::nextFree(const QString& series)
{
    const Rows rows = connection_.query(
        QStringLiteral("SELECT LI_NESTELEDIGEID FROM LEDIGID WHERE LI_ATTRIBUTT = ?"), {series});
    return rows.isEmpty() ? 0 : rows.first(QStringLiteral("LI_NESTELEDIGEID")).toLongLong();
}

void NumberSeries::SetNumberSeries(const QString& series, qint64 number)
{
    try {
        connection_.exec(QStringLiteral("INSERT INTO LEDIGID (LI_ATTRIBUTT, LI_NESTELEDIGEID) VALUES (?, ?) "
                                        "ON CONFLICT (LI_ATTRIBUTT) DO UPDATE SET LI_NESTELEDIGEID = "
                                        "excluded.LI_NESTELEDIGEID"),
                         {series, number});
    } catch (const DatabaseError&) {
        // Reported below with the rest of the collection.
    }
    CheckAndReportADOError(connection_);
}

void NumberSeries::EnsureOrderNumberSeries()
{
    const qint64 end = connection_.dialect().intMaximum();
    const qint64 orders = nextFree(QStringLiteral("OR_ID"));
    const qint64 drafts = aheadOrEnd(orders, kDraftDistance, end);
    if (nextFree(QStringLiteral("OR_ID_DRAFT")) < drafts)
        SetNumberSeries(QStringLiteral("OR_ID_DRAFT"), drafts);
    const qint64 cancelled = aheadOrEnd(orders, kCancelledDistance, end);
    if (nextFree(QStringLiteral("OR_ID_CANCELLED")) < cancelled)
        SetNumberSeries(QStringLiteral("OR_ID_CANCELLED"), cancelled);
}

void NumberSeries::CheckSynchronised(bool ignoreNumberSeriesCheck)
{
    if (ignoreNumberSeriesCheck)
        return;
    const Rows rows =
        connection_.query(QStringLiteral("SELECT IN_NUMMERSERIER_SYNKRONISERT FROM INNSTILLINGER"));
    if (rows.isEmpty() || rows.first(QStringLiteral("IN_NUMMERSERIER_SYNKRONISERT")).toInt() == 0)
        throw Exception(
            QStringLiteral("Nummerseriene er ikke synkronisert med Lumora. Programmet kan ikke starte!"));
}

} // namespace db
