#include "frame/db/NumberSeries.h"

#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/Exception.h"

namespace db {

namespace {

constexpr qint64 kDraftDistance = 1000000;
constexpr qint64 kCancelledDistance = 10000000;

} // namespace

qint64 NumberSeries::GetID(const QString& series)
{
    const Rows rows = connection_.query(
        QStringLiteral(
            "INSERT INTO LEDIGID (LI_ATTRIBUTT, LI_NESTELEDIGEID) VALUES (?, 2) "
            "ON CONFLICT (LI_ATTRIBUTT) DO UPDATE SET LI_NESTELEDIGEID = LEDIGID.LI_NESTELEDIGEID + 1 "
            "RETURNING LI_NESTELEDIGEID - 1 AS LI_NesteLedigeID"),
        {series});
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
    const qint64 orders = nextFree(QStringLiteral("OR_ID"));
    if (nextFree(QStringLiteral("OR_ID_DRAFT")) < orders + kDraftDistance)
        SetNumberSeries(QStringLiteral("OR_ID_DRAFT"), orders + kDraftDistance);
    if (nextFree(QStringLiteral("OR_ID_CANCELLED")) < orders + kCancelledDistance)
        SetNumberSeries(QStringLiteral("OR_ID_CANCELLED"), orders + kCancelledDistance);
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
