/*
 * Transfers a looked-up voucher, or the typed amount for an old-type one, to the payment and
 * refuses a voucher already used in the same sale. The payment's AdditionalData is filled first,
 * because the comparison with the sale's earlier payments works on it; CollectedAmount is set
 * last, so a refusal leaves it unchanged.
 */
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "payment/VoucherDialogs.h"

namespace {

// A table that is not open holds no payments. IDs are compared without surrounding spaces;
// department and till must match too, unless the ID alone names the voucher, since two tills can
// each have a voucher 34.
bool alreadyPays(const db::MemTable& payments, const TAdditionalData& voucher)
{
    if (!payments.active())
        return false;
    const QString id = voucher.ID.trimmed();
    const int idField = payments.fieldIndex(QStringLiteral("GkTg_Id"));
    const int avdField = payments.fieldIndex(QStringLiteral("GkTg_AvdNr"));
    const int kasseField = payments.fieldIndex(QStringLiteral("GkTg_Kassenr"));
    for (int row = 0; row < payments.recordCount(); ++row) {
        if (payments.valueAt(row, idField).toString().trimmed() != id)
            continue;
        if (voucher.KeyIsIdOnly ||
            (payments.valueAt(row, avdField).toString().trimmed() == voucher.AvdNr.trimmed() &&
             payments.valueAt(row, kasseField).toString().trimmed() == voucher.Kassenr.trimmed()))
            return true;
    }
    return false;
}

} // namespace

void RedeemVoucher(TenderPayment& payment, const std::optional<VoucherRow>& found, bool useOld,
                   bool keyIsIdOnly, const db::MemTable& payments)
{
    TAdditionalData& data = payment.AdditionalData;
    // An old-type answer takes the other branch even if a voucher was found.
    if (found && !useOld) {
        data.ID = found->Id;
        data.AvdNr = found->AvdNr.trimmed();
        data.Kassenr = found->Kassenr.trimmed();
        data.Belop = found->Belop;
        data.KeyIsIdOnly = keyIsIdOnly;
    } else {
        if (!payment.CollectedAmount.isPositive())
            throw Exception(QStringLiteral("Beløpet må være høyere enn 0"));
        data.Belop = payment.CollectedAmount;
    }
    // A blank ID is not compared: it would match earlier payments whose voucher fields are blank
    // too, and a second voucher without a number would be refused.
    if (!data.ID.trimmed().isEmpty() && alreadyPays(payments, data))
        throw Exception(QStringLiteral("Du kan ikke benytte samme gavekort/tilgodelapp flere ganger"));
    payment.CollectedAmount = data.Belop;
}
