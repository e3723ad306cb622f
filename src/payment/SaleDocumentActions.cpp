#include "payment/SaleDocumentActions.h"

#include "documents/HandOutDocuments.h"
#include "documents/ReceiptDocuments.h"

void SaleDocumentActions::PrintReceiptInAdvance()
{
    documents_.PrintReceipt(false, false, true, false);
}

void SaleDocumentActions::PrintDeliveryListCopies()
{
    // Each copy goes to the printer as it is made.
    HandOutDocuments(documents_).PrintDeliveryListCopies();
}

void SaleDocumentActions::HandleTaxFree(bool ManualMode)
{
    if (taxFree_)
        taxFree_(ManualMode);
}
