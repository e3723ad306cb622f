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

// Until customer orders are part of the program the chooser is left without a choice.
class NoCustomerOrderChooser final : public ICustomerOrderChooser
{
public:
    TSelectedCustomerOrderOption Execute() override { return TSelectedCustomerOrderOption::soptNone; }
};
