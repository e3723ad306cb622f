#pragma once

#include <functional>
#include <QString>

class Ordre;

// What may happen to the receipt on the screen. A paid receipt whose save failed takes no change and is not
// replaced until it is saved; a receipt with payments, or with the sales number its payment took, is never
// simply dropped.
class ReceiptLock
{
public:
    ReceiptLock(Ordre& ordre, std::function<bool()> paidAndUnsaved);

    bool PaidAndUnsaved() const { return paidAndUnsaved_(); }
    // Raises the refusal while the paid receipt waits for its save.
    void CheckCanChange() const;

    enum class Replacement
    {
        Drop,           // nothing of it needs keeping
        SaveAsCancelled // its number is taken: it is stored as a cancelled receipt first
    };
    // "Ny kunde" or closing the screen: what becomes of the receipt; raises the refusal when it must stay.
    Replacement CheckCanReplace() const;

    static QString PaidAndUnsavedText();

private:
    Ordre& ordre_;
    std::function<bool()> paidAndUnsaved_;
};
