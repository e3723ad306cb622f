#pragma once

#include "payment/PaymentSaleActions.h"

#include <functional>

class ReceiptDocuments;

// The payment screen's extra buttons over the sale's documents; the tax-free handling is the sale's
// and absent until it gives one.
class SaleDocumentActions final : public IPaymentSaleActions
{
public:
    using TaxFreeHandling = std::function<void(bool ManualMode)>;

    explicit SaleDocumentActions(ReceiptDocuments& documents, TaxFreeHandling taxFree = {})
        : documents_(documents)
        , taxFree_(std::move(taxFree))
    {}

    void PrintReceiptInAdvance() override;
    void PrintDeliveryListCopies() override;
    bool TaxFreeAvailable() override { return bool(taxFree_); }
    void HandleTaxFree(bool ManualMode) override;

private:
    ReceiptDocuments& documents_;
    TaxFreeHandling taxFree_;
};
