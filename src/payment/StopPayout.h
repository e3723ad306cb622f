#pragma once

#include "payment/StoppedPayouts.h"

#include <optional>
#include <QString>

namespace db {
class Connection;
}
class Prompter;

// The logged-in employee of the stop.
struct StopEmployee
{
    QString An_Id;
    QString An_Navn;
};

// What the stop needs of the main window.
class IStopPayoutSurroundings
{
public:
    virtual ~IStopPayoutSurroundings() = default;
    // The login at the access level; none when refused.
    virtual std::optional<StopEmployee> Login(int level, const QString& Default_An_Id) = 0;
    virtual bool SalesActionEnabled() = 0;
    virtual void HideFunctionGroups() = 0;
    // A new sale for the employee carrying the payout as its ReimbursementUb_Bt_Id, turned into the
    // reversal of the receipt when Or_Id is not -1. Raises when it cannot be opened.
    virtual void OpenSale(const StopEmployee& employee, qint64 Ub_Bt_Id, qint64 Or_Id) = 0;
};

// The rules of TfrmStoppUtbetalingDlg.
class StopPayout
{
public:
    StopPayout(db::Connection& connection, IStopPayoutSurroundings& surroundings, Prompter& prompter,
               int CancelReimbursementLevel);

    // The login; false when it was refused (the dialog is then not shown).
    bool Login(const QString& Default_An_Id);

    QString meKvitteringsnr;
    bool stopButtonsEnabled = false;
    QString Navn, Konto;
    Money Belop;
    qint64 CurrentOr_Id = -1;
    qint64 Cancelled_Ub_Bt_Id = -1;

    // "Finn bong"; raises for a number that is not one.
    void FinnBong();
    // "Stopp utbetaling" and "Stopp utbetaling og lag ny bong": true when the dialog closes with OK.
    bool Stop(bool andNewSale);

private:
    db::Connection& connection_;
    IStopPayoutSurroundings& surroundings_;
    Prompter& prompter_;
    int level_;
    StopEmployee employee_;
    std::optional<StoppablePayout> found_;
};
