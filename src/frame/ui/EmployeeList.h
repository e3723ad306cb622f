#pragma once

#include "frame/db/Connection.h"

#include <QStringList>

// The employees the employee picker offers: per department, active ones unless told otherwise,
// without the extra cards ("Ekstra...").
class EmployeeList
{
public:
    explicit EmployeeList(db::Connection& connection)
        : connection_(connection)
    {}

    // The departments that have employees, in ascending order.
    QStringList departments();
    // The till's own department (the settings row's IN_AVDNR); empty when there is none.
    QString ownDepartment();
    // The entry of the list that is the till's own department (the last when several); -1 when none.
    static int ownDepartmentIndex(const QStringList& departments, const QString& ownDepartment);

    // Rows with AN_ID, AN_NAVN and AN_AKTIV, ordered by name.
    db::Rows employees(const QString& department, bool includeInactive);

    // Why the employee cannot be chosen; empty when it can.
    static QString refusal(bool active, bool canSelectInactive);

private:
    db::Connection& connection_;
};
