/*
 * Collects the SQL statements of a save and sends them to the database in as few groups as their
 * order allows. add and addRow only queue; run and runAndCommit both go through runGroups, which
 * gathers rows by table, merges them into multi-row inserts and sends the group at each statement
 * that must change a row. Nothing is removed from the queue by running, so the same batch can
 * afterwards be written out by literalText.
 */
#include "sales/SaveOrderBatch.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <algorithm>
#include <QDateTime>

void SaveOrderBatch::add(QString sql, QVariantList params, QString noRowMessage)
{
    statements_.append({std::move(sql), std::move(params), std::move(noRowMessage)});
}

void SaveOrderBatch::addRow(QString sql, QVariantList params)
{
    statements_.append({std::move(sql), std::move(params), {}, true});
}

namespace {

// Percent and Quantity are turned into their SQL values before binding. Values of other types,
// Money among them, pass through unchanged.
QVariant bound(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Percent>())
        return value.value<Percent>().toSqlValue();
    if (value.metaType() == QMetaType::fromType<Quantity>())
        return value.value<Quantity>().toSqlValue();
    return value;
}

QVariantList boundParams(const QVariantList& params)
{
    QVariantList values;
    values.reserve(params.size());
    for (const QVariant& param : params)
        values.append(bound(param));
    return values;
}

// The rows of one table waiting to travel together: their statement's text and each row's values.
struct TableRows
{
    QString sql;
    QList<QVariantList> rows;
};

// "INSERT ... VALUES (row)" for as many rows as asked.
QString insertOfRows(const QString& sql, int rows)
{
    static const QLatin1String values(" VALUES ");
    // The text must contain " VALUES " and end with its row, since everything after the last match
    // is repeated. With 3 rows, "INSERT INTO T (A) VALUES (?)" ends in "VALUES (?), (?), (?)".
    const qsizetype at = sql.lastIndexOf(values, -1, Qt::CaseInsensitive) + values.size();
    const QStringView row = QStringView(sql).mid(at);
    QString text = sql;
    text.reserve(sql.size() + (row.size() + 2) * (rows - 1));
    for (int r = 1; r < rows; ++r)
        text.append(QLatin1String(", ")).append(row);
    return text;
}

// Moves the waiting rows into the group, table by table, a statement for each few.
void appendRows(QList<TableRows>& waiting, QList<db::GroupedStatement>& group)
{
    for (const TableRows& table : waiting)
        for (int first = 0; first < table.rows.size(); first += SaveOrderBatch::kRowsTogether) {
            // 40 waiting rows become statements of 16, 16 and 8 rows. The parameters are joined in
            // row order, which is the order of the repeated placeholders.
            const int count = int(qMin<qsizetype>(SaveOrderBatch::kRowsTogether, table.rows.size() - first));
            QVariantList params;
            for (int r = first; r < first + count; ++r)
                params += table.rows[r];
            group.append({count == 1 ? table.sql : insertOfRows(table.sql, count), params});
        }
    waiting.clear();
}

} // namespace

void SaveOrderBatch::run(db::Connection& connection) const
{
    runGroups(connection, {}, false);
}

void SaveOrderBatch::runAndCommit(db::Connection& connection,
                                  const QList<db::GroupedStatement>& following) const
{
    runGroups(connection, following, true);
}

void SaveOrderBatch::runGroups(db::Connection& connection, const QList<db::GroupedStatement>& following,
                               bool commit) const
{
    // The receipt's statements travel together, kept prepared since they are the same text save after save;
    // a group ends at a statement that must change a row, so nothing after it runs when it changes none.
    QList<db::GroupedStatement> group;
    QList<TableRows> waiting;
    for (const Statement& statement : statements_) {
        if (statement.row) {
            // Rows belong together when their SQL text is identical. Rows queued as A1, B1, A2
            // therefore leave as A1, A2, B1.
            auto table = std::find_if(waiting.begin(), waiting.end(),
                                      [&statement](const TableRows& t) { return t.sql == statement.sql; });
            if (table == waiting.end())
                table = waiting.insert(waiting.end(), TableRows{statement.sql, {}});
            table->rows.append(boundParams(statement.params));
            continue;
        }
        // Waiting rows go in ahead of a plain statement, so it finds the rows queued before it
        // already inserted.
        appendRows(waiting, group);
        group.append({statement.sql, boundParams(statement.params)});
        if (statement.noRowMessage.isEmpty())
            continue;
        // The checked statement was appended last, so the last outcome is its own. Statements
        // earlier in the group have run by the time the exception is raised, and undoing them is
        // left to the caller's transaction.
        const QList<db::StatementOutcome> outcomes = connection.runTogether(group);
        group.clear();
        if (outcomes.last().changed == 0)
            throw Exception(statement.noRowMessage);
    }
    appendRows(waiting, group);
    group += following;
    // The commit is sent even when the group is empty, since the transaction must still end.
    // Without a commit, an empty group causes no call at all.
    if (commit)
        connection.commitWith(group);
    else if (!group.isEmpty())
        connection.runTogether(group);
}

QString SaveOrderBatch::literal(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("null");
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toPlainString();
    if (value.metaType() == QMetaType::fromType<Percent>())
        return value.value<Percent>().toPlainString();
    if (value.metaType() == QMetaType::fromType<Quantity>())
        return value.value<Quantity>().toPlainString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding noise, so 0.1 is written as 0.1.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
               QLatin1Char('\'');
    default:
        // Doubling keeps an apostrophe from ending the literal: Rock'n'roll becomes
        // 'Rock''n''roll'.
        return QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    }
}

QString SaveOrderBatch::literalText() const
{
    QStringList lines;
    for (const Statement& statement : statements_) {
        QString text;
        int next = 0;
        for (const QChar c : statement.sql) {
            // Replaces placeholders from left to right: "A = ? AND B = ?" with 5 and true gives "A
            // = 5 AND B = 1". Only the statement's own text is scanned, so a question mark inside
            // a value is left alone, as is a placeholder with no value left.
            if (c == QLatin1Char('?') && next < statement.params.size())
                text += literal(statement.params.at(next++));
            else
                text += c;
        }
        lines.append(text);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
