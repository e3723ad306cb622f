/*
 * Reads one query row by row straight through sqlite3 or libpq, without collecting the result
 * first. RowStream picks a Source for the connection's engine when it is built and hands its calls
 * on to it. The sources borrow the connection's native handle and own just their statement or
 * current result, so the connection has to outlive the stream. Cell reads look at the row that the
 * last next() fetched, so that call must have returned true. Errors detected from either library
 * end in failStream, which throws DatabaseError.
 */
#include "frame/db/RowStream.h"

#include "frame/db/Connection.h"
#include "frame/db/DatabaseFault.h"

#include <charconv>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace db {

class RowStream::Source
{
public:
    virtual ~Source() = default;
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::optional<qint64> integerOrNull(int column) const = 0;
    virtual std::optional<double> realOrNull(int column) const = 0;
    virtual std::string_view text(int column) const = 0;
    virtual QVariant value(int column) const = 0;
};

namespace {

// The fault kind is worked out from the engine's code, the link state and the SQL, and picks the
// text for the clerk; the database's own text travels beside it in the exception. The code may be
// empty when the engine gave none.
[[noreturn]] void failStream(Engine engine, const QString& code, bool linkBroken, const QString& databaseText,
                             const QString& sql)
{
    const DatabaseFault::Kind kind = DatabaseFault::of(engine, code, linkBroken, sql);
    throw DatabaseError(DatabaseFault::clerkText(kind, databaseText), databaseText);
}

class SqliteSource final : public RowStream::Source
{
public:
    SqliteSource(sqlite3* handle, const QString& sql)
        : handle_(handle)
        , sql_(sql)
    {
        // The UTF-8 copy is named because sqlite3 reads from its buffer during the call. A failed
        // prepare leaves statement_ null, so nothing is leaked when the constructor throws and the
        // destructor does not run.
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &statement_, nullptr) !=
            SQLITE_OK)
            fail();
    }
    // Finalizing also ends a read that was dropped halfway, which frees the connection from it.
    ~SqliteSource() override { sqlite3_finalize(statement_); }

    bool next() override
    {
        const int step = sqlite3_step(statement_);
        if (step == SQLITE_ROW)
            return true;
        // Everything but a row or the normal end raises, a busy database included, so a false
        // result means the rows really ran out.
        if (step != SQLITE_DONE)
            fail();
        return false;
    }
    bool isNull(int column) const override { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    qint64 integer(int column) const override { return sqlite3_column_int64(statement_, column); }
    double real(int column) const override { return sqlite3_column_double(statement_, column); }
    // The cell's value object is read at once, on this thread, so its type and value come from one look.
    std::optional<qint64> integerOrNull(int column) const override
    {
        sqlite3_value* cell = sqlite3_column_value(statement_, column);
        return sqlite3_value_type(cell) == SQLITE_NULL ? std::nullopt
                                                       : std::optional<qint64>(sqlite3_value_int64(cell));
    }
    std::optional<double> realOrNull(int column) const override
    {
        sqlite3_value* cell = sqlite3_column_value(statement_, column);
        return sqlite3_value_type(cell) == SQLITE_NULL ? std::nullopt
                                                       : std::optional<double>(sqlite3_value_double(cell));
    }
    std::string_view text(int column) const override
    {
        // The text call has to come before the byte count: it may convert the cell to UTF-8, and
        // the count then fits the converted bytes. A null pointer, as for a NULL cell, becomes an
        // empty view.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? std::string_view(bytes, size_t(sqlite3_column_bytes(statement_, column)))
                     : std::string_view();
    }

    QVariant value(int column) const override
    {
        // The type is asked for before the cell is read, because reading it as text may convert it
        // and make the type unreliable.
        switch (sqlite3_column_type(statement_, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(statement_, column)));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement_, column);
        // Text and blob cells both land here and are decoded as UTF-8.
        default: {
            const std::string_view cell = text(column);
            return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
        }
        }
    }

private:
    [[noreturn]] void fail() const
    {
        // The extended code keeps the detail above the basic one: 517 is 2 * 256 + 5, a special
        // case of busy (5). Code and message belong to the latest call on the handle, so they are
        // fetched before anything else uses it. The link flag is false since SQLite has no server
        // connection to lose.
        failStream(Engine::SQLite, QString::number(sqlite3_extended_errcode(handle_)), false,
                   QString::fromUtf8(sqlite3_errmsg(handle_)), sql_);
    }

    sqlite3* handle_;
    QString sql_;
    sqlite3_stmt* statement_ = nullptr;
};

// One row a result in libpq's single-row mode, every cell as text.
class PostgresSource final : public RowStream::Source
{
public:
    PostgresSource(PGconn* handle, const QString& sql)
        : handle_(handle)
        , sql_(sql)
    {
        // Single-row mode can be chosen just after sending and before the first result is fetched;
        // without it libpq would hold the whole result in memory. Sending does not wait for the
        // answer, so an error in the SQL shows up at the first next().
        if (!PQsendQuery(handle_, sql.toUtf8().constData()) || !PQsetSingleRowMode(handle_))
            failLink();
    }
    ~PostgresSource() override
    {
        // The rest of the rows are read and dropped, so the connection is free for the next statement.
        PQclear(row_);
        while (PGresult* rest = PQgetResult(handle_))
            PQclear(rest);
    }

    bool next() override
    {
        // Freeing the previous row here is what ends the life of the views text() gave out. On the
        // first call row_ is null, which PQclear accepts.
        PQclear(row_);
        row_ = PQgetResult(handle_);
        if (!row_)
            return false;
        switch (PQresultStatus(row_)) {
        // Each such result holds exactly one row, which is why the cell reads use row 0. After the
        // last row comes an empty PGRES_TUPLES_OK result that marks the end.
        case PGRES_SINGLE_TUPLE:
            return true;
        case PGRES_TUPLES_OK:
        case PGRES_COMMAND_OK:
            PQclear(row_);
            row_ = nullptr;
            // libpq counts the command as active until PQgetResult gives null, so the queue is
            // emptied before the end is reported and the connection can take a new statement at
            // once.
            while (PGresult* rest = PQgetResult(handle_))
                PQclear(rest);
            return false;
        default: {
            // Code and message are copied out first, since both point into the result that is
            // cleared below.
            const QString code = QString::fromLatin1(PQresultErrorField(row_, PG_DIAG_SQLSTATE));
            const QString message = QString::fromUtf8(PQresultErrorMessage(row_)).trimmed();
            PQclear(row_);
            row_ = nullptr;
            while (PGresult* rest = PQgetResult(handle_))
                PQclear(rest);
            failStream(Engine::PostgreSQL, code, PQstatus(handle_) == CONNECTION_BAD, message, sql_);
        }
        }
    }
    bool isNull(int column) const override { return PQgetisnull(row_, 0, column); }
    qint64 integer(int column) const override { return number<qint64>(column); }
    double real(int column) const override { return number<double>(column); }
    std::optional<qint64> integerOrNull(int column) const override
    {
        // NULL has to be sorted out first: libpq gives it as an empty string, which number() would
        // refuse.
        return isNull(column) ? std::nullopt : std::optional<qint64>(integer(column));
    }
    std::optional<double> realOrNull(int column) const override
    {
        return isNull(column) ? std::nullopt : std::optional<double>(real(column));
    }
    std::string_view text(int column) const override
    {
        return std::string_view(PQgetvalue(row_, 0, column), size_t(PQgetlength(row_, 0, column)));
    }

    QVariant value(int column) const override
    {
        if (isNull(column))
            return {};
        // Cells arrive as text and stay so, which keeps a numeric such as 12.50 digit for digit.
        const std::string_view cell = text(column);
        return QString::fromUtf8(cell.data(), qsizetype(cell.size()));
    }

private:
    // Parses without regard to locale and demands that the whole cell is used up. For "12.50" a
    // qint64 parse stops at the point with 12 read, so end is not the cell's end and it raises; as
    // a double it gives 12.5. Empty and out-of-range cells raise too.
    template <typename Number> Number number(int column) const
    {
        const std::string_view cell = text(column);
        Number value{};
        const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        if (error != std::errc() || end != cell.data() + cell.size())
            failStream(Engine::PostgreSQL, QString(), false,
                       QStringLiteral("Ugyldig tall i svaret fra databasen: %1")
                           .arg(QString::fromUtf8(cell.data(), qsizetype(cell.size()))),
                       sql_);
        return value;
    }
    // For failures before there is a result: no SQLSTATE exists then, so the code is empty and the
    // connection's status tells whether the link is gone.
    [[noreturn]] void failLink() const
    {
        failStream(Engine::PostgreSQL, QString(), PQstatus(handle_) == CONNECTION_BAD,
                   QString::fromUtf8(PQerrorMessage(handle_)).trimmed(), sql_);
    }

    PGconn* handle_;
    QString sql_;
    PGresult* row_ = nullptr;
};

} // namespace

RowStream::RowStream(Connection& connection, const QString& sql)
{
    // The native handle is cast according to engine(), so the two must agree; an engine other than
    // SQLite is taken as PostgreSQL.
    if (connection.engine() == Engine::SQLite)
        source_ = std::make_unique<SqliteSource>(static_cast<sqlite3*>(connection.nativeHandle()), sql);
    else
        source_ = std::make_unique<PostgresSource>(static_cast<PGconn*>(connection.nativeHandle()), sql);
}

// Defined here because unique_ptr needs the complete Source to delete it, and the header just
// declares it.
RowStream::~RowStream() = default;

bool RowStream::next()
{
    return source_->next();
}

bool RowStream::isNull(int column) const
{
    return source_->isNull(column);
}

qint64 RowStream::integer(int column) const
{
    return source_->integer(column);
}

double RowStream::real(int column) const
{
    return source_->real(column);
}

std::optional<qint64> RowStream::integerOrNull(int column) const
{
    return source_->integerOrNull(column);
}

std::optional<double> RowStream::realOrNull(int column) const
{
    return source_->realOrNull(column);
}

std::string_view RowStream::text(int column) const
{
    return source_->text(column);
}

QVariant RowStream::value(int column) const
{
    return source_->value(column);
}

} // namespace db
