#pragma once

#include "frame/actionhandlers/Unavailable.h"

#include <QString>

// The windows of payment at the till that the main window opens.
class IPaymentWindows
{
public:
    virtual ~IPaymentWindows() = default;

    // TfrmStoppUtbetalingDlg: the stopped payouts, modal.
    virtual void ExecuteStoppUtbetaling(const QString& Default_An_Id) = 0;
};

class UnavailablePaymentWindows final : public IPaymentWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    void ExecuteStoppUtbetaling(const QString&) override { tell(); }
};
