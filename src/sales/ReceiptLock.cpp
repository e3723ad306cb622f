/*
 * Decides whether the receipt may be changed or replaced; a refusal is thrown, otherwise the
 * caller learns whether to store it as cancelled first.
 */
#include "sales/ReceiptLock.h"

#include "frame/Exception.h"
#include "sales/Ordre.h"

ReceiptLock::ReceiptLock(Ordre& ordre, std::function<bool()> paidAndUnsaved)
    : ordre_(ordre)
    , paidAndUnsaved_(std::move(paidAndUnsaved))
{}

QString ReceiptLock::PaidAndUnsavedText()
{
    return QStringLiteral("Bongen er betalt, men ikke lagret. Trykk Betale for å lagre den");
}

void ReceiptLock::CheckCanChange() const
{
    if (PaidAndUnsaved())
        throw Exception(PaidAndUnsavedText());
}

ReceiptLock::Replacement ReceiptLock::CheckCanReplace() const
{
    CheckCanChange();
    const db::MemTable& head = ordre_.memOrdre;
    // This comes before the payment check, so a committed receipt may be dropped although it has
    // payments, while an uncommitted one with payments is refused.
    if (!head.active() || head.isEmpty() || head.asBoolean(QStringLiteral("Or_IsCommited")))
        return Replacement::Drop;
    if (!ordre_.tables.memBetalingTransaksjon.isEmpty())
        throw Exception(QStringLiteral("Du kan ikke avbryte fordi det er registrert betalinger"));
    // The number of the sales series a tender press took must reach the fiscal records.
    if (head.asBoolean(QStringLiteral("Or_FinalOrderNoAssigned")) &&
        !head.asBoolean(QStringLiteral("Or_CanCancelOrder")))
        return Replacement::SaveAsCancelled;
    return Replacement::Drop;
}
