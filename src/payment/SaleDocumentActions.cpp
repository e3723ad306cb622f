#include "payment/SaleDocumentActions.h"

#include "documents/HandOutDocuments.h"
#include "documents/ReceiptDocuments.h"

void SaleDocumentActions::PrintReceiptInAdvance()
{
    documents_.PrintReceipt(false, false, true, false);
}

void SaleDocumentActions::PrintDeliveryListCopies()
{
    HandOutDocuments handOut(documents_);
    for (const PrintJob& copy : handOut.PrintDeliveryListCopies())
        documents_.Play(copy);
}

void SaleDocumentActions::HandleTaxFree(bool ManualMode)
{
    if (taxFree_)
        taxFree_(ManualMode);
}
