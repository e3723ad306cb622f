#pragma once

class ApiGoodsReceiptTables;
class Prompter;
class TapiWrapper;

// Reports a counted receipt to the back office. It counts as registered only when the reply says so; after
// a posting whose outcome is unknown (it failed or its wait ended first) the next one asks before it sends
// again, so a receipt is not registered twice unawares.
class ApiGoodsReceiptPosting
{
public:
    ApiGoodsReceiptPosting(const TapiWrapper& api, Prompter& prompter, int waitMs)
        : api_(api)
        , prompter_(prompter)
        , waitMs_(waitMs)
    {}

    // True when the back office registered the receipt; every refusal and failure has been told.
    bool Post(const ApiGoodsReceiptTables& tables);

private:
    const TapiWrapper& api_;
    Prompter& prompter_;
    int waitMs_;
    bool outcomeUnknown_ = false;
};
