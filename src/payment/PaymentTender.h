#pragma once

#include "frame/Money.h"

#include <QString>

// The row of table betalingform that the clerk pressed.
struct PaymentTenderRow
{
    int BF_ID = 0;
    QString BF_NAVN;
    bool BF_MANUELL = false; // card data keyed by hand
};

// How a tender ended: done, refused with the text to show, or cancelled without a message.
struct PaymentTenderResult
{
    enum class Kind
    {
        Done,
        Refused,
        Cancelled
    };
    Kind kind = Kind::Cancelled;
    QString text;
};

// One tender of the payment screen, given the amount after the tender's bounds.
class PaymentTender
{
public:
    virtual ~PaymentTender() = default;
    virtual PaymentTenderResult tender(const PaymentTenderRow& row, Money amount) = 0;
};
