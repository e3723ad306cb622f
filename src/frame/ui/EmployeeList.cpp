/*
 * Runs the employee picker's queries and holds its small rules for preselecting a department and
 * refusing an employee. Nothing is cached, so each list is read afresh.
 */
#include "frame/ui/EmployeeList.h"

QStringList EmployeeList::departments()
{
    // Filters on neither activity nor name, so a department with only inactive employees is listed
    // too.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT DISTINCT AN_AVDNR FROM ANSATT WHERE AN_AVDNR IS NOT NULL ORDER BY AN_AVDNR"));
    QStringList result;
    for (int row = 0; row < rows.size(); ++row)
        result.append(rows.value(row, 0).toString());
    return result;
}

QString EmployeeList::ownDepartment()
{
    return connection_.query(QStringLiteral("SELECT IN_AVDNR FROM INNSTILLINGER"))
        .first(QStringLiteral("IN_AVDNR"))
        .toString();
}

int EmployeeList::ownDepartmentIndex(const QStringList& departments, const QString& ownDepartment)
{
    int found = -1;
    for (int index = 0; index < departments.size(); ++index) {
        // Trimming both sides lets "12 " match "12".
        if (departments.at(index).trimmed() == ownDepartment.trimmed())
            found = index;
    }
    return found;
}

db::Rows EmployeeList::employees(const QString& department, bool includeInactive)
{
    // A row with a null name is left out too, since NOT LIKE on null is not true.
    QString sql = QStringLiteral("SELECT AN_ID, AN_NAVN, AN_AKTIV FROM ANSATT "
                                 "WHERE AN_AVDNR = ? AND AN_NAVN NOT LIKE 'Ekstra%'");
    // Must be added before ORDER BY to stay part of the WHERE clause.
    if (!includeInactive)
        sql += QStringLiteral(" AND AN_AKTIV = 1");
    sql += QStringLiteral(" ORDER BY AN_NAVN");
    return connection_.query(sql, {department});
}

QString EmployeeList::refusal(bool active, bool canSelectInactive)
{
    if (active || canSelectInactive)
        return QString();
    return QStringLiteral("Du kan ikke velge en ansatt som ikke er aktiv");
}
