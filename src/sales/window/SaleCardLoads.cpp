/*
 * Holds a card load to what its reader allows: a purse top-up of zero is refused even without a
 * reader, other amounts are compared with what the purse can still take, and a missing reader sets
 * no limit.
 */
#include "sales/window/SaleCardLoads.h"

#include "frame/Exception.h"
#include "payment/MifareCardTender.h"
#include "sales/SagioTopUp.h"

SaleCardLoads::SaleCardLoads(ISagioReader* purse, IMifareWindow* mifare, QLocale locale)
    : purse_(purse)
    , mifare_(mifare)
    , locale_(std::move(locale))
{}

void SaleCardLoads::CheckPurseTopUpAmount(Money amount)
{
    if (amount.isZero())
        throw Exception(QStringLiteral("Du kan ikke fylle på beløp 0"));
    if (!purse_)
        return;
    const std::optional<Money> refillable = purse_->RefillableAmount();
    if (!refillable)
        throw EAbort();
    // The limit itself passes: with 500.00 refillable, 500.00 is accepted and 500.01 refused.
    if (amount > *refillable)
        throw Exception(QStringLiteral("Du prøver å fylle på %1, men maks påfyllingsbeløp er %2")
                            .arg(amount.toString(locale_, 2), refillable->toString(locale_, 2)));
}

std::optional<Money> SaleCardLoads::MifareMaxBalance()
{
    if (!mifare_)
        return std::nullopt;
    return mifare_->MaxBalance();
}
