#pragma once

#include <QString>

class ApiGoodsReceiptTables;
class Clock;
class Prompter;
class TapiWrapper;
namespace db {
class Connection;
}

// Reports a counted receipt to the back office, once. Its record in the shop database is "sent, unanswered"
// before the posting leaves, so that a posting whose outcome is unknown (its wait ended first, the link was
// lost, the window or the till closed) makes every later posting of that purchase order ask before it sends
// again, so a receipt is not registered twice unawares. It counts as registered only when the reply says so;
// the back office's no is certain, and the next approval sends without asking.
class ApiGoodsReceiptPosting
{
public:
    ApiGoodsReceiptPosting(const TapiWrapper& api, db::Connection& shop, const Clock& clock,
                           Prompter& prompter, int waitMs)
        : api_(api)
        , shop_(shop)
        , clock_(clock)
        , prompter_(prompter)
        , waitMs_(waitMs)
    {}

    // True when the back office registered the receipt; every refusal and failure has been told.
    bool Post(const ApiGoodsReceiptTables& tables);

private:
    // A posting of the purchase order whose outcome is unknown.
    bool maybePosted(int purchaseOrderId) const;

    const TapiWrapper& api_;
    db::Connection& shop_;
    const Clock& clock_;
    Prompter& prompter_;
    int waitMs_;
};
