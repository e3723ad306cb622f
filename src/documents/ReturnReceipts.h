#pragma once

#include "documents/PrintJob.h"
#include "frame/SignatureType.h"

#include <optional>

class ReceiptDocuments;

// The papers that go with money back to the customer: the return receipt with the customer's and the
// clerk's signatures, and the payout receipt for a payment to the customer's account.
class ReturnReceipts
{
public:
    explicit ReturnReceipts(ReceiptDocuments& documents)
        : documents_(documents)
    {}

    // Nothing unless the sale has return lines and its payment screen exists.
    std::optional<PrintJob> PrintReturnReceipt();
    // Nothing unless the payments to an account (tender 13) add up to something.
    std::optional<PrintJob> PrintPayToCustomerReceipt();

private:
    PrintJob start(const QString& title);
    // The stored or a newly captured signature, written to signature.jpg; false when none was given.
    bool signature(TSignatureType type, qint64 linkTo, bool reuseStored) const;
    void printSignatureImage(PrintJob& job) const;

    ReceiptDocuments& documents_;
};
