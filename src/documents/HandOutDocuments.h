#pragma once

#include "documents/PrintJob.h"
#include "frame/SignatureType.h"

#include <QList>

class ReceiptDocuments;

// The papers a customer signs when goods leave the shop on credit or against a requisition. They write
// no print file and never open the drawer; copy 1 is the one the customer signs.
class HandOutDocuments
{
public:
    explicit HandOutDocuments(ReceiptDocuments& documents)
        : documents_(documents)
    {}

    // The hand-out slip from Report\Delivery.txt, in the till's receipt layout.
    PrintJob PrintUtleveringsseddel(int CopyNumber);
    // The payment screen's button: copies 1 to "DeliveryListCopies" in turn.
    QList<PrintJob> PrintDeliveryListCopies();
    // The hand-out receipt of a credit-type sale from Report\Receipt.txt; needs the payment screen.
    PrintJob PrintUtleveringskvittering(int CopyNumber);

private:
    void printSlipLine(PrintJob& job, int row) const;
    void printTotals(PrintJob& job) const;
    void printPayments(PrintJob& job, int amountWidth) const;
    bool customerSigns(TSignatureType type) const;

    ReceiptDocuments& documents_;
};
