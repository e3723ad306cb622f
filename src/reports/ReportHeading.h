#pragma once

#include "reports/ReportBand.h"

namespace db {
class Connection;
}

// The shop as the page heads and feet of the reports show it, from the settings row.
class ReportHeading
{
public:
    static ReportHeading read(db::Connection& connection);

    QString IN_NAVN;
    QString IN_AVDNR;
    QString IN_KASSENR;
    // Name, a comma and the address.
    QString NavnOgAdresse;

    // Title (bold, larger), an optional subtitle, "Side" with the page number on the right, the department
    // and the till.
    ReportBand pageHeader(const QString& title, const QString& subtitle, int pageNumber) const;
    // The shop's name on the left (when shown) and "LumoraPOS" on the right.
    ReportBand pageFooter(bool withShopName) const;
};
