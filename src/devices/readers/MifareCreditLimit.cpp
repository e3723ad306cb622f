/*
 * Decides whether an account covers a purchase: limit 100 and balance -30 allow up to 70.
 */
#include "devices/readers/MifareCreditLimit.h"

MifareCreditLimit::MifareCreditLimit(Money CreditLimitExceedValue)
    : limit_(CreditLimitExceedValue)
{}

bool MifareCreditLimit::allows(Money Saldo, Money PurchaseAmount, bool Sperret) const
{
    return !Sperret && limit_ + Saldo >= PurchaseAmount;
}
