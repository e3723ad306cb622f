#pragma once

// What the payment screen's extra buttons ask of the sale: the receipt in advance, the delivery list and
// the tax-free handling.
class IPaymentSaleActions
{
public:
    virtual ~IPaymentSaleActions() = default;
    // "Utskrift": the receipt printed before the sale is saved.
    virtual void PrintReceiptInAdvance() = 0;
    // "Skriv utleveringsseddel": the delivery slip, copies 1 to "DeliveryListCopies".
    virtual void PrintDeliveryListCopies() = 0;
    // The sale's tax-free action is enabled and visible.
    virtual bool TaxFreeAvailable() = 0;
    virtual void HandleTaxFree(bool ManualMode) = 0;
};
