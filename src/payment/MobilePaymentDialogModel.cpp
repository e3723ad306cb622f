/*
 * Holds the dialog's state without touching a widget: the window passes in the mode and the typed
 * text and reads back whether OK is allowed and what status to show.
 */
#include "payment/MobilePaymentDialogModel.h"

MobilePaymentDialogModel::MobilePaymentDialogModel(Provider provider)
    : provider_(std::move(provider))
{}

void MobilePaymentDialogModel::SetMode(TDlgMode mode)
{
    // "Avbryt" pressed while a request of the same wait is under way is kept for the next check.
    if (mode != mode_)
        cancelRequested_ = false;
    mode_ = mode;
}

bool MobilePaymentDialogModel::OkEnabled() const
{
    switch (mode_) {
    case TDlgMode::modGetPhoneNumber:
        // Strictly longer: with a limit of 7, eight characters enable OK and seven do not.
        return phone_.trimmed().size() > provider_.phoneLengthAbove;
    case TDlgMode::modGetRefundDetails:
        // An exact match after trimming: 20 characters for Vipps, 32 for Swish.
        return order_.trimmed().size() == provider_.referenceLength;
    default:
        return false;
    }
}

QString MobilePaymentDialogModel::StatusText() const
{
    switch (mode_) {
    case TDlgMode::modInTransaction:
        return QStringLiteral("Venter på svar fra %1. Vennligst vent :-)").arg(provider_.name);
    case TDlgMode::modCancelling:
        return QStringLiteral("Avbryter, vennligst vent...");
    default:
        return QString();
    }
}

QString MobilePaymentDialogModel::PhoneNumber() const
{
    const QString phone = phone_.trimmed();
    if (provider_.phonePrefix.isEmpty())
        return phone;
    // With the prefix "46", "0701234567" becomes "46701234567"; only one leading zero is dropped.
    return provider_.phonePrefix + (phone.startsWith(QLatin1Char('0')) ? phone.mid(1) : phone);
}
