#pragma once

#include <QtGlobal>

namespace db {
class Connection;
class Rows;
} // namespace db
class FindItem;
class Ordre;

// The payment action of the sales screen, started with the payments of the receipt being reversed.
class IReversePayment
{
public:
    virtual ~IReversePayment() = default;
    virtual void actiPaymentExecute(const db::Rows& paymentsToReverse) = 0;
};

// Fills the open, empty receipt with a saved receipt's lines at opposite quantities and starts its payment
// with the saved payments to pay back (a stopped payout).
class TReverseOrder
{
public:
    TReverseOrder(db::Connection& connection, Ordre& ordre, FindItem& finder, IReversePayment& payment);

    // A refusal of the lookup raises with its message and keeps the lines added so far; a cancelled
    // lookup window ends silently (EAbort). A saved line whose product is no longer found is left out.
    void MakeReverseOrder(qint64 Or_Id);

private:
    void copyHeader(qint64 Or_Id);
    void addLines(qint64 Or_Id);

    db::Connection& connection_;
    Ordre& ordre_;
    FindItem& finder_;
    IReversePayment& payment_;
};
