#pragma once

#include "reports/ReportDocument.h"

#include <optional>
#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// "Lønnsregistrering": the time list of a period, one line per employee (or per employee and day with the
// details), with a column of hours for the standard code ("FAST") and one for each other summing time code,
// made from the shop's time codes at run time, and their totals.
class TQRLonnsRegForm
{
public:
    struct Selection
    {
        QDate FraDato;
        QDate TilDato;
        bool Detaljer = false;
        // None: every employee.
        std::optional<QString> An_Id;
        QString approver;
        QDateTime printedAt;
    };

    explicit TQRLonnsRegForm(db::Connection& connection)
        : connection_(connection)
    {}

    ReportDocument Build(const Selection& selection);

private:
    QStringList detailLines(const QString& An_Id, const QDate& day);

    db::Connection& connection_;
};
