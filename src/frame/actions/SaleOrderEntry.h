#pragma once

#include "frame/actions/SalesScreenHost.h"
#include "frame/Money.h"
#include "frame/Quantity.h"

#include <optional>
#include <QString>
#include <QVariant>

// What the order windows write into a sale and read back from it.
class ISaleOrderEntry
{
public:
    virtual ~ISaleOrderEntry() = default;

    // The sale has lines, deleted ones counted.
    virtual bool HasLines() const = 0;
    // A clerk is set on the sale.
    virtual bool HasLoggedIn() const = 0;
    // The sale's window was shown without a refusal.
    virtual bool FormDisplaySuccess() const = 0;
    virtual void SetLumoraInternetOrderPaymentOnly(bool on) = 0;
    virtual QVariant ReceiptHeadValue(const QString& field) const = 0;
    // Appends a line with the fields given, posts it and shows it.
    virtual void AppendLine(const ReceiptHeadValues& values) = 0;
    // The recommended and the current price of the product for the sale's customer; none when unknown.
    virtual std::optional<Money> GetVeilPris(const QString& Va_Id) = 0;
    virtual std::optional<Money> GetGjeldendePris(const QString& Va_Id) = 0;
    // A line scanned on the handheld: the product found as a scan finds it, without asking a price, then
    // given the handheld's quantity without the questions of a large quantity or line total. Refusals raise.
    virtual void AddHandheldLine(const QString& Va_Id, Quantity Antall) = 0;
    // Closes the sale's window, as leaving it does.
    virtual void CloseSale() = 0;
};
