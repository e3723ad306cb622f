#pragma once

#include <QString>

class ComplaintTables;
namespace db {
class Connection;
}

// The booking of a stored complaint in the back office's database: in one transaction of its own
// session, the temporary tables filled with the complaint's rows, then its procedure, which takes them over.
class ComplaintBooking
{
public:
    struct Header
    {
        qint64 REK_ID = 0;
        QString REK_AVDNR;
        QString REK_KASSENR;
        QString REK_AN_ID;
    };

    // Raises the database's error after rolling back.
    static void Book(db::Connection& backOffice, const Header& header, const ComplaintTables& tables);
};
