/*
 * Builds a pivot table in memory. One query fetches the time per stamp and time code, a map adds
 * it up per employee (and day) and summing code, and the result is then laid out with one column
 * per code. The list of codes is read first and fixes both the column names and the order of the
 * cells.
 */
#include "frame/routines/LagLonnsliste.h"

#include "frame/routines/TimeParts.h"

#include <map>
#include <tuple>

namespace routines {

namespace {

constexpr qint64 MSecsPerHour = 60 * 60 * 1000;

// A time code without a summing code gets a column under its own number. DISTINCT keeps codes that
// share a summing code from giving the same column twice.
QList<int> summingCodes(db::Connection& connection)
{
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT DISTINCT COALESCE(TK_SUMMER_TK_ID, TK_ID) AS CODE FROM TIMEKODE ORDER BY 1"));
    QList<int> codes;
    for (int i = 0; i < rows.size(); ++i)
        codes.append(rows.value(i, 0).toInt());
    return codes;
}

// Hours to two decimals, a half hundredth away from zero.
double hoursOf(Duration length)
{
    const qint64 ms = length.count();
    // Integer division cuts towards zero, so the half is added with the sign of the length. 18
    // seconds are 18000 ms: (1800000 + 1800000) / 3600000 = 1, so 0.01 hours, and -18 seconds give
    // -0.01.
    const qint64 hundredths = (ms * 100 + (ms >= 0 ? MSecsPerHour / 2 : -MSecsPerHour / 2)) / MSecsPerHour;
    return double(hundredths) / 100.0;
}

// One row of the list while it is being added up. hours has an entry only for codes that occurred,
// which is how a cell without time becomes NULL instead of 0.
struct Line
{
    QString name;
    std::map<int, Duration> hours;
};

} // namespace

db::Rows LagLonnsliste(db::Connection& connection, const QDateTime& FraDato, const QDateTime& TilDato,
                       bool Detaljert, const std::optional<QString>& An_IdFilter)
{
    const QList<int> codes = summingCodes(connection);

    QString sql = QStringLiteral(
        "SELECT a.AN_ID, a.AN_NAVN, COALESCE(t.TI_KORRIGERTTIDINN, t.TI_TIDINN) AS TIDINN, "
        "k.TK_SUMMER_TK_ID, "
        "p.TPK_TID "
        "FROM TIMER t JOIN ANSATT a ON a.AN_ID = t.TI_AN_ID "
        "JOIN TIMERPRKODE p ON p.TPK_TI_ID = t.TI_ID JOIN TIMEKODE k ON k.TK_ID = p.TPK_TK_ID "
        "WHERE (t.TI_STATUS & 6) <> 0 AND COALESCE(t.TI_KORRIGERTTIDINN, t.TI_TIDINN) BETWEEN ? AND ? "
        "AND a.AN_NAVN NOT LIKE '%VIKAR%' AND k.TK_SUMMER_TK_ID IS NOT NULL");
    QVariantList params = {FraDato, TilDato};
    if (An_IdFilter) {
        sql += QStringLiteral(" AND a.AN_ID = ?");
        params.append(An_IdFilter->trimmed());
    }
    const db::Rows rows = connection.query(sql, params);

    // Keyed by employee and day, so that the lines come out in that order.
    std::map<std::tuple<QString, QDate>, Line> lines;
    for (int i = 0; i < rows.size(); ++i) {
        const QString employee = rows.value(i, QStringLiteral("AN_ID")).toString().trimmed();
        // Without detail every stamp gets the same invalid date, so all of an employee's days fall
        // under one key; the invalid date later becomes the NULL in DATO.
        const QDate day = Detaljert ? rows.dateTime(i, QStringLiteral("TIDINN")).date() : QDate();
        Line& line = lines[{employee, day}];
        line.name = rows.value(i, QStringLiteral("AN_NAVN")).toString();
        // A code seen for the first time starts at zero. The exact durations are added and only
        // the sum is rounded: two stamps of 20 minutes give 0.67, not 0.33 + 0.33.
        line.hours[rows.value(i, QStringLiteral("TK_SUMMER_TK_ID")).toInt()] +=
            DurationOf(rows.dateTime(i, QStringLiteral("TPK_TID")));
    }

    QStringList columns = {QStringLiteral("AN_ID"), QStringLiteral("AN_NAVN"), QStringLiteral("DATO")};
    for (const int code : codes)
        columns.append(QStringLiteral("TK%1").arg(code));
    QVector<QVariantList> result;
    for (const auto& [key, line] : lines) {
        const QDate& day = std::get<1>(key);
        QVariantList values = {std::get<0>(key), line.name,
                               day.isValid() ? QVariant(day.startOfDay())
                                             : QVariant(QMetaType::fromType<QDateTime>())};
        // Must walk codes in the same order as the column names above, as cells and columns are
        // matched by position.
        for (const int code : codes) {
            const auto found = line.hours.find(code);
            values.append(found == line.hours.end() ? QVariant(QMetaType::fromType<double>())
                                                    : QVariant(hoursOf(found->second)));
        }
        result.append(values);
    }
    return db::Rows(columns, result);
}

} // namespace routines
