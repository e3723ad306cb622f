#pragma once

#include <optional>
#include <QString>
#include <QVariantMap>

// The customer chosen in the customer search.
struct CustomerSearchResult
{
    int FSelectedCustomerID = 0;
    // A name typed for the cash customer 1; may be empty.
    QString fManuallyCustomerName;
    // The chosen row of the result table memKunde, by field name; a field the search did not return is
    // absent.
    QVariantMap memKunde;
};

// The modal customer search (TfrmKundeSok).
class ICustomerSearch
{
public:
    virtual ~ICustomerSearch() = default;
    // The chosen customer after OK; none when the search was left any other way. Errors pass on.
    virtual std::optional<CustomerSearchResult> Execute() = 0;
};
