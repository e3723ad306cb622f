#include "frame/db/CursorRunsAhead.h"

#include "frame/db/Connection.h"
#include "frame/db/EngineRowCursor.h"

#include <libpq-fe.h>
#include <utility>

namespace db {

namespace {

// A command's results as one whole result; null when the link gave none. The first command of a pipeline
// may come a row at a time, in the single-row mode the SQL driver's last query leaves set on the session:
// its rows are gathered.
PGresult* wholeResult(PGconn* handle)
{
    PGresult* whole = nullptr;
    bool gathered = false;
    while (PGresult* result = PQgetResult(handle)) {
        if (PQresultStatus(result) == PGRES_SINGLE_TUPLE && (gathered || !whole)) {
            if (!whole)
                whole = PQcopyResult(result, PG_COPYRES_ATTRS);
            gathered = true;
            const int row = PQntuples(whole);
            for (int c = 0; c < PQnfields(result); ++c) {
                const bool null = PQgetisnull(result, 0, c);
                PQsetvalue(whole, row, c, null ? nullptr : PQgetvalue(result, 0, c),
                           null ? -1 : PQgetlength(result, 0, c));
            }
            PQclear(result);
        } else if (!whole) {
            whole = result;
        } else if (gathered && PQresultStatus(result) == PGRES_TUPLES_OK) {
            // The end of the rows that came one at a time.
            PQclear(result);
        } else {
            // A failure amid the rows is what the command gave.
            PQclear(whole);
            whole = result;
            gathered = false;
        }
    }
    return whole;
}

} // namespace

CursorRunsAhead::CursorRunsAhead(Connection& connection)
    : connection_(connection)
{}

CursorRunsAhead::~CursorRunsAhead()
{
    takeIn();
    dropResults();
}

void CursorRunsAhead::send(QList<Run> runs)
{
    // Takes in runs of this or any other sender still on their way, and opens the link again if it broke.
    connection_.startStatement();
    dropResults();
    runs_ = std::move(runs);
    if (connection_.engine() != Engine::PostgreSQL || runs_.isEmpty())
        return;
    handle_ = static_cast<pg_conn*>(connection_.nativeHandle());
    // What the SQL driver left unread on the link is taken in first, as a query that waits for its whole
    // result does itself: the pipeline starts on an idle link only.
    EngineRowCursor::dropResultsOnTheLink(handle_);
    if (PQenterPipelineMode(handle_) != 1)
        return; // the link gives no results, which receive() raises
    onTheWay_ = true;
    connection_.runsAhead_ = this;
    // A send that fails leaves the link broken, which the taking in meets.
    for (const Run& run : runs_) {
        const QByteArray& statement = run.cursor->postgresStatement();
        const EngineRowCursor::PostgresValues values = EngineRowCursor::postgresValues(run.params);
        PQsendQueryParams(handle_, statement.constData(), int(values.pointers.size()), nullptr,
                          values.pointers.data(), nullptr, nullptr, 0);
    }
    // The sync goes out with the runs, so the server starts on them now.
    PQpipelineSync(handle_);
}

void CursorRunsAhead::takeIn()
{
    if (!onTheWay_)
        return;
    onTheWay_ = false;
    connection_.runsAhead_ = nullptr;
    for (qsizetype i = 0; i < runs_.size(); ++i)
        results_.push_back(wholeResult(handle_));
    if (PQstatus(handle_) != CONNECTION_OK)
        return; // the next statement opens the link again
    // The end of the group, then out of the pipeline; anything the server still sends is taken in first.
    PQclear(PQgetResult(handle_));
    for (int empty = 0;
         PQexitPipelineMode(handle_) != 1 && empty < 2 && PQstatus(handle_) == CONNECTION_OK;) {
        PGresult* result = PQgetResult(handle_);
        empty = result ? 0 : empty + 1;
        PQclear(result);
    }
}

void CursorRunsAhead::receive()
{
    if (connection_.engine() != Engine::PostgreSQL) {
        const QList<Run> runs = std::exchange(runs_, {});
        for (const Run& run : runs)
            run.cursor->run(run.params);
        return;
    }
    takeIn();
    qsizetype failed = -1;
    for (qsizetype i = 0; i < runs_.size() && failed < 0; ++i)
        if (i >= qsizetype(results_.size()) || PQresultStatus(results_[size_t(i)]) != PGRES_TUPLES_OK)
            failed = i;
    if (failed >= 0) {
        EngineRowCursor* cursor = runs_[failed].cursor;
        PGresult* result =
            failed < qsizetype(results_.size()) ? std::exchange(results_[size_t(failed)], nullptr) : nullptr;
        for (const Run& run : runs_)
            run.cursor->takePostgresResult(handle_, nullptr);
        runs_.clear();
        dropResults();
        cursor->failPostgres(result);
    }
    for (qsizetype i = 0; i < runs_.size(); ++i)
        runs_[i].cursor->takePostgresResult(handle_, std::exchange(results_[size_t(i)], nullptr));
    runs_.clear();
    results_.clear();
}

void CursorRunsAhead::dropResults()
{
    for (PGresult* result : results_)
        PQclear(result);
    results_.clear();
}

} // namespace db
