/*
 * Connects the shop's parking and fetching rules to the demo till. The object passes itself to
 * both rule classes as their journal, display, text entry and host, so their callbacks end up in
 * the till's screen and journal or do nothing. The till and the journal are held by reference and
 * must outlive it.
 */
#include "DemoParking.h"

#include "DemoTill.h"
#include "frame/data/Logg.h"
#include "frame/Exception.h"
#include "sales/FetchParkedSale.h"
#include "sales/ParkOrder.h"

DemoParking::DemoParking(db::Connection& connection, TLogg& journal, const Clock& clock, DemoTill& till)
    : connection_(connection)
    , journal_(journal)
    , till_(till)
    , parked_(connection)
{
    // The settings are copied once, so a later change on the screen does not reach the parking
    // rules.
    const SalesScreenSettings& screen = till.screen().settings();
    ParkingSettings settings;
    settings.MaxParkCount = screen.MaxParkCount;
    settings.AutoNewOrderOnPark = screen.AutoNewOrderOnPark;
    park_ =
        std::make_unique<TParkOrder>(ParkOrderServices{parked_, *this, *this, *this, *this, clock}, settings);
    fetch_ = std::make_unique<TFetchParkedSale>(FetchParkedSaleServices{connection_, parked_, *this, *this});
}

// Defined here because the header only forward-declares the two rule classes, and unique_ptr needs
// their full types to delete them.
DemoParking::~DemoParking() = default;

qint64 DemoParking::park()
{
    ReceiptTables& tables = till_.screen().ordre().tables;
    // Read before parking, since the rules may call AutoNewOrderRequested and put another receipt
    // on the screen.
    const qint64 orId = tables.memOrdre.asInteger(QStringLiteral("Or_Id"));
    if (!park_->CanParkOrder(tables) || !park_->actiParkOrderExecute(tables, ParkingFacts{}))
        throw Exception(QStringLiteral("Bongen ble ikke parkert"));
    return orId;
}

void DemoParking::fetch(qint64 Or_Id)
{
    if (!fetch_->FetchParkedReceipt(Or_Id))
        throw Exception(QStringLiteral("Den parkerte bongen ble ikke hentet"));
    // The totals are recalculated once the fetched rows are in the tables, before a line is
    // selected.
    till_.screen().ordre().CalcTotals();
    till_.screen().selectLine(0);
}

void DemoParking::setMerknader(const QString& remark)
{
    journal_.setMerknader(remark);
}

void DemoParking::OrderParked(const QString& An_Id)
{
    journal_.OrderParked(An_Id);
}

void DemoParking::OrderUnParked(const QString& An_Id)
{
    journal_.OrderUnParked(An_Id);
}

void DemoParking::AutoNewOrderRequested()
{
    till_.screen().actiNewOrderExecute();
}

// The till's screen stands on a new, empty receipt between sales; the parked receipt takes its place.
ReceiptTables* DemoParking::NewOrder(const QString&, const QString&)
{
    return &till_.screen().ordre().tables;
}
