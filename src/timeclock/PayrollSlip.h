#pragma once

#include <QDate>
#include <QString>

struct TimeApprovalServices;

// The slip that tells the hours are (or are no longer) ready for payroll: printed on the receipt printer and
// kept in the program folder as "Timelog/<ddMMyyyyhhmmss>.txt".
namespace PayrollSlip {

// Prints and saves the slip; returns the file's path. Raises when the file cannot be written.
QString Print(TimeApprovalServices& services, bool ready, const QString& approver, const QDate& readyUntil);

} // namespace PayrollSlip
