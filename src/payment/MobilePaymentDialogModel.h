#pragma once

#include "payment/MobilePaymentDialog.h"

// The state of a Vipps or Swish dialog: its mode, what the operator typed, the cancel flag and when OK may
// be pressed. The window shows it; the rules live here.
class MobilePaymentDialogModel
{
public:
    struct Provider
    {
        QString name;                    // "Vipps", "Swish"
        int referenceLength = 20;        // the length of a payment reference to refund
        int phoneLengthAbove = 7;        // OK needs a phone text longer than this
        QString phonePrefix;             // the country code the service wants in front ("46"), or none
        bool lettersInReference = false; // the reference to refund is typed on the full keyboard
    };
    static Provider Vipps() { return {QStringLiteral("Vipps"), 20, 7, QString(), false}; }
    static Provider Swish() { return {QStringLiteral("Swish"), 32, 7, QStringLiteral("46"), true}; }

    explicit MobilePaymentDialogModel(Provider provider);

    // Stores the mode; another mode than the one shown clears the cancel flag.
    void SetMode(TDlgMode mode);
    TDlgMode Mode() const { return mode_; }

    void SetPhoneText(const QString& text) { phone_ = text; }
    QString PhoneText() const { return phone_; }
    // The phone as the service takes it: with a prefix, a leading "0" gives way to it.
    QString PhoneNumber() const;
    const QString& PhonePrefix() const { return provider_.phonePrefix; }
    bool LettersInReference() const { return provider_.lettersInReference; }
    void SetOrderText(const QString& text) { order_ = text; }
    QString OrderText() const { return order_; }

    void RequestCancel() { cancelRequested_ = true; }
    bool CancelRequested() const { return cancelRequested_; }

    bool OkEnabled() const;
    // The status line of the waiting modes; empty in the input modes.
    QString StatusText() const;
    bool InputMode() const
    {
        return mode_ == TDlgMode::modGetPhoneNumber || mode_ == TDlgMode::modGetRefundDetails;
    }

private:
    const Provider provider_;
    TDlgMode mode_ = TDlgMode::modGetPhoneNumber;
    QString phone_;
    QString order_;
    bool cancelRequested_ = false;
};
