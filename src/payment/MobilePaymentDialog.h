#pragma once

#include "frame/Money.h"

#include <QString>

// The four modes of the Vipps and Swish dialogs: two modal inputs, two modeless waits.
enum class TDlgMode
{
    modGetPhoneNumber,
    modGetRefundDetails,
    modInTransaction,
    modCancelling
};

// What a mobile-payment adapter asks of its dialog. The waiting modes keep the dialog shown without
// blocking; its "Avbryt" then only raises the cancel flag, which setting a mode clears.
class IMobilePaymentDialog
{
public:
    virtual ~IMobilePaymentDialog() = default;

    // Modal; true when closed with OK.
    virtual bool AskForPhoneNumber(Money amount, const QString& phoneNumber) = 0;
    virtual bool AskForOrderNumber(Money amount, const QString& orderNumber) = 0;
    // Modeless: shows the dialog in a waiting mode, or only changes the mode while it is shown.
    virtual void SetMode(TDlgMode mode) = 0;

    // The phone number as the service takes it (for Swish with its country prefix).
    virtual QString PhoneNumber() const = 0;
    virtual QString OrderNumber() const = 0;
    virtual bool CancelRequested() const = 0;
};
