/*
 * Splits SQL scripts into batches at GO lines and runs them in order on the connection.
 * ExecuteScriptResource loads a script by name and passes its lines to ExecuteScript, which
 * gathers each batch for runBatch. There the guards decide whether the batch runs at all, and the
 * placeholders are filled in just before it is sent. An error stops the script, and batches
 * already run are not undone here.
 */
#include "frame/db/ScriptRunner.h"

#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/db/ScriptSource.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"

#include <QRegularExpression>

namespace db {

namespace {

// The whole trimmed line must be GO, in any case; a line with more on it is ordinary SQL.
bool isSeparator(const QString& trimmed)
{
    return trimmed.toUpper() == QLatin1String("GO");
}

} // namespace

ScriptRunner::ScriptRunner(Connection& connection, const ScriptSource& scripts, TLogger& logger,
                           std::function<qint64(const QString&)> nextId)
    : connection_(connection)
    , scripts_(scripts)
    , logger_(logger)
    , nextId_(std::move(nextId))
{}

// The last line closes a batch as a separator does, so a script need not end in GO. The lines "A",
// "", "GO", "B" run as the batches A and B; blank lines are dropped, and two separators in a row
// run nothing between them.
bool ScriptRunner::ExecuteScript(const QStringList& lines)
{
    QStringList batch;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString trimmed = line.trimmed();
        const bool last = i == lines.size() - 1;
        if (!isSeparator(trimmed) && !last) {
            if (!trimmed.isEmpty())
                batch.append(line);
            continue;
        }
        // A separator or the last line gets here, and the last line may still be SQL that belongs
        // to the batch.
        if (!trimmed.isEmpty() && !isSeparator(trimmed))
            batch.append(line);
        if (!batch.isEmpty()) {
            runBatch(batch);
            batch.clear();
        }
    }
    return true;
}

void ScriptRunner::ExecuteScriptResource(const QString& name)
{
    try {
        const std::optional<QByteArray> text = scripts_.script(name, connection_.engine());
        // A missing script is raised inside the try, so it is logged like a failing one.
        if (!text)
            throw Exception(QStringLiteral("Databaseskriptet %1 finnes ikke i programmet").arg(name));
        ExecuteScript(scriptLines(*text));
    } catch (const std::exception& error) {
        logger_.LogError(
            error,
            QStringLiteral("An error occured while upgrading the database from resource {ResourceName}"),
            {name});
        // Rethrows the same object, so callers still see its real type.
        throw;
    }
}

void ScriptRunner::runBatch(const QStringList& lines)
{
    // Guards come before the placeholders, so a skipped batch draws no number from nextId_.
    if (!guardsAllowBatch(lines))
        return;
    connection_.execBatch(expandPlaceholders(lines.join(QLatin1Char('\n'))));
    CheckAndReportADOError(connection_);
}

// The comment lines at the top of a batch may carry "--@if-missing <kind> <name...>" guards.
bool ScriptRunner::guardsAllowBatch(const QStringList& lines) const
{
    // Scanning stops at the first line that is not a comment, so a guard further down has no
    // effect. Several guards must all hold: one object that exists skips the batch.
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(QLatin1String("--")))
            break;
        if (!trimmed.startsWith(QLatin1String("--@")))
            continue;
        const QStringList words = trimmed.mid(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString directive = words.value(0).toLower();
        const QString kind = words.value(1).toLower();
        // A column needs its table too: "--@if-missing column INNSTILLINGER IN_DBVERSION" is four
        // words, 2 + 2. Other kinds take one name, and an unknown kind is refused in objectExists.
        const int namesNeeded = kind == QLatin1String("column") ? 2 : 1;
        if (directive != QLatin1String("if-missing") || words.size() != 2 + namesNeeded)
            throw Exception(
                QStringLiteral("Ukjent eller ufullstendig direktiv i databaseskript: %1").arg(trimmed));
        if (objectExists(kind, words.mid(2)))
            return false;
    }
    return true;
}

bool ScriptRunner::objectExists(const QString& kind, const QStringList& names) const
{
    const SqlDialect& dialect = connection_.dialect();
    QString sql;
    if (kind == QLatin1String("column"))
        sql = dialect.columnExistsQuery();
    else if (kind == QLatin1String("table"))
        sql = dialect.tableExistsQuery();
    else if (kind == QLatin1String("index"))
        sql = dialect.indexExistsQuery();
    else if (kind == QLatin1String("view"))
        sql = dialect.viewExistsQuery();
    else if (kind == QLatin1String("trigger"))
        sql = dialect.triggerExistsQuery();
    else
        throw Exception(QStringLiteral("Ukjent objekttype i databaseskript: %1").arg(kind));
    // The names are bound in the order the guard gives them, so a column guard has to put the
    // table first.
    QVariantList params;
    for (const QString& name : names)
        params.append(name);
    return !connection_.query(sql, params).isEmpty();
}

QString ScriptRunner::expandPlaceholders(const QString& text) const
{
    // Group 1 is the name and group 2 the optional argument after the colon: ${NEXTID:X} gives
    // NEXTID and X.
    static const QRegularExpression placeholder(QStringLiteral("\\$\\{([A-Za-z_]+)(?::([^}]*))?\\}"));
    QString expanded;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        expanded += QStringView(text).mid(copied, match.capturedStart() - copied);
        const QString name = match.captured(1);
        // NEXTID needs a series that is not blank, and each occurrence calls nextId_ anew. The
        // dialect's placeholders must come without an argument; what fits neither form raises
        // rather than reaching the engine as it stands.
        if (name.compare(QLatin1String("NEXTID"), Qt::CaseInsensitive) == 0 && match.hasCaptured(2) &&
            !match.captured(2).trimmed().isEmpty()) {
            expanded += QString::number(nextId_(match.captured(2).trimmed()));
        } else if (const std::optional<QString> value = connection_.dialect().placeholder(name);
                   value && !match.hasCaptured(2)) {
            expanded += *value;
        } else {
            throw Exception(QStringLiteral("Ukjent plassholder i databaseskript: %1").arg(match.captured(0)));
        }
        copied = match.capturedEnd();
    }
    // The rest after the last match, or the whole text when there was none. Inserted values are
    // not searched for placeholders again.
    expanded += QStringView(text).mid(copied);
    return expanded;
}

} // namespace db
