#pragma once

#include "payment/PaymentTender.h"

class Clock;
class CardDispatch;
class Prompter;
namespace db {
class MemTable;
class NumberSeries;
} // namespace db

// The payment-card and centre-card tenders: the terminal's payment becomes one payment row of the
// sale, with its bank-information fields from the last bank-information record.
class CardTender : public PaymentTender
{
public:
    CardTender(CardDispatch& dispatch, db::NumberSeries& numbers, db::MemTable& memBetalingTransaksjon,
               db::MemTable& memBetalingBankInfo, Prompter& prompter, const Clock& clock);

    PaymentTenderResult tender(const PaymentTenderRow& row, Money amount) override;
    void Saldo();

private:
    void writePaymentRow(const struct CardPaymentItem& item);

    CardDispatch& dispatch_;
    db::NumberSeries& numbers_;
    db::MemTable& memBetalingTransaksjon_;
    db::MemTable& memBetalingBankInfo_;
    Prompter& prompter_;
    const Clock& clock_;
    qint64 nextPaymentItemId_ = 1;
};
