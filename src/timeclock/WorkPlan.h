#pragma once

#include <optional>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// One line of the two-week work plan: the planned start and end, whose times of day are the clock times.
struct PlanLine
{
    int AP_ID = 0;
    QDateTime AP_FRAKL;
    QDateTime AP_TILKL;
    QDate AP_FRADATO;
};

// 1 in weeks of odd ISO number, 2 in even ones.
int PlanWeek(const QDate& date);

// Among the employee's active lines of the date's weekday and plan week that plan a start and an end, the
// one from the latest date not after the date; none when the employee has no plan that day.
std::optional<PlanLine> PlanLineInForce(db::Connection& connection, const QString& An_Id, const QDate& date);
