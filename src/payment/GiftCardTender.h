#pragma once

#include "payment/PaymentTender.h"

class IHentGavekort;
namespace db {
class MemTable;
}

// Tender 4: a gift card of the chain pays with its whole stored value.
class GiftCardTender final : public PaymentTender
{
public:
    // payments: the sale's memBetalingTransaksjon.
    GiftCardTender(IHentGavekort& dialog, const db::MemTable& payments)
        : dialog_(dialog)
        , payments_(payments)
    {}

    TenderResult pay(TenderPayment& payment) override;

private:
    IHentGavekort& dialog_;
    const db::MemTable& payments_;
};
