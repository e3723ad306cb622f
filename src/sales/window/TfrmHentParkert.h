#pragma once

#include "sales/ParkingServices.h"

#include <exception>
#include <functional>
#include <QDialog>

class TfrmOrdre;
class TLogg;
namespace db {
class Connection;
}

// What the fetch window reaches of the main window.
struct ParkedSalesServices
{
    db::Connection& connection;
    TLogg& journal;
    // A new sales window for the clerk with receipt numbering off; none when it did not open. Refusals raise.
    std::function<TfrmOrdre*(const QString& An_Id, const QString& An_Navn)> newOrder;
    // The main window's "Hent parkert".
    std::function<void(bool visible)> setUnParkVisible;
};

// "Hent parkert salg": one button per parked receipt; the one touched continues on a new sales window of the
// clerk who parked it.
class TfrmHentParkert final : public QDialog, private IParkingJournal, private IParkingHost
{
    Q_OBJECT

public:
    explicit TfrmHentParkert(ParkedSalesServices services, QWidget* parent = nullptr);

    // Modal. A failed fetch closes the window and raises here, its receipt still parked.
    void Execute();

private:
    void fetch(qint64 Or_Id);

    // ---- IParkingJournal ----
    void setMerknader(const QString& remark) override;
    void OrderParked(const QString& An_Id) override;
    void OrderUnParked(const QString& An_Id) override;
    // ---- IParkingHost ----
    void SetUnParkVisible(bool visible) override;
    void AutoNewOrderRequested() override {}
    // The sales window hides it itself when it opens.
    void HideRightPanel() override {}
    ReceiptTables* NewOrder(const QString& An_Id, const QString& An_Navn) override;

    ParkedSalesServices services_;
    TfrmOrdre* opened_ = nullptr;
    std::exception_ptr failure_;
};
