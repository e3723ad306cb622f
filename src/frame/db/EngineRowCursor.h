#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_result;
struct pg_conn;

namespace db {

class Connection;

// One read statement whose rows are taken a row at a time straight from the engine, each value read where
// it stands, for the few reads of hundreds of thousands of rows where making a QVariant of every value
// costs more than the database's own work. Run it again with new values as often as needed; on SQLite it
// stays prepared. Values bound are whole numbers, texts or null. Several may be open on one connection,
// unless one of them takes its rows as the server sends them.
class EngineRowCursor
{
public:
    enum class Delivery
    {
        // The run's rows are all at hand once it has run, so other statements may run between its rows.
        WholeResult,
        // On PostgreSQL the rows are taken as the server sends them, so the server's work, the transfer and
        // the reader's work overlap and the result is never held whole. Until its last row is read nothing
        // else may run on the connection. SQLite steps its rows either way.
        AsSent,
    };

    EngineRowCursor(Connection& connection, QString sql, Delivery delivery = Delivery::WholeResult);
    ~EngineRowCursor();
    EngineRowCursor(const EngineRowCursor&) = delete;
    EngineRowCursor& operator=(const EngineRowCursor&) = delete;

    // Runs the statement; raises DatabaseError as a query would. The rows follow through next().
    void run(const QVariantList& params);
    // The next row; false after the last.
    bool next();

    // Found without regard to case; -1 when absent. Known once the statement has run.
    int columnIndex(const QString& name) const;

    bool isNull(int column) const;
    // A whole number column's value; 0 for null.
    qint64 integer(int column) const;
    // A number column's value as a double, as the engine computes with it; 0 for null. On PostgreSQL a
    // cell that is no number raises DatabaseError.
    double real(int column) const;
    // Empty for null; one look at the cell instead of two.
    std::optional<qint64> integerOrNull(int column) const;
    std::optional<double> realOrNull(int column) const;
    // The value's text as UTF-8 (a number as the engine writes it); valid until the next row.
    QByteArrayView utf8(int column) const;
    QString text(int column) const { return QString::fromUtf8(utf8(column)); }
    // The value as a query's rows give it: whole and floating numbers as such, PostgreSQL's numeric and
    // everything else as text.
    QVariant value(int column) const;
    QDateTime dateTime(int column) const;

private:
    // The values as the server reads them: each one's text, null for null.
    struct PostgresValues
    {
        std::vector<QByteArray> texts;
        std::vector<const char*> pointers;
    };
    static PostgresValues postgresValues(const QVariantList& params);
    // Takes in and drops every result still coming on the link, so it is idle.
    static void dropResultsOnTheLink(pg_conn* handle);
    // The statement with numbered placeholders, made once.
    const QByteArray& postgresStatement();
    // A whole result of a run on the link given; null leaves the cursor without rows.
    void takePostgresResult(pg_conn* handle, pg_result* result);

    void runSqlite(const QVariantList& params);
    void runPostgres(const QVariantList& params);
    [[noreturn]] void failSqlite();
    bool nextSentRow();
    // Takes in what is left of a run whose rows came as sent, so the connection is free again.
    void finishSentRows();
    [[noreturn]] void failPostgres(pg_result* result);

    Connection& connection_;
    QString sql_;
    Delivery delivery_;
    QStringList columns_;
    // SQLite: the statement kept prepared on the handle it was made for.
    sqlite3* sqliteHandle_ = nullptr;
    sqlite3_stmt* sqliteStatement_ = nullptr;
    bool sqliteRowsLeft_ = false;
    // PostgreSQL: the statement with numbered placeholders, and the rows of its last run (as sent: the
    // current row alone, the first one not yet given while the row number is -1).
    QByteArray postgresText_;
    // The link of the last run, looked up once a run instead of once a row.
    pg_conn* postgresHandle_ = nullptr;
    pg_result* postgresResult_ = nullptr;
    int postgresRow_ = -1;
    bool sending_ = false;

    // Sends runs of cursors ahead of their reading and hands each its result.
    friend class CursorRunsAhead;
};

} // namespace db
