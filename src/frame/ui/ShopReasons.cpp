/*
 * Reads the reasons a clerk can pick, from the shop database or from the back office service. Both
 * sources take the type's name from the shop database through one helper. The shop's list is
 * sorted by a user's setting, which is checked against the table's columns before it becomes part
 * of the statement.
 */
#include "frame/ui/ShopReasons.h"

#include "frame/db/Connection.h"

#include <QRegularExpression>

namespace {
const QString DefaultOrder = QStringLiteral("GR_ID");

QString reasonTypeName(db::Connection& connection, int reasonType)
{
    return connection.query(QStringLiteral("SELECT GT_NAVN FROM GRUNNTYPE WHERE GT_ID = ?"), {reasonType})
        .first(QStringLiteral("GT_NAVN"))
        .toString()
        .trimmed();
}
} // namespace

ShopReasons::ShopReasons(db::Connection& connection, const QString& orderFieldNames)
    : connection_(connection)
    , orderFieldNames_(orderFieldNames.trimmed())
{}

QString ShopReasons::typeName(int reasonType)
{
    return reasonTypeName(connection_, reasonType);
}

QString ShopReasons::orderBy()
{
    // A blank setting was trimmed to empty by the constructor and costs no extra query.
    if (orderFieldNames_.isEmpty())
        return DefaultOrder;
    // The order is written into the statement, so it is rebuilt from the table's own column names.
    const QStringList columns =
        connection_.query(QStringLiteral("SELECT * FROM GRUNN WHERE 1 = 0")).columns();
    // One item is a single word with an optional direction, so expressions, quotes and dotted
    // names do not match.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\w+)(?:\\s+(ASC|DESC))?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList order;
    for (const QString& part : orderFieldNames_.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = item.match(part);
        // One bad item, even the empty one after a trailing comma, discards the whole setting.
        if (!match.hasMatch())
            return DefaultOrder;
        const auto column = std::find_if(columns.begin(), columns.end(), [&](const QString& name) {
            return name.compare(match.captured(1), Qt::CaseInsensitive) == 0;
        });
        if (column == columns.end())
            return DefaultOrder;
        // Empty values first going up and last going down, on both engines alike.
        const bool descending = match.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        // With a column GR_NAVN, "gr_navn desc" becomes "GR_NAVN DESC NULLS LAST"; the name is
        // taken from the table, not from the setting.
        order.append(*column +
                     (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST")));
    }
    return order.join(QStringLiteral(", "));
}

QVector<Reason> ShopReasons::reasons(int reasonType)
{
    // A reason with no active flag counts as active. A NULL name fails the TRIM comparison and is
    // left out like a blank one.
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT GR_ID, GR_NAVN FROM GRUNN WHERE GR_GT_ID = ? AND (GR_AKTIV IS NULL OR GR_AKTIV = 1) "
            "AND TRIM(GR_NAVN) <> '' ORDER BY ") +
            orderBy(),
        {reasonType});
    QVector<Reason> result;
    for (int row = 0; row < rows.size(); ++row)
        result.append({rows.value(row, QStringLiteral("GR_ID")).toInt(),
                       rows.value(row, QStringLiteral("GR_NAVN")).toString().trimmed()});
    return result;
}

QString BackOfficeReasons::typeName(int reasonType)
{
    return reasonTypeName(connection_, reasonType);
}

QVector<Reason> BackOfficeReasons::reasons(int reasonType)
{
    // The service takes a list of types; this asks for one and keeps the order of the answer.
    QVector<Reason> result = service_.activeReasons({reasonType}, TimeoutMs);
    for (Reason& reason : result)
        reason.name = reason.name.trimmed();
    return result;
}
