#pragma once

#include "reports/PeriodChoice.h"
#include "reports/ReportDocument.h"

namespace db {
class Connection;
}

// The layout of the electronic journal: each receipt of the selection with its lines, reasons, total
// and payments.
class TfrmSladrerullQR
{
public:
    explicit TfrmSladrerullQR(db::Connection& connection)
        : connection_(connection)
    {}

    // The pages of the receipts that the condition on ORDRE selects, in receipt order.
    ReportDocument Build(const SqlCondition& selection);

private:
    db::Connection& connection_;
};
