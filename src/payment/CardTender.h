#pragma once

#include "frame/db/MemTable.h"
#include "payment/CardBalance.h"
#include "payment/CardDispatch.h"
#include "payment/PaymentTender.h"

#include <QHash>

// The payment-card and centre-card tenders: the terminal's payment with its receipt text and the card
// data of the last bank-information record, for the payment screen to write as one payment row.
class CardTender final : public PaymentTender, public ICardBalance
{
public:
    CardTender(CardTerminals terminals, Prompter& prompter, IReceiptNumberSeries& numbers,
               CardTenderLimits limits, std::function<void(bool enabled)> setScreenEnabled,
               QLocale locale = QLocale());

    // Tenders 2 and 10 go to this tender.
    void registerIn(QHash<qint64, PaymentTender*>& handlers);

    TenderResult pay(TenderPayment& payment) override;
    void Saldo() override;

private:
    std::optional<BankInformation> lastBankInformation();

    db::MemTable memBetalingBankInfo_;
    CardDispatch dispatch_;
    qint64 nextPaymentItemId_ = 1;
};
