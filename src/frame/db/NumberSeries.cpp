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
    return GetIDs(series, 1);
}

namespace {

// The stored value is the next free number, so the last one handed out is one below the column's end.
// newRow: the row of a series not there yet, from its name and first free number.
GroupedStatement drawStatement(const Connection& connection, const QString& series, int count,
                               const QString& newRow = QStringLiteral("VALUES (?, CAST(? AS INTEGER))"))
{
    return {QStringLiteral("INSERT INTO LEDIGID (LI_ATTRIBUTT, LI_NESTELEDIGEID) %1 ").arg(newRow) +
                QStringLiteral(
                    "ON CONFLICT (LI_ATTRIBUTT) DO UPDATE SET LI_NESTELEDIGEID = LEDIGID.LI_NESTELEDIGEID + "
                    "CAST(? AS INTEGER) WHERE LEDIGID.LI_NESTELEDIGEID <= CAST(? AS INTEGER) "
                    "RETURNING LI_NESTELEDIGEID - CAST(? AS INTEGER) AS LI_NesteLedigeID"),
            {series, count + 1, count, connection.dialect().intMaximum() - count, count}};
}

qint64 drawnNumber(const Rows& rows, const QString& series)
{
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Nummerserien %1 er brukt opp. Kontakt kundeservice.").arg(series));
    return rows.first(QStringLiteral("LI_NesteLedigeID")).toLongLong();
}

} // namespace

qint64 NumberSeries::GetIDs(const QString& series, int count)
{
    return drawnNumber(connection_.runTogether({drawStatement(connection_, series, count)}).first().rows,
                       series);
}

qint64 NumberSeries::DrawAhead(const QString& series, int count)
{
    if (connection_.inTransaction())
        return GetIDs(series, count);
    // One statement on its own: the row is held inside the server only, never across a round trip.
    if (connection_.engine() == Engine::PostgreSQL)
        return drawnAhead(connection_.runTogether({drawAheadStatement(series, count)}).first().rows, series);
    connection_.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // The connection's commits wait for the disk again whatever happens to the draw.
    struct WaitForTheDiskAgain
    {
        Connection& connection;
        ~WaitForTheDiskAgain()
        {
            try {
                connection.exec(QStringLiteral("PRAGMA synchronous = FULL"));
            } catch (const DatabaseError&) {
                // The connection is gone; a new one starts waiting for the disk.
            }
        }
    } const waitAgain{connection_};
    return GetIDs(series, count);
}

GroupedStatement NumberSeries::drawAheadStatement(const QString& series, int count) const
{
    // The setting lasts as long as the statement's own transaction, whose commit it spares the wait.
    return drawStatement(connection_, series, count,
                         QStringLiteral("SELECT ?, CAST(? AS INTEGER) FROM (SELECT set_config("
                                        "'synchronous_commit', 'off', true)) AS without_waiting"));
}

qint64 NumberSeries::drawnAhead(const Rows& rows, const QString& series)
{
    return drawnNumber(rows, series);
}

void NumberSeries::GiveBack(const QString& series, qint64 first, int count)
{
    connection_.exec(QStringLiteral("UPDATE LEDIGID SET LI_NESTELEDIGEID = CAST(? AS INTEGER) WHERE "
                                    "LI_ATTRIBUTT = ? AND LI_NESTELEDIGEID = CAST(? AS INTEGER)"),
                     {first, series, first + count});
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
