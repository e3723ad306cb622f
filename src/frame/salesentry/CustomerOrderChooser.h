#pragma once

// The answers of the customer-order chooser.
enum class TSelectedCustomerOrderOption
{
    soptNone,
    soptNew, // pay an order in a new sale
    soptList // show the order list
};

// The modal chooser of the customer-order function (TfrmKundebestillingDlg).
class ICustomerOrderChooser
{
public:
    virtual ~ICustomerOrderChooser() = default;
    // Errors pass on.
    virtual TSelectedCustomerOrderOption Execute() = 0;
};
