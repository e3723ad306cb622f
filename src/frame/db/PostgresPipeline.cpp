/*
 * Runs a group of SQL statements through libpq's pipeline mode. run first encodes every statement,
 * then send queues them all and collect reads the answers back in the same order, so the two must
 * agree on which statements got a prepare and where each sync stands. The caller's map of prepared
 * names is shared state: send only reads it, and collect adds a name once the server has confirmed
 * it.
 */
#include "frame/db/PostgresPipeline.h"

#include <libpq-fe.h>
#include <optional>
#include <vector>

namespace db {

namespace {

// PostgreSQL's Oids for the types cellValue turns into bools or numbers; other types stay text.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701;

// A value as the server reads it: bytes in binary form, everything else as text; false for a kind that has
// no text form.
bool valueText(const QVariant& value, QByteArray& text, bool& null, bool& binary)
{
    null = value.isNull();
    binary = false;
    if (null)
        return true;
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        text = QByteArray::number(value.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        text = QByteArray::number(value.toULongLong());
        return true;
    case QMetaType::QByteArray:
        text = value.toByteArray();
        binary = true;
        return true;
    default:
        if (!value.canConvert<QString>())
            return false;
        text = value.toString().toUtf8();
        return true;
    }
}

// Reads a cell from the text form send asks for. Types without a case, numeric among them, come
// back as strings, which keeps their digits exact. SQL NULL becomes an invalid QVariant, distinct
// from an empty string.
QVariant cellValue(const PGresult* result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return {};
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case kBool:
        return text[0] == 't';
    case kInt2:
    case kInt4:
        return QByteArray(text).toInt();
    case kInt8:
        return QByteArray(text).toLongLong();
    case kFloat4:
    case kFloat8:
        return QByteArray(text).toDouble();
    default:
        return QString::fromUtf8(text);
    }
}

// Keeps the first failure of the group: a statement the server refused (a result aborted for an earlier
// failure says nothing new).
void noteFailure(const PGresult* result, int index, PostgresPipeline::Failure& failure)
{
    // A missing result counts as a failure too, though it brings no text; run fills that in from
    // the link.
    if (failure.index >= 0 || (result && PQresultStatus(result) != PGRES_FATAL_ERROR))
        return;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    failure.index = index;
    failure.sqlState = state ? QString::fromLatin1(state) : QString();
    failure.text = primary  ? QString::fromUtf8(primary)
                   : result ? QString::fromUtf8(PQresultErrorMessage(result)).trimmed()
                            : QString();
}

// Every result of one command; empty when the link gave none. A command whose rows come one at a time
// (the single-row mode a driver's earlier query left on the session) gives them all here.
std::vector<PGresult*> commandResults(PGconn* handle)
{
    std::vector<PGresult*> results;
    while (PGresult* result = PQgetResult(handle)) {
        results.push_back(result);
        // libpq ends a command's results with a null, but none follows a sync, so reading on would
        // run into the next command's results.
        if (results.size() == 1 && PQresultStatus(result) == PGRES_PIPELINE_SYNC)
            break;
    }
    return results;
}

void clearAll(std::vector<PGresult*>& results)
{
    for (PGresult* result : results)
        PQclear(result);
    results.clear();
}

void takeSync(PGconn* handle)
{
    if (PGresult* result = PQgetResult(handle))
        PQclear(result);
}

} // namespace

PostgresPipeline::PostgresPipeline(pg_conn* handle, QHash<QString, QByteArray>& statementNames)
    : handle_(handle)
    , statementNames_(statementNames)
{}

namespace {

// Calls placeholder(position, its number) for each "?" of the text outside quotes; gives how many there are.
// Every group encodes each of its statements again, so this walks the characters without copying them.
template <typename Char, typename Placeholder>
int forEachPlaceholder(const Char* begin, const Char* end, Placeholder&& placeholder)
{
    int count = 0;
    // Holds the quote that opened, so a ' inside double quotes ends nothing. A doubled quote
    // closes and opens again at once, which leaves 'it''s ?' quoted to its end.
    Char quote{};
    for (const Char* at = begin; at < end; ++at) {
        if (quote) {
            if (*at == quote)
                quote = Char{};
        } else if (*at == Char('\'') || *at == Char('"')) {
            quote = *at;
        } else if (*at == Char('?')) {
            placeholder(at, ++count);
        }
    }
    return count;
}

// Counts on the UTF-16 text itself, by the same walk as numberedPlaceholders, so a statement
// already prepared is checked without being converted.
int placeholderCount(const QString& sql)
{
    const auto* begin = reinterpret_cast<const char16_t*>(sql.constData());
    return forEachPlaceholder(begin, begin + sql.size(), [](const char16_t*, int) {});
}

} // namespace

QByteArray PostgresPipeline::numberedPlaceholders(const QString& sql, int& count)
{
    // The quotes and "?" are ASCII, which no other character's UTF-8 bytes contain.
    const QByteArray utf8 = sql.toUtf8();
    QByteArray text;
    text.reserve(utf8.size() + 64);
    const char* piece = utf8.constData();
    const char* const end = piece + utf8.size();
    // Each placeholder ends a piece that is copied as it stands: a = ? AND b = '?' AND c = ?
    // becomes a = $1 AND b = '?' AND c = $2, with count 2.
    count = forEachPlaceholder(piece, end, [&](const char* at, int number) {
        text.append(piece, at - piece).append('$').append(QByteArray::number(number));
        piece = at + 1;
    });
    text.append(piece, end - piece);
    return text;
}

bool PostgresPipeline::run(const QList<Statement>& statements, bool eachOnItsOwn, QList<Outcome>& outcomes,
                           Failure& failure)
{
    outcomes.clear();
    failure = {};
    QList<Encoded> encoded;
    // All statements are encoded before anything is sent, so a value without a text form or a
    // wrong number of values fails the group with nothing run on the server.
    for (int i = 0; i < statements.size(); ++i) {
        std::optional<Encoded> one =
            encode(statements[i], statementNames_.contains(statements[i].sql), failure);
        if (!one) {
            failure.index = i;
            return false;
        }
        encoded.append(std::move(*one));
    }
    if (encoded.isEmpty())
        return true;
    if (PQenterPipelineMode(handle_) != 1) {
        failure = {0, {}, linkText()};
        return false;
    }
    const QList<QByteArray> freshNames = send(encoded, eachOnItsOwn);
    collect(statements, eachOnItsOwn, freshNames, outcomes, failure);
    if (PQexitPipelineMode(handle_) != 1 && PQstatus(handle_) == CONNECTION_OK) {
        // Whatever is still on its way is taken in, so the session serves the next statement.
        for (int empty = 0; empty < 2 && PQstatus(handle_) == CONNECTION_OK;) {
            PGresult* result = PQgetResult(handle_);
            // One null only ends a command's results; two in a row mean nothing more is queued. A
            // result in between starts the count again.
            empty = result ? 0 : empty + 1;
            PQclear(result);
        }
        PQexitPipelineMode(handle_);
    }
    if (failure.index < 0 && outcomes.size() == statements.size())
        return true;
    // No failure was noted but outcomes are missing, so the first statement without one is named:
    // with three statements and two outcomes that is index 2.
    if (failure.index < 0)
        failure.index = int(outcomes.size());
    if (failure.text.isEmpty())
        failure.text = linkText();
    return false;
}

std::optional<PostgresPipeline::Encoded> PostgresPipeline::encode(const Statement& statement, bool prepared,
                                                                  Failure& failure)
{
    Encoded encoded;
    int count = 0;
    // A known statement's text stays empty: send needs it only for a prepare, and decides that
    // from the same map, which does not change in between.
    if (prepared)
        count = placeholderCount(statement.sql);
    else
        encoded.text = numberedPlaceholders(statement.sql, count);
    if (count != statement.params.size()) {
        failure.text = QStringLiteral("Setningen har %1 verdier, men plass til %2")
                           .arg(statement.params.size())
                           .arg(count);
        return std::nullopt;
    }
    for (const QVariant& param : statement.params) {
        QByteArray text;
        bool null = false, binary = false;
        if (!valueText(param, text, null, binary)) {
            failure.text = QStringLiteral("En verdi av typen %1 kan ikke sendes til databasen")
                               .arg(QString::fromLatin1(param.metaType().name()));
            return std::nullopt;
        }
        encoded.values.append(text);
        encoded.nulls.append(null);
        encoded.binary.append(binary ? 1 : 0);
    }
    encoded.sql = statement.sql;
    return encoded;
}

QList<QByteArray> PostgresPipeline::send(const QList<Encoded>& statements, bool eachOnItsOwn)
{
    QList<QByteArray> freshNames;
    // Works on a copy, so a text occurring twice in the group is prepared once and reused, while
    // statementNames_ stays free of names the server has not confirmed.
    QHash<QString, QByteArray> names = statementNames_;
    for (const Encoded& statement : statements) {
        QByteArray name = names.value(statement.sql);
        freshNames.append(name.isEmpty() ? QByteArray("lumora_") + QByteArray::number(names.size() + 1)
                                         : QByteArray());
        if (name.isEmpty()) {
            name = freshNames.last();
            names.insert(statement.sql, name);
            PQsendPrepare(handle_, name.constData(), statement.text.constData(), 0, nullptr);
        }
        std::vector<const char*> values;
        // A null pointer means SQL NULL, while an empty value still points at an empty string. The
        // pointers reach into the encoded statements, which must live until the call below has
        // copied the values.
        for (int v = 0; v < statement.values.size(); ++v)
            values.push_back(statement.nulls[v] ? nullptr : statement.values[v].constData());
        PQsendQueryPrepared(handle_, name.constData(), int(values.size()), values.data(), nullptr, nullptr,
                            0);
        // Outside an open transaction a sync commits what came before it, and it also ends the
        // skipping that follows an error. One after each statement lets the rest run; a single one
        // at the end makes the group succeed or fail as a whole.
        if (eachOnItsOwn)
            PQpipelineSync(handle_);
    }
    // A send that failed leaves the link broken, which the reading below meets.
    if (!eachOnItsOwn)
        PQpipelineSync(handle_);
    return freshNames;
}

// Reads in the order send queued: the answer to a statement's prepare if it got one, then the
// answer to its run, then the sync when each has its own. Reading goes on after a failure, since
// skipped commands still answer, with an aborted status.
void PostgresPipeline::collect(const QList<Statement>& statements, bool eachOnItsOwn,
                               const QList<QByteArray>& freshNames, QList<Outcome>& outcomes,
                               Failure& failure)
{
    for (int i = 0; i < statements.size() && PQstatus(handle_) == CONNECTION_OK; ++i) {
        if (!freshNames[i].isEmpty()) {
            std::vector<PGresult*> prepared = commandResults(handle_);
            const PGresult* first = prepared.empty() ? nullptr : prepared.front();
            // PQresultStatus gives a fatal error for a null result, so a lost link takes the
            // failure branch as well.
            if (PQresultStatus(first) == PGRES_COMMAND_OK)
                statementNames_.insert(statements[i].sql, freshNames[i]);
            else
                noteFailure(first, i, failure);
            clearAll(prepared);
        }
        std::vector<PGresult*> results = commandResults(handle_);
        bool ran = !results.empty();
        for (const PGresult* result : results) {
            const ExecStatusType status = PQresultStatus(result);
            ran = ran &&
                  (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE);
            noteFailure(result, i, failure);
        }
        if (results.empty())
            noteFailure(nullptr, i, failure);
        // Catches a status that is neither a success nor a fatal error, which noteFailure lets
        // pass.
        if (!ran && failure.index < 0)
            failure.index = i;
        if (ran) {
            Outcome outcome;
            // In single-row mode each row is a result of its own and one without rows closes the
            // list. So the columns are read from the first result, the rows from all and the
            // changed count from the last.
            for (int c = 0; c < PQnfields(results.front()); ++c)
                outcome.columns.append(QString::fromUtf8(PQfname(results.front(), c)));
            for (const PGresult* result : results)
                for (int r = 0; r < PQntuples(result); ++r) {
                    QVariantList row;
                    for (int c = 0; c < outcome.columns.size(); ++c)
                        row.append(cellValue(result, r, c));
                    outcome.rows.append(std::move(row));
                }
            outcome.changed = QByteArray(PQcmdTuples(results.back())).toInt();
            outcomes.append(std::move(outcome));
        } else if (!results.empty()) {
            // An empty outcome holds the place of a failed or skipped statement, so later outcomes
            // keep their statement's index. Rows that came before an error are dropped.
            outcomes.append(Outcome{});
        }
        clearAll(results);
        if (eachOnItsOwn)
            takeSync(handle_);
    }
    if (!eachOnItsOwn)
        takeSync(handle_);
}

QString PostgresPipeline::linkText() const
{
    const QString text = QString::fromUtf8(PQerrorMessage(handle_)).trimmed();
    // libpq's message can run over several lines; only the first is kept.
    return text.isEmpty() ? QStringLiteral("no connection to the server")
                          : text.section(QLatin1Char('\n'), 0, 0);
}

} // namespace db
