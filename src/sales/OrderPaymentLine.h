#pragma once

class Ordre;

namespace db {
class Connection;
}

// An internet order paid at the till goes to the back office as one payment line for the receipt's total.
class OrderPaymentLine
{
public:
    OrderPaymentLine(Ordre& ordre, db::Connection& connection)
        : ordre_(ordre)
        , connection_(connection)
    {}

    void ReplaceLinesByOrderPaymentLine();

private:
    Ordre& ordre_;
    db::Connection& connection_;
};
