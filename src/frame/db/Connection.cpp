/*
 * Carries SQL to SQLite or PostgreSQL and gives back complete results. Callers' statements pass
 * through reconnecting, which clears the messages, checks the link and runs the matching run
 * method; that method uses Qt's driver or the engine's own library and reports failures through
 * failStatement and fail, which note the message and raise DatabaseError. inTransaction_ and
 * linkLost_ decide what a broken PostgreSQL link means: outside a transaction the statement is run
 * again on a new session, inside one the error is raised. Transaction ties begin, commit and
 * rollback to a scope.
 */
#include "frame/db/Connection.h"

#include "frame/db/CursorRunsAhead.h"
#include "frame/db/DatabaseFault.h"
#include "frame/db/SqlDialect.h"
#include "frame/db/SqliteExtensions.h"
#include "frame/Money.h"
#include "frame/PrivateFile.h"

#include <atomic>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <sqlite3.h>

namespace db {

namespace {

constexpr int kSqliteBusyTimeoutMs = 10000;
constexpr int kConnectTimeoutSeconds = 10;

// A time-out in seconds the data link gives ("Connect Timeout", "Command Timeout"); 0 when it gives none.
int dataLinkSeconds(const DataLink& link, const QString& key)
{
    bool ok = false;
    const int seconds = link.value(key).trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : 0;
}

// A statement inside a transaction keeps the pages it changes in a statement journal. By default SQLite
// holds that journal in one 64 KiB block, taken from the heap and given back on every such statement (each
// number drawn, each journal event), and the heap hands it to the system and asks for it again each time.
// In small pieces that stay in memory the journal costs a copy only. Set once, before SQLite starts.
void keepStatementJournalsInMemory()
{
    // The static runs the call once per process, whichever thread opens first. SQLite refuses the
    // setting once it has been initialised; a refusal is ignored and the default stays.
    [[maybe_unused]] static const bool configured = [] {
        return sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, -1) == SQLITE_OK;
    }();
}

// Qt keeps its connections in one registry by name, and adding a name again replaces the earlier
// connection. The atomic counter keeps the names distinct when several threads connect.
QString uniqueConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("lumora_db_%1").arg(++counter);
}

// The first line of a driver's message without its severity word: what the user can read.
QString describe(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    return text.remove(severity);
}

QVariant toDatabase(const QVariant& value)
{
    // Both engines get the same form for these kinds of value: dates as the dialect's text (a
    // plain date as the start of its day), booleans as 1 or 0, amounts as plain text rather than a
    // floating-point number. A null date becomes a null string, but a null boolean becomes 0.
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(SqlDialect::dateTimeText(value.toDateTime()));
    case QMetaType::QDate:
        return value.isNull() ? QVariant(QMetaType::fromType<QString>())
                              : QVariant(SqlDialect::dateTimeText(value.toDate().startOfDay()));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toPlainString();
    return value;
}

void receivePostgresNotice(void* target, const PGresult* result)
{
    const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    const QString message =
        primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    static_cast<Connection*>(target)->addMessage(message);
}

QString transactionLostText()
{
    return QStringLiteral("Forbindelsen til databaseserveren ble brutt, og det som var i gang ble avbrutt. "
                          "Prøv igjen om litt.");
}

// libpq's own account of a broken link, for the log.
QString lostLinkText(const PGconn* handle)
{
    const QString text = handle ? QString::fromUtf8(PQerrorMessage(handle)).trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("no connection to the server")
                          : text.section(QLatin1Char('\n'), 0, 0);
}

// Only names a time zone database knows are passed to the server.
QString localTimeZoneName()
{
    // The name is written into a SET statement between quotes, so it may hold only the characters
    // below: Europe/Oslo passes, while a name with a quote or a space gives an empty string and
    // the session keeps the zone it has.
    const QString name = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_+\\-/]+$"));
    return safe.match(name).hasMatch() ? name : QString();
}

} // namespace

// Every row must hold one value for each column: value() checks the column against columns_ only
// and then indexes into the row.
Rows::Rows(QStringList columns, QVector<QVariantList> rows)
    : columns_(std::move(columns))
    , rows_(std::move(rows))
{}

int Rows::columnIndex(const QString& name) const
{
    // Case is ignored because PostgreSQL folds unquoted names to lower case: a column asked for as
    // Today comes back as today. When a join gives two columns the same name, the first one wins.
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Rows::value(int row, const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Feltet %1 finnes ikke i resultatet").arg(column));
    return value(row, index);
}

QVariant Rows::value(int row, int column) const
{
    if (row < 0 || row >= rows_.size() || column < 0 || column >= columns_.size())
        throw DatabaseError(QStringLiteral("Rad %1, felt %2 finnes ikke i resultatet").arg(row).arg(column));
    return rows_.at(row).at(column);
}

QVariant Rows::first(const QString& column) const
{
    // The name is checked before the row count, so a misspelt column raises even when the result
    // is empty.
    if (columnIndex(column) < 0)
        throw DatabaseError(QStringLiteral("Feltet %1 finnes ikke i resultatet").arg(column));
    return rows_.isEmpty() ? QVariant() : value(0, column);
}

QDateTime Rows::dateTime(int row, const QString& column) const
{
    const QVariant stored = value(row, column);
    if (stored.isNull())
        return {};
    if (stored.metaType().id() == QMetaType::QDateTime)
        return stored.toDateTime();
    return SqlDialect::parseDateTime(stored.toString());
}

Connection::Connection(const DataLink& link, ErrorReporter* reporter, Missing missing)
    : link_(link)
    , engine_(link.engine())
    , reporter_(reporter)
    , missing_(missing)
    , name_(uniqueConnectionName())
{
    try {
        openDatabase();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the name is taken out of
        // Qt's registry here.
        QSqlDatabase::removeDatabase(name_);
        throw;
    }
}

Connection::~Connection()
{
    // Rollback and close come first: Qt's connection should be removed only when no query on it is
    // left, and close drops the kept ones.
    if (inTransaction_)
        rollback();
    close();
    QSqlDatabase::removeDatabase(name_);
}

const SqlDialect& Connection::dialect() const
{
    return SqlDialect::forEngine(engine_);
}

QSqlDatabase Connection::database() const
{
    // The false keeps Qt from opening a closed link by itself, which would pass by the session
    // settings made in openDatabase.
    return QSqlDatabase::database(name_, false);
}

bool Connection::isOpen() const
{
    return database().isOpen();
}

void Connection::close()
{
    takeInRunsAhead();
    // The kept queries belong to the session and must go before the link closes. No ROLLBACK is
    // sent for an open transaction here; the engine discards it with the session.
    forgetSessionStatements();
    linkLost_ = false;
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
    inTransaction_ = false;
}

void Connection::open()
{
    if (!isOpen())
        openDatabase();
    linkLost_ = false;
}

void Connection::reopen(const DataLink& link)
{
    if (inTransaction_)
        rollback();
    close();
    // The new link may need the other driver, so the Qt connection is made anew under the same
    // name, and holders of this object follow. If opening fails, the object stays closed and
    // already points at the new link.
    QSqlDatabase::removeDatabase(name_);
    link_ = link;
    engine_ = link.engine();
    collection_ = {};
    openDatabase();
}

void Connection::openDatabase()
{
    QSqlDatabase db =
        QSqlDatabase::contains(name_)
            ? database()
            : QSqlDatabase::addDatabase(
                  engine_ == Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name_);
    if (engine_ == Engine::SQLite) {
        keepStatementJournalsInMemory();
        const QString file = link_.sqliteFile();
        if (file.isEmpty())
            throw DatabaseError(
                QStringLiteral("Datalinkfilen mangler Data Source. Sjekk at filen LumoraPOS.UDL er korrekt"));
        if (missing_ == Missing::Refuse && !QFileInfo::exists(file))
            throw DatabaseError(QStringLiteral("Databasefilen %1 finnes ikke").arg(file));
        // SQLite gives its journal files the database file's mode.
        QString error;
        if (!PrivateFile::create(file, &error))
            throw DatabaseError(
                QStringLiteral("Klarte ikke å opprette databasefilen %1: %2").arg(file, error));
        db.setDatabaseName(file);
    } else {
        db.setHostName(link_.host());
        db.setPort(link_.port());
        db.setDatabaseName(link_.database());
        db.setUserName(link_.user());
        db.setPassword(link_.password());
        const int connectSeconds = dataLinkSeconds(link_, QStringLiteral("Connect Timeout"));
        QString options = QStringLiteral("connect_timeout=%1")
                              .arg(connectSeconds > 0 ? connectSeconds : kConnectTimeoutSeconds);
        // Semicolons separate the options for Qt's driver, and libpq hands the options value to
        // the server. The server counts in milliseconds: a Command Timeout of 30 becomes
        // statement_timeout=30000.
        if (const int commandSeconds = dataLinkSeconds(link_, QStringLiteral("Command Timeout")))
            options += QStringLiteral(";options='-c statement_timeout=%1'").arg(commandSeconds * 1000);
        db.setConnectOptions(options);
    }
    if (!db.open())
        throw DatabaseError(
            QStringLiteral("Klarte ikke å koble til databasen: %1").arg(describe(db.lastError())));
    try {
        if (engine_ == Engine::SQLite)
            configureSqlite();
        else
            configurePostgres();
    } catch (...) {
        // A link without its session settings must not stay open: isOpen would report it ready,
        // and statements would run without them.
        db.close();
        throw;
    }
}

void Connection::configureSqlite()
{
    auto* handle = static_cast<sqlite3*>(nativeHandle());
    if (!handle || !installSqliteTextRules(handle))
        throw DatabaseError(QStringLiteral("Klarte ikke å sette opp databasen %1").arg(link_.sqliteFile()));
    const int commandSeconds = dataLinkSeconds(link_, QStringLiteral("Command Timeout"));
    // In SQLite the Command Timeout limits the wait for another connection's lock, not the running
    // time of a statement. It is set before the batch, because the change to WAL can itself meet a
    // lock.
    sqlite3_busy_timeout(handle, commandSeconds > 0 ? commandSeconds * 1000 : kSqliteBusyTimeoutMs);
    runBatch(
        QStringLiteral("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"));
}

void Connection::configurePostgres()
{
    auto* handle = static_cast<PGconn*>(nativeHandle());
    if (!handle)
        throw DatabaseError(QStringLiteral("Klarte ikke å sette opp databasetilkoblingen"));
    // Receiver and settings belong to this one session, so openDatabase comes through here again
    // at each reconnect. libpq keeps the raw pointer to this object.
    PQsetNoticeReceiver(handle, &receivePostgresNotice, this);
    // Notices such as "already exists, skipping" from re-runnable scripts are no news to the user.
    QString settings = QStringLiteral("SET synchronous_commit = on; SET client_min_messages = warning;");
    // A till's statements are short or run once: compiling one to machine code costs more than it saves.
    settings += QStringLiteral(" SET jit = off;");
    const QString zone = localTimeZoneName();
    if (!zone.isEmpty())
        settings += QStringLiteral(" SET TimeZone = '%1';").arg(zone);
    runBatch(settings);
}

void* Connection::nativeHandle() const
{
    const QSqlDatabase db = database();
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid())
        return nullptr;
    const char* type = handle.typeName();
    if (qstrcmp(type, "sqlite3*") != 0 && qstrcmp(type, "PGconn*") != 0 && qstrcmp(type, "pg_conn*") != 0)
        return nullptr;
    // The variant holds the handle itself, so constData points at a pointer and is read through
    // once. The caller must cast the result to the type that goes with engine_.
    return *static_cast<void* const*>(handle.constData());
}

void Connection::addMessage(const QString& message, const QString& databaseText)
{
    collection_.messages.append(message);
    collection_.databaseTexts.append(databaseText);
}

void Connection::takeInRunsAhead()
{
    if (runsAhead_)
        runsAhead_->takeIn();
}

void Connection::startStatement()
{
    takeInRunsAhead();
    collection_ = {};
    // A lost link is mended here, before anything is sent. In a transaction that would hide the
    // loss of the earlier statements, so the call fails, with linkLost_ still set so that the next
    // statement connects anew. A connection that was closed on purpose is not taken for broken and
    // is refused further down.
    if (engine_ == Engine::PostgreSQL && (linkLost_ || postgresLinkBroken())) {
        linkLost_ = true;
        if (inTransaction_) {
            // The transaction's earlier statements died with the server process.
            inTransaction_ = false;
            forgetSessionStatements();
            fail(transactionLostText(), lostLinkText(static_cast<const PGconn*>(nativeHandle())));
        }
        reconnect();
    }
    if (!isOpen())
        fail(QStringLiteral("Databasetilkoblingen er ikke åpen"));
}

// A link the server ended while it stood idle is only seen when its socket is read: what is waiting there
// (the server's farewell, the end of the stream) is taken in before the statement is sent.
bool Connection::postgresLinkBroken() const
{
    auto* handle = static_cast<PGconn*>(nativeHandle());
    if (!handle || !isOpen())
        return false;
    if (PQstatus(handle) == CONNECTION_BAD)
        return true;
    pollfd waiting{PQsocket(handle), POLLIN, 0};
    if (waiting.fd < 0 || ::poll(&waiting, 1, 0) <= 0)
        return false;
    // The farewell and the end of the stream may take separate reads, so one may not be enough;
    // the bound keeps a live link with data waiting from being read on and on.
    for (int read = 0; read < 4 && PQstatus(handle) == CONNECTION_OK; ++read)
        PQconsumeInput(handle);
    return PQstatus(handle) == CONNECTION_BAD;
}

// Opens the link again on this object, so that everything holding the connection follows; the session's
// settings are made again and the prepared statements, which belonged to the old session, are gone.
void Connection::reconnect()
{
    forgetSessionStatements();
    inTransaction_ = false;
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
    linkLost_ = false;
    try {
        openDatabase();
    } catch (const DatabaseError& error) {
        linkLost_ = true;
        fail(DatabaseFault::serverGoneText(), error.databaseText());
    }
    collection_ = {};
}

template <typename Statement> auto Connection::reconnecting(Statement&& statement)
{
    startStatement();
    // failStatement clears inTransaction_ when it finds the link gone, so the state is noted
    // beforehand. The callable may run twice, never more, and has to start afresh each time.
    const bool inTransactionBefore = inTransaction_;
    try {
        return statement();
    } catch (const DatabaseError&) {
        // Outside a transaction the statement never reached a committed state of its own.
        if (!linkLost_ || inTransactionBefore)
            throw;
    }
    reconnect();
    return statement();
}

void Connection::fail(const QString& message, const QString& databaseText)
{
    addMessage(message, databaseText);
    throw DatabaseError(message, databaseText);
}

void Connection::failStatement(const QSqlError& error, const QString& sql)
{
    QString code = error.nativeErrorCode();
    if (engine_ == Engine::SQLite) {
        // The driver may give the primary code where the extended one tells the constraint.
        bool ok = false;
        // The low byte of an extended code is the primary one: 2067 & 0xff = 19, a constraint
        // error that 2067 narrows to a unique one. The handle's code is taken only when it still
        // speaks of the same primary error.
        const int primary = code.toInt(&ok);
        auto* handle = static_cast<sqlite3*>(nativeHandle());
        if (ok && handle && primary == (primary & 0xff) &&
            (sqlite3_extended_errcode(handle) & 0xff) == primary)
            code = QString::number(sqlite3_extended_errcode(handle));
    }
    failStatement(code, describe(error), sql);
}

void Connection::failStatement(const QString& nativeCode, const QString& databaseText, const QString& sql)
{
    const DatabaseFault::Kind kind =
        DatabaseFault::of(engine_, nativeCode, engine_ == Engine::PostgreSQL && postgresLinkBroken(), sql);
    // Outside a transaction only linkLost_ is set, which lets reconnecting try again. Inside one
    // inTransaction_ is cleared too, so the caller's rollback sends nothing.
    if (kind == DatabaseFault::Kind::ServerGone) {
        linkLost_ = true;
        if (inTransaction_) {
            inTransaction_ = false;
            forgetSessionStatements();
            fail(transactionLostText(), databaseText);
        }
    }
    fail(DatabaseFault::clerkText(kind, databaseText), databaseText);
}

Rows Connection::query(const QString& sql, const QVariantList& params)
{
    return reconnecting([&] { return runQuery(sql, params); });
}

Rows Connection::queryPrepared(const QString& sql, const QVariantList& params)
{
    return reconnecting([&] { return runPrepared(sql, params); });
}

QList<StatementOutcome> Connection::runTogether(const QList<GroupedStatement>& statements)
{
    return reconnecting([&] { return runGroup(statements); });
}

int Connection::exec(const QString& sql, const QVariantList& params)
{
    return reconnecting([&] { return runExec(sql, params); });
}

void Connection::execBatch(const QString& sql)
{
    reconnecting([&] { runBatch(sql); });
}

Rows Connection::runQuery(const QString& sql, const QVariantList& params)
{
    QSqlQuery statement(database());
    // SQLite's rows are read forward once, so Qt need not cache them; PostgreSQL's driver fetches
    // the whole result first. HighPrecision keeps PostgreSQL's numeric values as text instead of
    // doubles.
    statement.setForwardOnly(engine_ == Engine::SQLite);
    statement.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    if (params.isEmpty()) {
        ok = statement.exec(sql);
    } else if (statement.prepare(sql)) {
        for (const QVariant& param : params)
            statement.addBindValue(toDatabase(param));
        ok = statement.exec();
    }
    if (!ok)
        failStatement(statement.lastError(), sql);
    return readRows(statement, sql);
}

QSqlQuery& Connection::keptStatement(const QString& sql)
{
    // Keyed by the exact text, so values belong in parameters: text that varies would add a
    // statement each time. A text that cannot be prepared is not kept. The reference must not be
    // used once the entry is removed.
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        QSqlQuery statement(database());
        statement.setForwardOnly(engine_ == Engine::SQLite);
        statement.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!statement.prepare(sql))
            failStatement(statement.lastError(), sql);
        found = prepared_.insert(sql, std::move(statement));
    }
    return *found;
}

void Connection::forgetSessionStatements()
{
    prepared_.clear();
    sessionStatements_.clear();
}

Rows Connection::runPrepared(const QString& sql, const QVariantList& params)
{
    QSqlQuery& statement = keptStatement(sql);
    for (int i = 0; i < params.size(); ++i)
        statement.bindValue(i, toDatabase(params.at(i)));
    try {
        if (!statement.exec())
            failStatement(statement.lastError(), sql);
        Rows rows = readRows(statement, sql);
        // A statement left open would hold SQLite's read snapshot.
        statement.finish();
        return rows;
    } catch (...) {
        prepared_.remove(sql);
        throw;
    }
}

QList<StatementOutcome> Connection::runGroup(const QList<GroupedStatement>& statements)
{
    if (engine_ == Engine::SQLite)
        return runSqliteGroup(statements);
    QList<StatementOutcome> given;
    runPostgresGroup(statements, given);
    return given;
}

void Connection::runPostgresGroup(const QList<GroupedStatement>& statements, QList<StatementOutcome>& given,
                                  int* failedAt)
{
    QList<GroupedStatement> bound;
    for (const GroupedStatement& statement : statements) {
        QVariantList params;
        for (const QVariant& param : statement.params)
            params.append(toDatabase(param));
        bound.append({statement.sql, params});
    }
    QList<PostgresPipeline::Outcome> outcomes;
    PostgresPipeline::Failure failure;
    PostgresPipeline pipeline(static_cast<PGconn*>(nativeHandle()), sessionStatements_);
    const bool ran = pipeline.run(bound, !inTransaction_, outcomes, failure);
    // What the server gave is handed over before a failure is raised, because beginTransactionWith
    // reads the outcomes even then. Clearing first keeps a second run after a reconnect from
    // adding to the first.
    given.clear();
    for (PostgresPipeline::Outcome& outcome : outcomes)
        given.append({Rows(std::move(outcome.columns), std::move(outcome.rows)), outcome.changed});
    if (ran)
        return;
    if (failedAt)
        *failedAt = failure.index;
    failStatement(failure.sqlState, failure.text, statements.value(failure.index).sql);
}

QList<StatementOutcome> Connection::runSqliteGroup(const QList<GroupedStatement>& statements)
{
    QList<StatementOutcome> given;
    std::optional<DatabaseError> firstFailure;
    for (const GroupedStatement& statement : statements) {
        try {
            QSqlQuery& kept = keptStatement(statement.sql);
            for (int i = 0; i < statement.params.size(); ++i)
                kept.bindValue(i, toDatabase(statement.params.at(i)));
            if (!kept.exec())
                failStatement(kept.lastError(), statement.sql);
            Rows rows = readRows(kept, statement.sql);
            const int changed = kept.numRowsAffected();
            kept.finish();
            given.append({std::move(rows), changed});
        } catch (const DatabaseError& error) {
            prepared_.remove(statement.sql);
            // In a transaction the first error ends the group. Without one each statement commits
            // by itself, so the rest still run and the first error is raised at the end.
            if (inTransaction_)
                throw;
            if (!firstFailure)
                firstFailure = error;
            given.append(StatementOutcome{});
        }
    }
    if (firstFailure)
        throw *firstFailure;
    return given;
}

Rows Connection::readRows(QSqlQuery& statement, const QString& sql)
{
    const QSqlRecord record = statement.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i));
    QVector<QVariantList> rows;
    while (statement.next()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row.append(statement.value(i));
        rows.append(std::move(row));
    }
    // next() gives false both at the end and on an error, so without this check a result cut short
    // would pass as complete.
    if (statement.lastError().isValid())
        failStatement(statement.lastError(), sql);
    return Rows(std::move(columns), std::move(rows));
}

int Connection::runExec(const QString& sql, const QVariantList& params)
{
    QSqlQuery statement(database());
    statement.setForwardOnly(true);
    bool ok = false;
    if (params.isEmpty()) {
        ok = statement.exec(sql);
    } else if (statement.prepare(sql)) {
        for (const QVariant& param : params)
            statement.addBindValue(toDatabase(param));
        ok = statement.exec();
    }
    if (!ok)
        failStatement(statement.lastError(), sql);
    return statement.numRowsAffected();
}

void Connection::runBatch(const QString& sql)
{
    // The engines' own calls take several statements in one text, without parameters. They differ
    // when one fails outside a transaction: SQLite keeps what the earlier statements did, while
    // PostgreSQL runs the text as one transaction and undoes it, unless the text has its own BEGIN
    // or COMMIT.
    const QByteArray text = sql.toUtf8();
    if (engine_ == Engine::SQLite) {
        auto* handle = static_cast<sqlite3*>(nativeHandle());
        char* error = nullptr;
        if (sqlite3_exec(handle, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString description = error ? QString::fromUtf8(error) : QStringLiteral("SQLite-feil");
            sqlite3_free(error);
            failStatement(QString::number(sqlite3_extended_errcode(handle)), description, sql);
        }
        return;
    }
    auto* handle = static_cast<PGconn*>(nativeHandle());
    PGresult* result = PQexec(handle, text.constData());
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) {
        PQclear(result);
        return;
    }
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* sqlState = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString description =
        primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQerrorMessage(handle)).trimmed();
    // The error fields point into the result, so they are copied before PQclear.
    const QString code = sqlState ? QString::fromLatin1(sqlState) : QString();
    PQclear(result);
    failStatement(code, description, sql);
}

void Connection::beginTransaction()
{
    if (inTransaction_)
        throw DatabaseError(QStringLiteral("En transaksjon er allerede startet"));
    // execBatch empties the collection; putting it back keeps the messages of the caller's last
    // statement. The flag is set only after success, so a begin on a dead link may be run again on
    // a new one.
    const ErrorCollection saved = collection_;
    execBatch(dialect().beginTransaction());
    collection_ = saved;
    inTransaction_ = true;
}

QList<StatementOutcome> Connection::beginTransactionWith(const QList<GroupedStatement>& statements,
                                                         const QList<GroupedStatement>& ahead,
                                                         QList<StatementOutcome>* aheadOutcomes)
{
    if (engine_ != Engine::PostgreSQL) {
        if (!ahead.isEmpty()) {
            beginTransaction();
            const QList<StatementOutcome> given = commitWith(ahead);
            if (aheadOutcomes)
                *aheadOutcomes = given;
        }
        beginTransaction();
        // A statement that fails here, as in the PostgreSQL branch, leaves the transaction for the
        // caller to roll back.
        return runTogether(statements);
    }
    if (inTransaction_)
        throw DatabaseError(QStringLiteral("En transaksjon er allerede startet"));
    const GroupedStatement begin{dialect().beginTransaction(), {}};
    // The statements ahead are a transaction of their own, ended before the save's begins; the server runs
    // its commit right after them, with no wait for the till between. The transaction's kept statements run
    // on the plan made for any values: the server would otherwise plan a statement again on every call
    // whose values make that plan look cheaper (a null that empties a join), and a save's statements are
    // the same save after save.
    const qsizetype aheadEnd = ahead.isEmpty() ? 0 : ahead.size() + 2;
    // With two statements ahead the group is BEGIN, the two, COMMIT, BEGIN, SET, then the rest.
    // aheadEnd is 4, so a failure at index 4 or later comes after their commit. Their outcomes are
    // items 1 and 2, and 4 + 2 = 6 items are removed to leave those of the caller's statements.
    const QList<GroupedStatement> group =
        (ahead.isEmpty() ? QList<GroupedStatement>{}
                         : QList<GroupedStatement>{begin} + ahead +
                               QList<GroupedStatement>{{QStringLiteral("COMMIT"), {}}}) +
        QList<GroupedStatement>{begin,
                                {QStringLiteral("SET LOCAL plan_cache_mode = force_generic_plan"), {}}} +
        statements;
    // Nothing of the transaction has reached a committed state when the link is found broken, so the group
    // may run again on a new one, as the statements ahead would on their own.
    QList<StatementOutcome> outcomes;
    int failedAt = -1;
    try {
        reconnecting([&] {
            // Set inside the callable: reconnecting must see no transaction beforehand, or it
            // would not run the group again, and reconnect clears the flag before the second run.
            inTransaction_ = true;
            runPostgresGroup(group, outcomes, &failedAt);
        });
    } catch (const DatabaseError&) {
        // What the statements ahead gave counts once their commit went through.
        if (aheadOutcomes && failedAt >= aheadEnd)
            *aheadOutcomes = outcomes.mid(1, ahead.size());
        throw;
    }
    if (aheadOutcomes)
        *aheadOutcomes = outcomes.mid(1, ahead.size());
    outcomes.remove(0, aheadEnd + 2);
    return outcomes;
}

void Connection::checkTransactionNotGivenUp()
{
    // PostgreSQL answers a COMMIT in a failed transaction with a rollback and no error, so without
    // this check the caller would take the work as saved.
    if (engine_ == Engine::PostgreSQL &&
        PQtransactionStatus(static_cast<PGconn*>(nativeHandle())) == PQTRANS_INERROR) {
        rollback();
        throw DatabaseError(
            QStringLiteral("Databasen avbrøt transaksjonen etter en feil; ingenting ble lagret"));
    }
}

QList<StatementOutcome> Connection::commitWith(const QList<GroupedStatement>& statements)
{
    if (!inTransaction_)
        throw DatabaseError(QStringLiteral("Ingen transaksjon er startet"));
    if (engine_ != Engine::PostgreSQL) {
        QList<StatementOutcome> outcomes;
        try {
            outcomes = runTogether(statements);
        } catch (...) {
            rollback();
            throw;
        }
        commit();
        return outcomes;
    }
    checkTransactionNotGivenUp();
    QList<StatementOutcome> outcomes;
    try {
        // COMMIT travels with the last statements, sparing a round trip; its outcome is removed
        // below so that the indexes match the caller's list.
        outcomes = runTogether(statements + QList<GroupedStatement>{{QStringLiteral("COMMIT"), {}}});
    } catch (...) {
        rollback();
        throw;
    }
    inTransaction_ = false;
    outcomes.removeLast();
    return outcomes;
}

void Connection::commit()
{
    if (!inTransaction_)
        throw DatabaseError(QStringLiteral("Ingen transaksjon er startet"));
    checkTransactionNotGivenUp();
    const ErrorCollection saved = collection_;
    try {
        execBatch(QStringLiteral("COMMIT"));
    } catch (...) {
        // A refused COMMIT can leave the transaction open, as when SQLite finds the database busy,
        // so it is ended here.
        rollback();
        throw;
    }
    collection_ = saved;
    inTransaction_ = false;
}

void Connection::rollback()
{
    if (!inTransaction_)
        return;
    // Cleared first, so that the transaction counts as over whatever happens next. A DatabaseError
    // from the ROLLBACK is swallowed, which suits the destructors and catch blocks that call this,
    // and the restored collection still tells the error that led here.
    inTransaction_ = false;
    if (!isOpen())
        return;
    takeInRunsAhead();
    const ErrorCollection saved = collection_;
    try {
        // Never through a reconnect: a new session has no transaction to roll back.
        runBatch(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
        // The engine may already have ended the transaction itself after the error, or lost it with the link.
    }
    collection_ = saved;
}

Transaction::Transaction(Connection& connection)
    : connection_(connection)
    , own_(!connection.inTransaction())
{
    // Within a running transaction this object joins it: only the one that began it commits or
    // rolls back, so an inner one left without commit undoes nothing by itself.
    if (own_)
        connection_.beginTransaction();
}

Transaction::~Transaction()
{
    if (own_ && !done_)
        connection_.rollback();
}

void Transaction::commit()
{
    // Set before the commit, because Connection::commit rolls back by itself when it fails.
    done_ = true;
    if (own_)
        connection_.commit();
}

} // namespace db
