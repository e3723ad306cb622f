#include "sales/window/SaleCardLoads.h"

#include "frame/Exception.h"
#include "payment/MifareCardTender.h"

SaleCardLoads::SaleCardLoads(IMifareWindow* mifare)
    : mifare_(mifare)
{}

void SaleCardLoads::CheckPurseTopUpAmount(Money amount)
{
    if (amount.isZero())
        throw Exception(QStringLiteral("Du kan ikke fylle på beløp 0"));
}

std::optional<Money> SaleCardLoads::MifareMaxBalance()
{
    if (!mifare_)
        return std::nullopt;
    return mifare_->MaxBalance();
}
