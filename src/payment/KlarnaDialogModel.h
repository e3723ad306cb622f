#pragma once

#include "payment/MobilePaymentDialog.h"

#include <QString>

// The state of the Klarna dialog: its mode, the country prefix and phone the operator may both edit, the
// order to refund, the cancel flag and when OK may be pressed. The window shows it; the rules live here.
class KlarnaDialogModel
{
public:
    // "NO" +47, "SE" +46, "FI" +358, "EE" +372, in any case; another country has no prefix.
    void SetCountryCode(const QString& countryCode);
    // Spaces go; a known prefix, with its "+" or, on a number of more than 9 characters, without it, is
    // split off into the prefix. Any other number is kept whole and the prefix stays.
    void SetPhoneNumber(const QString& number);

    void SetPrefix(const QString& prefix) { prefix_ = prefix; }
    const QString& Prefix() const { return prefix_; }
    void SetPhoneText(const QString& text) { phone_ = text; }
    const QString& PhoneText() const { return phone_; }
    QString PhoneNumberWithPrefix() const { return prefix_ + phone_; }
    void SetOrderText(const QString& text) { order_ = text; }
    const QString& OrderText() const { return order_; }

    // Stores the mode; another mode than the one shown clears the cancel flag.
    void SetMode(TDlgMode mode);
    TDlgMode Mode() const { return mode_; }
    bool InputMode() const
    {
        return mode_ == TDlgMode::modGetPhoneNumber || mode_ == TDlgMode::modGetRefundDetails;
    }
    void RequestCancel() { cancelRequested_ = true; }
    bool CancelRequested() const { return cancelRequested_; }

    // More than 7 characters of phone, the prefix not counted; a reference that is not blank.
    bool OkEnabled() const;

private:
    TDlgMode mode_ = TDlgMode::modGetPhoneNumber;
    QString prefix_;
    QString phone_;
    QString order_;
    bool cancelRequested_ = false;
};
