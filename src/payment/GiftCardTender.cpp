/*
 * Pays with a gift card by running the dialog and redeeming the voucher it found, and turns an
 * Exception along the way into a refusal with the same text.
 */
#include "payment/GiftCardTender.h"

#include "frame/Exception.h"
#include "payment/VoucherDialogs.h"

TenderResult GiftCardTender::pay(TenderPayment& payment)
{
    try {
        if (payment.CollectedAmount.isZero())
            throw Exception(QStringLiteral("Beløpet kan ikke være 0"));
        const TGavekortResult result = dialog_.Execute(payment);
        // Thrown before RedeemVoucher, so a cancelled dialog redeems nothing.
        if (result == gkrCancel)
            throw Exception(QStringLiteral("Betaling med gavekort ble avbrutt"));
        RedeemVoucher(payment, dialog_.Found(), result == gkrUseOld, dialog_.KeyIsIdOnly(), payments_);
        return TenderResult::done();
    } catch (const Exception& e) {
        return TenderResult::refused(e.message());
    }
}
