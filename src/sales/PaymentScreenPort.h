#pragma once

#include "frame/Money.h"

class Ordre;
namespace db {
class MemTable;
}

// What the payment flow hands the payment screen when it opens it over a receipt.
struct PaymentScreenRequest
{
    Ordre& ordre;
    // The payments of the earlier receipt when a reverse receipt is paid; null otherwise.
    const db::MemTable* PaymentsToReverse = nullptr;
    Money total; // Or_TotalInklMva
    bool CreditSaleAllowed = true;
    int AutoClickOnExecute = -1; // the tender pressed when the screen opens; -1 none
};

// The payment screen's totals row, read after it returned while it still exists.
struct PaymentScreenTotals
{
    Money Collected;
    Money RemainingCollectBeforeRound;
    Money GiveBack;  // the change
    Money ToCollect; // below 0 when money goes back to the customer
};

// The payment screen as the payment flow uses it. It writes one row per tender entry into the receipt's
// memBetalingTransaksjon and gives the receipt its final number before the first tender.
class PaymentScreenPort
{
public:
    virtual ~PaymentScreenPort() = default;

    // True when the sale was paid and completed.
    virtual bool Execute(const PaymentScreenRequest& request) = 0;
    virtual PaymentScreenTotals Totals() const = 0;
    // Switches the screen to its completed state, showing the change.
    virtual void DisplayPayment() = 0;
    // The screen of this run is freed.
    virtual void Release() = 0;
};
