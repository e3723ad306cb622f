#pragma once

#include "reports/PeriodChoice.h"
#include "reports/ReportDocument.h"

#include <optional>

namespace db {
class Connection;
}

// "Ekstrasalg": per clerk the receipts, the extra items sold and the extra items per hundred receipts, the
// best clerk first.
class TfrmMersalgQR
{
public:
    // The products that count as extra items: the lines flagged as upsell lines, or a range of product
    // numbers by the database's text order.
    struct Products
    {
        std::optional<std::pair<QString, QString>> range;
        QString label;
    };

    explicit TfrmMersalgQR(db::Connection& connection)
        : connection_(connection)
    {}

    ReportDocument Build(const Products& products, const SqlCondition& period, const QString& periodLabel);

private:
    db::Connection& connection_;
};
