#pragma once

#include "sales/ParkingServices.h"

#include <QList>

namespace db {
class Connection;
}
class ParkedReceipts;

// One parked receipt as the fetch window offers it.
struct ParkedSaleButton
{
    qint64 Or_Id = 0;
    QString caption;     // the parking text and two spaces when there is one, then the clerk's name
    QString description; // the names of the lines
};

struct FetchParkedSaleServices
{
    db::Connection& connection;
    ParkedReceipts& parked;
    IParkingJournal& journal;
    IParkingHost& host;
};

// The rules of the window "Hent parkert salg": the parked receipts as buttons, and the fetch of one onto a
// new sales screen of the clerk who parked it.
class TFetchParkedSale
{
public:
    explicit TFetchParkedSale(FetchParkedSaleServices services);

    QList<ParkedSaleButton> Buttons();
    // The new screen's tables with the receipt restored and its parked rows gone; none when the clerk's
    // login was refused. Raises "Klarte ikke å hente parkert bong fra databasen" for a broken receipt; any
    // failure leaves the parked rows as they were, and the new screen is the caller's to close.
    ReceiptTables* FetchParkedReceipt(qint64 Or_Id);

private:
    FetchParkedSaleServices services_;
};
