#pragma once

#include "sales/ParkedReceipts.h"
#include "sales/ParkingServices.h"

#include <memory>

class Clock;
class DemoTill;
class TFetchParkedSale;
class TLogg;
class TParkOrder;
namespace db {
class Connection;
}

// "Parkere" and "Hent parkert" on the demo till: the receipt put aside in the shop database, and fetched back
// onto the till's screen later.
class DemoParking final : private IParkingJournal,
                          private IParkingDisplay,
                          private IParkingTextEntry,
                          private IParkingHost
{
public:
    DemoParking(db::Connection& connection, TLogg& journal, const Clock& clock, DemoTill& till);
    ~DemoParking() override;

    // Parks the open receipt and opens the next one; the parked receipt's number.
    qint64 park();
    // Puts the parked receipt back on the till's screen.
    void fetch(qint64 Or_Id);

private:
    void setMerknader(const QString& remark) override;
    void OrderParked(const QString& An_Id) override;
    void OrderUnParked(const QString& An_Id) override;
    void GetWelcomeMsg(QString&, QString&) const override {}
    void DisplayText(const QString&, const QString&) override {}
    void DisplayText(const QString&, const QString&, const QDateTime&) override {}
    QString VelgTekst(const QString&, const QString&, const QString&, bool, bool) override { return {}; }
    void SetUnParkVisible(bool) override {}
    void AutoNewOrderRequested() override;
    void HideRightPanel() override {}
    ReceiptTables* NewOrder(const QString& An_Id, const QString& An_Navn) override;

    db::Connection& connection_;
    TLogg& journal_;
    DemoTill& till_;
    ParkedReceipts parked_;
    std::unique_ptr<TParkOrder> park_;
    std::unique_ptr<TFetchParkedSale> fetch_;
};
