#pragma once

#include <QString>

class ReceiptTables;

// The tax-free windows of the provider a sales screen opens: the program gives them.
class ITaxFreeWindows
{
public:
    virtual ~ITaxFreeWindows() = default;
    // The provider's dialog ("TFW" or "GLOBALBLUE") for the sale, or manual without one; refusals raise.
    virtual void Execute(const QString& provider, const ReceiptTables* sale) = 0;
    // The receipt reached the database: documents made for it before are tied to it.
    virtual void ReceiptSaved(qint64 Or_Id) = 0;
};
