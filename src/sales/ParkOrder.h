#pragma once

#include "sales/ParkingServices.h"

class Clock;
class ParkedReceipts;
class ReceiptTables;

struct ParkingSettings
{
    int MaxParkCount = 0;                 // "General"/"MaxParkCount"
    QString AskForInfoOnParkOrderCaption; // "General"/"AskForInfoOnParkOrderCaption"; empty: no text asked
    bool AutoNewOrderOnPark = true;       // "General"/"AutoNewOrderOnPark"
};

// What the sales screen knows of the sale when the clerk parks it.
struct ParkingFacts
{
    bool internetOrderPaymentOrResume = false;
    bool hasComplaint = false;
};

struct ParkOrderServices
{
    ParkedReceipts& parked;
    IParkingJournal& journal;
    IParkingDisplay& display;
    IParkingTextEntry& textEntry;
    IParkingHost& host;
    const Clock& clock;
};

// The action "Parkere": puts the receipt aside in the shop database so the clerk can serve the next
// customer.
class TParkOrder
{
public:
    static constexpr int WelcomeDelayMs = 2000;

    TParkOrder(ParkOrderServices services, ParkingSettings settings);

    // Fewer receipts parked than allowed and at least one line.
    bool CanParkOrder(const ReceiptTables& tables);
    // Rows with POR_TABELLNAVN 'memOrdre'.
    int GetParkedOrderCount();

    // True when the receipt was parked and the screen is to close; false when the clerk cancelled the
    // parking text. Refusals raise with their text and leave the receipt as it was.
    bool actiParkOrderExecute(ReceiptTables& tables, const ParkingFacts& facts);
    // False when no text was given.
    bool AskParkingInfo(const ReceiptTables& tables, QString& Info);

private:
    bool ParkOrder(ReceiptTables& tables, const ParkingFacts& facts);

    ParkOrderServices services_;
    ParkingSettings settings_;
};
