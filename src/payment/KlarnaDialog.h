#pragma once

#include "frame/Money.h"
#include "payment/MobilePaymentDialog.h"

#include <QString>

// What the Klarna adapter asks of its dialog: the customer's phone with its country prefix, the order to
// refund, and the session's state shown while the dialog waits without blocking.
class IKlarnaDialog
{
public:
    virtual ~IKlarnaDialog() = default;

    // Splits a known country prefix off the number; the dialog keeps the rest.
    virtual void SetPhoneNumber(const QString& number) = 0;
    // Modal; true when closed with OK.
    virtual bool AskForPhoneNumber(Money amount) = 0;
    virtual bool AskForOrderNumber(const QString& orderNumber, Money amount) = 0;
    // Modeless: shows the dialog in a waiting mode, or only changes the mode while it is shown.
    virtual void SetMode(TDlgMode mode) = 0;
    virtual void SetStatus(const QString& text) = 0;
    // The outcome of the wait, once it has ended; "Avbryt" no longer asks anything then.
    virtual void ShowOutcome(bool paid) = 0;

    virtual QString PhoneNumberWithPrefix() const = 0;
    virtual QString OrderNumber() const = 0;
    virtual bool CancelRequested() const = 0;
};
