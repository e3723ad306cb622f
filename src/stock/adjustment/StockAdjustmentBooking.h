#pragma once

#include "frame/db/Connection.h"

#include <QDate>
#include <QString>
#include <QVariant>

class StockAdjustmentTables;

// A stock adjustment booked in the back office's database: in one session, its temporary tables filled with
// the document's rows, then its procedure, which takes them over. A transfer's procedure answers what it made
// of the transfer.
class StockAdjustmentBooking
{
public:
    // The header's values as the booking sends them on every row.
    struct Header
    {
        QString AVDNR;
        QString KASSENR;
        QString AN_ID;
        QDate TIDSPUNKT;
    };

    // Raises when the procedure is missing, or with the database's error; the transfer's result rows.
    static db::Rows Book(db::Connection& backOffice, const StockAdjustmentTables& tables,
                         const Header& header);
};
