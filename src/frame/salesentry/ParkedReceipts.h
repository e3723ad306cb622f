#pragma once

#include <QList>
#include <QString>

class TLogg;

namespace db {
class Connection;
}

// One parked receipt as the fetch window offers it.
struct ParkedReceipt
{
    qint64 Or_Id = 0;
    QString An_Id; // the clerk who parked it
    // The button text: the parking text, two blanks and the clerk's name.
    QString caption;
    // The names of the receipt's lines.
    QString POR_BESKRIVELSE;
};

// The parked receipts in the shop database, for the fetch window: which ones there are, and taking one out
// of the table once its sales screen holds it again.
class ParkedReceipts
{
public:
    ParkedReceipts(db::Connection& connection, TLogg& journal);

    // In receipt order. Database errors raise.
    QList<ParkedReceipt> List();

    // The receipt's rows leave the table and the fetch is journaled, in one transaction; true while other
    // receipts stay parked (the fetch action stays offered).
    bool Fetched(const ParkedReceipt& receipt);

private:
    db::Connection& connection_;
    TLogg& journal_;
};
