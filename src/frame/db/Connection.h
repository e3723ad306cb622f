#pragma once

#include "frame/db/DataLink.h"
#include "frame/db/Engine.h"
#include "frame/db/PostgresPipeline.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"

#include <memory>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlError;

namespace db {

class CursorRunsAhead;
class ErrorReporter;

// A statement the database refused, or a connection that could not be made. message() is what the user
// reads: the system's words for a fault it knows, else the database's own description, which
// databaseText() and what() always give for the log.
class DatabaseError : public Exception
{
public:
    explicit DatabaseError(const QString& message)
        : DatabaseError(message, message)
    {}
    DatabaseError(const QString& message, const QString& databaseText)
        : Exception(message)
        , databaseText_(databaseText)
        , databaseUtf8_(databaseText.toUtf8())
    {}

    const QString& databaseText() const noexcept { return databaseText_; }
    const char* what() const noexcept override { return databaseUtf8_.constData(); }

private:
    QString databaseText_;
    QByteArray databaseUtf8_;
};

// The rows of one query, read in full. Columns are found by name without regard to case.
class Rows
{
public:
    Rows() = default;
    Rows(QStringList columns, QVector<QVariantList> rows);

    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // -1 when absent

    // Raises for an unknown column or a row out of range.
    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const;
    // The first row's value; a null QVariant when there is no row.
    QVariant first(const QString& column) const;
    bool isNull(int row, const QString& column) const { return value(row, column).isNull(); }
    QDateTime dateTime(int row, const QString& column) const;

private:
    QStringList columns_;
    QVector<QVariantList> rows_;
};

using GroupedStatement = PostgresPipeline::Statement;

// What one statement of a group gave: its rows and the number of rows it changed. On PostgreSQL whole
// numbers, truth values and floating numbers come as such and every other value as its text.
struct StatementOutcome
{
    Rows rows;
    int changed = 0;
};

// One connection to the shop database. Belongs to the thread that made it (each thread opens its own).
// Values always travel as bound parameters ("?"). Statements keep the error collection of the last
// statement: the database's error and its notices, which CheckAndReportADOError reports.
// On PostgreSQL a statement that finds the link to the server broken opens it again on this same object and,
// outside a transaction, runs once more; inside one the transaction fails and the next statement reconnects.
class Connection
{
public:
    enum class Missing
    {
        Refuse, // an SQLite file that does not exist is an error
        Create
    };

    // Opens the connection; raises DatabaseError when it cannot.
    explicit Connection(const DataLink& link, ErrorReporter* reporter = nullptr,
                        Missing missing = Missing::Refuse);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Engine engine() const { return engine_; }
    const SqlDialect& dialect() const;
    const DataLink& dataLink() const { return link_; }
    ErrorReporter* reporter() const { return reporter_; }
    void setReporter(ErrorReporter* reporter) { reporter_ = reporter; }

    bool isOpen() const;
    void close();
    // Opens again after close(); raises DatabaseError when it cannot.
    void open();
    // The same connection object on another database, so everything holding it follows; raises
    // DatabaseError when that database cannot be opened, and then stays closed on it.
    void reopen(const DataLink& link);

    Rows query(const QString& sql, const QVariantList& params = {});
    // As query(), with the statement kept prepared until the connection closes: for the few statements
    // that run on every scan, where preparing costs as much as running.
    Rows queryPrepared(const QString& sql, const QVariantList& params);
    // Runs the statements in order and gives what each gave. Inside a transaction the first that fails ends
    // the group and is raised; outside one each stands on its own, as a statement run alone would, and the
    // first failure is raised once all have run. On PostgreSQL the group travels in one round trip, each
    // statement prepared once on the session; on SQLite each is kept prepared.
    QList<StatementOutcome> runTogether(const QList<GroupedStatement>& statements);
    // Returns the number of rows changed.
    int exec(const QString& sql, const QVariantList& params = {});
    // Runs a text of one or more statements as it stands: no parameters, nothing parsed.
    void execBatch(const QString& sql);

    // A writing transaction (SQLite: BEGIN IMMEDIATE). Not nested; see Transaction for joining one.
    void beginTransaction();
    // Begins a writing transaction with the statements as its first, run as runTogether runs them; on
    // PostgreSQL the beginning travels with them. A failed statement leaves the transaction to the
    // caller's rollback. The statements ahead run before the beginning as a short transaction of their own,
    // on PostgreSQL in the same round trip; what they gave is in aheadOutcomes once they are committed, also
    // when the transaction's statements then fail, so a caller can undo what they committed.
    QList<StatementOutcome> beginTransactionWith(const QList<GroupedStatement>& statements,
                                                 const QList<GroupedStatement>& ahead = {},
                                                 QList<StatementOutcome>* aheadOutcomes = nullptr);
    // Raises when the database has already given up the transaction (it is then rolled back).
    void commit();
    // Runs the statements as the transaction's last and commits it; on PostgreSQL the commit travels with
    // them. When a statement or the commit fails, the transaction is rolled back and the failure raised.
    QList<StatementOutcome> commitWith(const QList<GroupedStatement>& statements);
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // The error collection: entries of the last statement, errors and notices alike, as the user reads them.
    const QStringList& messages() const { return collection_.messages; }
    // The same entries in the database's own words, for the log.
    const QStringList& databaseTexts() const { return collection_.databaseTexts; }
    // Adds an entry to the collection (the engine's notices arrive this way).
    void addMessage(const QString& message) { addMessage(message, message); }
    void addMessage(const QString& message, const QString& databaseText);

    // The driver's handle: sqlite3* on SQLite, PGconn* on PostgreSQL.
    void* nativeHandle() const;
    QSqlDatabase database() const;

private:
    struct ErrorCollection
    {
        QStringList messages;
        QStringList databaseTexts;
    };

    void openDatabase();
    void configureSqlite();
    void configurePostgres();
    void startStatement();
    // Runs sent ahead are taken in before the link carries anything else.
    void takeInRunsAhead();
    // Rolls back and raises when the server has given the open transaction up after a failed statement.
    void checkTransactionNotGivenUp();
    template <typename Statement> auto reconnecting(Statement&& statement);
    bool postgresLinkBroken() const;
    void reconnect();
    Rows runQuery(const QString& sql, const QVariantList& params);
    Rows runPrepared(const QString& sql, const QVariantList& params);
    QSqlQuery& keptStatement(const QString& sql);
    QList<StatementOutcome> runGroup(const QList<GroupedStatement>& statements);
    // As runGroup on PostgreSQL; given holds what each statement gave up to the failure raised.
    void runPostgresGroup(const QList<GroupedStatement>& statements, QList<StatementOutcome>& given,
                          int* failedAt = nullptr);
    QList<StatementOutcome> runSqliteGroup(const QList<GroupedStatement>& statements);
    void forgetSessionStatements();
    int runExec(const QString& sql, const QVariantList& params);
    void runBatch(const QString& sql);
    Rows readRows(QSqlQuery& statement, const QString& sql);
    [[noreturn]] void fail(const QString& description) { fail(description, description); }
    [[noreturn]] void fail(const QString& message, const QString& databaseText);
    [[noreturn]] void failStatement(const QSqlError& error, const QString& sql);
    [[noreturn]] void failStatement(const QString& nativeCode, const QString& databaseText,
                                    const QString& sql);

    DataLink link_;
    Engine engine_;
    ErrorReporter* reporter_;
    Missing missing_;
    QString name_;
    bool inTransaction_ = false;
    // The link broke under a statement; the next one opens it again.
    bool linkLost_ = false;
    ErrorCollection collection_;
    QHash<QString, QSqlQuery> prepared_;
    // The statements a group prepared on the PostgreSQL session, by text.
    QHash<QString, QByteArray> sessionStatements_;
    // The runs on their way to be read, if any.
    CursorRunsAhead* runsAhead_ = nullptr;

    // Runs its reads on the engine's own handle, with this connection's start and faults.
    friend class EngineRowCursor;
    friend class CursorRunsAhead;
};

// Joins the transaction the caller has open, or starts one of its own; rolls its own back unless
// committed.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool own_;
    bool done_ = false;
};

} // namespace db
