#pragma once

#include "reports/ReportDocument.h"

namespace db {
class Connection;
}
struct Quote;

// The built-in printed quote: the shop's letterhead with an optional logo, the customer, one row per line
// and the total.
class TfrmTilbudQR
{
public:
    // logoFile: a picture to print at the top; none when empty or missing.
    TfrmTilbudQR(db::Connection& shop, QString logoFile)
        : shop_(shop)
        , logoFile_(std::move(logoFile))
    {}

    ReportDocument Build(const Quote& quote) const;

private:
    db::Connection& shop_;
    QString logoFile_;
};
