#pragma once

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// Why hours of the employee in the period cannot be entered or changed: "Ikke mulig, fordi den ansatte er
// innstemplet (...)" while a shift that started in it or before it has no clock-out; empty when they can.
QString CheckIfArbPlanEditIsAllowed(db::Connection& connection, const QString& An_Id,
                                    const QDateTime& AToDate, const QDateTime& AFromDate);
