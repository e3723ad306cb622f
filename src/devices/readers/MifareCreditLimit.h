#pragma once

#include "frame/Money.h"

#include <QString>

// Whether a Mifare account may pay: the balance may go below zero by the shop's credit limit, never further,
// and a blocked customer never pays.
class MifareCreditLimit
{
public:
    explicit MifareCreditLimit(Money CreditLimitExceedValue);

    bool allows(Money Saldo, Money PurchaseAmount, bool Sperret) const;
    static QString refusal() { return QStringLiteral("Saldo er for lav til å fullføre kjøpet"); }

private:
    Money limit_;
};
