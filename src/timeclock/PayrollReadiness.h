#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// A stamp that holds back the payroll mark: still open, or neither approved nor rejected.
struct PayrollHold
{
    QString An_Id;
    QString An_Navn;
    QDateTime Inn;
    QDateTime Ut;
    QString Status;
};

// The stamps up to the moment that must be settled before the hours are marked ready for payroll. An open
// stamp already uploaded holds nothing back.
QList<PayrollHold> PayrollHolds(db::Connection& connection, const QDateTime& until);
