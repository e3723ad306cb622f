#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The one query of the sales statistics, built from the report and the period pressed, and its rows with
// the figures rounded as the window shows them.
class StatisticsQuery
{
public:
    enum class Report
    {
        Hour,
        Employee,
        Top10,
        Group,
        Product,
        Category
    };
    enum class Period
    {
        Settlement,
        Week,
        Month,
        Year,
        DateInterval
    };

    struct Row
    {
        QString key;  // the hour, clerk, product or category
        QString name; // the product's or group's name where the report has one
        Quantity antall;
        Money omsetning; // whole kroner, halves away from zero
        Money snittsalg; // whole kroner; zero in the product reports
    };

    Report report = Report::Hour;
    Period period = Period::Settlement;
    // The interval of "Oppgi dato", the end excluded.
    QDateTime from;
    QDateTime to;
    // The product of the "Vare" report.
    QString productId;

    // The visible column heads of the report, in order.
    QStringList columns() const;
    QList<Row> run(db::Connection& connection) const;

    // ΣOmsetning / ΣAntall, or 0 when the count is 0.
    static Money average(const QList<Row>& rows);
};
