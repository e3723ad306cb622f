/*
 * Runs one read statement directly through the C interface of SQLite or PostgreSQL and reads cells
 * from the current row. A run binds the values and leaves the cursor before the first row; each
 * step moves it on, and the cell readers need a step that returned true. A held PostgreSQL result
 * tells the readers which engine to ask. When rows are taken as sent, a flag marks that the link
 * still carries results, and these are taken in before the link is used again. Failures clean up
 * first and then raise through the connection.
 */
#include "frame/db/EngineRowCursor.h"

#include "frame/db/Connection.h"
#include "frame/db/PostgresPipeline.h"
#include "frame/db/SqlDialect.h"

#include <charconv>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace db {

namespace {

// The type numbers PostgreSQL gives its built-in types; a result column reports its type by them.
constexpr Oid kCursorBool = 16, kCursorInt8 = 20, kCursorInt2 = 21, kCursorInt4 = 23, kCursorFloat4 = 700,
              kCursorFloat8 = 701;

// Reading stops at the first character that does not belong to a whole number, and the 0 set
// beforehand stays when nothing could be read. That is how a PostgreSQL null, whose text is empty,
// becomes 0.
qint64 wholeNumberOf(QByteArrayView text)
{
    qint64 value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Decides how a value is bound: these types go as whole numbers, with true as 1, and the rest,
// floating numbers included, as text.
bool isWholeNumber(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

// libpq takes no new command until PQgetResult has returned null, so the loop runs to that point.
// Errors among the dropped results are not reported.
void EngineRowCursor::dropResultsOnTheLink(pg_conn* handle)
{
    while (PGresult* result = PQgetResult(handle))
        PQclear(result);
}

EngineRowCursor::EngineRowCursor(Connection& connection, QString sql, Delivery delivery)
    : connection_(connection)
    , sql_(std::move(sql))
    , delivery_(delivery)
{}

// The connection must still be open here, since the statement belongs to its handle and unread
// rows are taken in over its link.
EngineRowCursor::~EngineRowCursor()
{
    if (sqliteStatement_)
        sqlite3_finalize(sqliteStatement_);
    finishSentRows();
    if (postgresResult_)
        PQclear(postgresResult_);
}

void EngineRowCursor::run(const QVariantList& params)
{
    // A run may be repeated before its last row was read; the rows left over must leave the link
    // before the next statement uses it.
    finishSentRows();
    connection_.startStatement();
    if (connection_.engine() == Engine::SQLite)
        runSqlite(params);
    else
        runPostgres(params);
}

void EngineRowCursor::runSqlite(const QVariantList& params)
{
    // Prepared on the first run only, and the column names are read along with it; later runs just
    // bind new values.
    if (!sqliteStatement_) {
        sqliteHandle_ = static_cast<sqlite3*>(connection_.nativeHandle());
        const QByteArray text = sql_.toUtf8();
        if (sqlite3_prepare_v3(sqliteHandle_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                               &sqliteStatement_, nullptr) != SQLITE_OK) {
            // Left null after a failure, so another run prepares again instead of stepping a
            // statement that does not exist.
            sqliteStatement_ = nullptr;
            failSqlite();
        }
        columns_.clear();
        for (int i = 0; i < sqlite3_column_count(sqliteStatement_); ++i)
            columns_.append(QString::fromUtf8(sqlite3_column_name(sqliteStatement_, i)));
    }
    // SQLite refuses to bind to a statement that is in the middle of its rows, so the reset comes
    // first. Clearing makes a parameter without a value in this run null instead of keeping the
    // last run's value.
    sqlite3_reset(sqliteStatement_);
    sqlite3_clear_bindings(sqliteStatement_);
    sqliteRowsLeft_ = true;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& param = params.at(i);
        int bound = SQLITE_OK;
        if (param.isNull()) {
            // SQLite counts parameters from 1, the list from 0.
            bound = sqlite3_bind_null(sqliteStatement_, i + 1);
        } else if (isWholeNumber(param)) {
            bound = sqlite3_bind_int64(sqliteStatement_, i + 1, param.toLongLong());
        } else {
            const QByteArray text = param.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the bytes
            // go away at the end of this block, before the first step.
            bound = sqlite3_bind_text(sqliteStatement_, i + 1, text.constData(), int(text.size()),
                                      SQLITE_TRANSIENT);
        }
        // More values than the statement has parameters end here too, as an out-of-range error.
        if (bound != SQLITE_OK)
            failSqlite();
    }
}

// The pointers refer to the texts, so both must be kept until the statement is sent. A null gets a
// pointer but no text: 7, null and "ab" give two texts and three pointers.
EngineRowCursor::PostgresValues EngineRowCursor::postgresValues(const QVariantList& params)
{
    PostgresValues values;
    // Reserved, so the pointers into the texts stay where they are.
    values.texts.reserve(size_t(params.size()));
    for (const QVariant& param : params) {
        if (param.isNull()) {
            values.pointers.push_back(nullptr);
            continue;
        }
        values.texts.push_back(isWholeNumber(param) ? QByteArray::number(param.toLongLong())
                                                    : param.toString().toUtf8());
        values.pointers.push_back(values.texts.back().constData());
    }
    return values;
}

// Empty means not made yet. The number of placeholders is not used, as the count sent comes from
// the values.
const QByteArray& EngineRowCursor::postgresStatement()
{
    if (postgresText_.isEmpty()) {
        int count = 0;
        postgresText_ = PostgresPipeline::numberedPlaceholders(sql_, count);
    }
    return postgresText_;
}

// Takes over the result and frees the one held before. Row -1 stands before the first row, so the
// first step lands on row 0. A null result also leaves no columns.
void EngineRowCursor::takePostgresResult(pg_conn* handle, pg_result* result)
{
    postgresHandle_ = handle;
    if (postgresResult_)
        PQclear(postgresResult_);
    postgresResult_ = result;
    postgresRow_ = -1;
    columns_.clear();
    for (int i = 0; result && i < PQnfields(result); ++i)
        columns_.append(QString::fromUtf8(PQfname(result, i)));
}

void EngineRowCursor::runPostgres(const QVariantList& params)
{
    const QByteArray& statement = postgresStatement();
    // Freed before the new run, so a failed one leaves no old rows to read and two large results
    // are not held together.
    if (postgresResult_) {
        PQclear(postgresResult_);
        postgresResult_ = nullptr;
    }
    const PostgresValues values = postgresValues(params);
    postgresHandle_ = static_cast<pg_conn*>(connection_.nativeHandle());
    PGconn* handle = postgresHandle_;
    PGresult* result = nullptr;
    if (delivery_ == Delivery::WholeResult) {
        // Without parameter types the server works them out from the statement. The final 0 asks
        // for results as text, the form the cell readers parse.
        result = PQexecParams(handle, statement.constData(), int(values.pointers.size()), nullptr,
                              values.pointers.data(), nullptr, nullptr, 0);
    } else {
        // What the SQL driver left unread on the link is taken in first, as a query that waits for its
        // whole result does itself.
        dropResultsOnTheLink(handle);
        // If sending fails, the result stays null; libpq counts a null result as a fatal error, so
        // the status check below raises it.
        if (PQsendQueryParams(handle, statement.constData(), int(values.pointers.size()), nullptr,
                              values.pointers.data(), nullptr, nullptr, 0)) {
            // Set before the first result is fetched, so that a failure there still empties the
            // link.
            sending_ = true;
            // Works only between sending and the first PQgetResult.
            PQsetSingleRowMode(handle);
            // The first row, or the end of an empty result, tells the columns; an error comes here too.
            result = PQgetResult(handle);
            // This status means that no more rows follow, as for an empty result, so the link is
            // freed at once and not first when the reader steps.
            if (PQresultStatus(result) == PGRES_TUPLES_OK)
                finishSentRows();
        }
    }
    const ExecStatusType status = PQresultStatus(result);
    // A statement that returns no row set has another status and is treated as failed, so only
    // reads can run here.
    if (status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE)
        failPostgres(result);
    takePostgresResult(handle, result);
}

// Owns the result it is given, which may be null. The link's own message serves when the result
// has none, for instance after a lost connection.
void EngineRowCursor::failPostgres(PGresult* result)
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const QString code = state ? QString::fromLatin1(state) : QString();
    const QString text =
        primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(postgresHandle_)).trimmed();
    // The code and message point into the result, so it is freed only after both were copied. The
    // link is emptied before raising, because nothing after the raise would run.
    PQclear(result);
    finishSentRows();
    connection_.failStatement(code, text, sql_);
}

bool EngineRowCursor::nextSentRow()
{
    // The run has already fetched the first row, so the first step only hands it out. With rows A
    // and B, the first step gives A, the second fetches B, and the third meets the empty closing
    // result and returns false. The row number stays 0, since each result holds one row.
    if (postgresRow_ < 0) {
        postgresRow_ = 0;
        return PQntuples(postgresResult_) > 0;
    }
    // Once the closing result has come, further steps keep returning false without touching the
    // link.
    if (!sending_)
        return false;
    PQclear(postgresResult_);
    postgresResult_ = PQgetResult(postgresHandle_);
    switch (PQresultStatus(postgresResult_)) {
    case PGRES_SINGLE_TUPLE:
        return true;
    case PGRES_TUPLES_OK:
        finishSentRows();
        return false;
    default: {
        // The member is emptied first because the failure path frees the result and raises;
        // otherwise the destructor would free it again.
        PGresult* failed = postgresResult_;
        postgresResult_ = nullptr;
        failPostgres(failed);
    }
    }
}

void EngineRowCursor::finishSentRows()
{
    // Makes the call harmless on SQLite, with whole results and when repeated.
    if (!sending_)
        return;
    sending_ = false;
    dropResultsOnTheLink(postgresHandle_);
}

bool EngineRowCursor::next()
{
    if (postgresResult_ && delivery_ == Delivery::AsSent)
        return nextSentRow();
    // Counts up from -1, so with two rows the steps reach 0 and 1 and return true, then 2 and
    // return false.
    if (postgresResult_)
        return ++postgresRow_ < PQntuples(postgresResult_);
    // Also covers a cursor that has not run yet, which has no statement.
    if (!sqliteStatement_ || !sqliteRowsLeft_)
        return false;
    switch (sqlite3_step(sqliteStatement_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        // Done with, so the statement holds no read snapshot until it runs again; stepped again it would
        // start over.
        sqlite3_reset(sqliteStatement_);
        sqliteRowsLeft_ = false;
        return false;
    default:
        failSqlite();
    }
}

// The code and message are read before the reset, which is itself a call on the handle and may
// change them. The extended code is taken because DatabaseFault needs it to tell a duplicate key
// from other constraint failures.
void EngineRowCursor::failSqlite()
{
    const QString code = QString::number(sqlite3_extended_errcode(sqliteHandle_));
    const QString text = QString::fromUtf8(sqlite3_errmsg(sqliteHandle_));
    if (sqliteStatement_)
        sqlite3_reset(sqliteStatement_);
    sqliteRowsLeft_ = false;
    connection_.failStatement(code, text, sql_);
}

int EngineRowCursor::columnIndex(const QString& name) const
{
    // When two columns share a name, the first one is found.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool EngineRowCursor::isNull(int column) const
{
    if (postgresResult_)
        return PQgetisnull(postgresResult_, postgresRow_, column);
    return sqlite3_column_type(sqliteStatement_, column) == SQLITE_NULL;
}

qint64 EngineRowCursor::integer(int column) const
{
    // SQLite converts the cell itself and gives 0 for null.
    if (!postgresResult_)
        return sqlite3_column_int64(sqliteStatement_, column);
    // PostgreSQL writes booleans as t and f. A null cell is an empty string with its closing zero
    // byte, so the first character can be read and gives 0.
    if (PQftype(postgresResult_, column) == kCursorBool)
        return PQgetvalue(postgresResult_, postgresRow_, column)[0] == 't' ? 1 : 0;
    return wholeNumberOf(utf8(column));
}

double EngineRowCursor::real(int column) const
{
    if (!postgresResult_)
        return sqlite3_column_double(sqliteStatement_, column);
    // Needed before parsing, because the empty text of a null would otherwise raise as an invalid
    // number.
    if (isNull(column))
        return 0;
    const QByteArrayView digits = utf8(column);
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The whole text must be used up: 12.5 passes, while 12x stops at the x and raises.
    if (error != std::errc() || end != digits.data() + digits.size())
        connection_.failStatement(QString(),
                                  QStringLiteral("Ugyldig tall i svaret fra databasen: %1")
                                      .arg(QString::fromUtf8(digits.data(), digits.size())),
                                  sql_);
    return number;
}

std::optional<qint64> EngineRowCursor::integerOrNull(int column) const
{
    if (!postgresResult_) {
        // The cell's value object is read once, so its type and value come from one look.
        sqlite3_value* cell = sqlite3_column_value(sqliteStatement_, column);
        return sqlite3_value_type(cell) == SQLITE_NULL ? std::nullopt
                                                       : std::optional<qint64>(sqlite3_value_int64(cell));
    }
    return isNull(column) ? std::nullopt : std::optional<qint64>(integer(column));
}

std::optional<double> EngineRowCursor::realOrNull(int column) const
{
    if (!postgresResult_) {
        sqlite3_value* cell = sqlite3_column_value(sqliteStatement_, column);
        return sqlite3_value_type(cell) == SQLITE_NULL ? std::nullopt
                                                       : std::optional<double>(sqlite3_value_double(cell));
    }
    return isNull(column) ? std::nullopt : std::optional<double>(real(column));
}

QByteArrayView EngineRowCursor::utf8(int column) const
{
    if (postgresResult_)
        return QByteArrayView(PQgetvalue(postgresResult_, postgresRow_, column),
                              PQgetlength(postgresResult_, postgresRow_, column));
    // The text must be asked for before its length, because asking may convert the cell, and the
    // length is then that of the converted text. A null gives a null pointer and length 0.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(sqliteStatement_, column));
    return QByteArrayView(text, sqlite3_column_bytes(sqliteStatement_, column));
}

QVariant EngineRowCursor::value(int column) const
{
    // A null of string type whatever the column's type, so callers meet the same null from both
    // engines.
    if (isNull(column))
        return QVariant(QMetaType::fromType<QString>());
    if (!postgresResult_) {
        // SQLite's type belongs to the cell, not the column, so one column may give different
        // kinds of value from row to row.
        switch (sqlite3_column_type(sqliteStatement_, column)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(sqliteStatement_, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(sqliteStatement_, column);
        case SQLITE_BLOB:
            // Copied, because SQLite's bytes last only until the next step or conversion.
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(sqliteStatement_, column)),
                              sqlite3_column_bytes(sqliteStatement_, column));
        default:
            return text(column);
        }
    }
    switch (PQftype(postgresResult_, column)) {
    case kCursorBool:
        return integer(column) != 0;
    case kCursorInt2:
    case kCursorInt4:
        return int(integer(column));
    case kCursorInt8: {
        // As the driver gives them: unsigned unless negative.
        const qint64 number = integer(column);
        return number < 0 ? QVariant(number) : QVariant(qulonglong(number));
    }
    case kCursorFloat4:
    case kCursorFloat8: {
        const QByteArrayView digits = utf8(column);
        double number = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        return number;
    }
    // Decimals of type numeric end here as text, so a value such as 0.10 keeps its digits exactly.
    default:
        return text(column);
    }
}

QDateTime EngineRowCursor::dateTime(int column) const
{
    // A null gives an invalid date and time, without any parsing.
    if (isNull(column))
        return {};
    return SqlDialect::parseDateTime(text(column));
}

} // namespace db
