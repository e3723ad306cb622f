#pragma once

#include "reports/PeriodChoice.h"
#include "reports/ReportDocument.h"

namespace db {
class Connection;
}

// The two layouts of completed sales per credited clerk: per tender, or per item category.
class TfrmSalgPrEkspeditorQR
{
public:
    enum class Kind
    {
        Tender,
        Category
    };

    TfrmSalgPrEkspeditorQR(db::Connection& connection, Kind kind)
        : connection_(connection)
        , kind_(kind)
    {}

    static QString Title(Kind kind);

    ReportDocument Build(const SqlCondition& selection);

private:
    struct Row
    {
        QString anId;
        QString anNavn;
        QString group;
        Money amount;
    };
    QList<Row> tenderRows(const SqlCondition& selection);
    QList<Row> categoryRows(const SqlCondition& selection);

    db::Connection& connection_;
    Kind kind_;
};
