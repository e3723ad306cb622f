#pragma once

#include <QString>

class ComplaintTables;
namespace db {
class Connection;
}

// The complaints of the shop database (reklamasjon, reklamasjonlinje): 1 stored, 2 booked in the back office.
class ComplaintStore
{
public:
    explicit ComplaintStore(db::Connection& connection)
        : connection_(connection)
    {}

    // Stores the lines in one transaction under the complaint's number, a new one when Rek_Id is 0, and
    // gives the lines their numbers; the number stored.
    qint64 Save(ComplaintTables& tables, const QString& An_Id, qint64 Rek_Id);
    // The stored status; 0 when the complaint is not stored.
    int Status(qint64 Rek_Id);
    void SetBooked(qint64 Rek_Id);

private:
    db::Connection& connection_;
};
