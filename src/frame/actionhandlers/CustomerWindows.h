#pragma once

#include "frame/actionhandlers/Unavailable.h"

#include <memory>
#include <QString>

// "Lojale kunder": the member window of the coupon service, with its own coupon table.
class ILoyalCustomersDialog
{
public:
    virtual ~ILoyalCustomersDialog() = default;

    virtual void SetAvdNr(const QString& fAvdNr) = 0;
    // Starts with an empty coupon table; true after OK.
    virtual bool Execute() = 0;
    // The member number chosen; blank when none.
    virtual QString OculosKundenr() const = 0;
    // Fetches the member's coupons into the dialog's table.
    virtual bool OculosCoupons(const QString& memberNumber) = 0;
};

// The windows of customers and loyalty.
class ICustomerWindows
{
public:
    virtual ~ICustomerWindows() = default;

    // TfrmLojaleKunderDlg; null when there is none.
    virtual std::unique_ptr<ILoyalCustomersDialog> CreateLojaleKunderDlg() = 0;
};

class UnavailableCustomerWindows final : public ICustomerWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    std::unique_ptr<ILoyalCustomersDialog> CreateLojaleKunderDlg() override
    {
        tell();
        return nullptr;
    }
};
