#pragma once

#include "frame/Percent.h"
#include "sales/FindItem.h"

#include <functional>
#include <optional>

class Clock;
class IniAccess;
class ISaleDiscountRules;
class Ordre;

namespace db {
class Connection;
class Rows;
} // namespace db

// Section "CustomerCard" of the ini file (its AutoCreateOnNonExist belongs to the product lookup).
struct CustomerCardSettings
{
    bool AllowCreationFromLumora = false;
    bool AllowUpdateFromLumora = false;

    static CustomerCardSettings read(const IniAccess& ini);
};

// Copies a discount card and its customer from the back office into the shop database.
class IDiscountCardFetch
{
public:
    virtual ~IDiscountCardFetch() = default;
    virtual void FetchDiscountCardFromLumora(const QString& ACardNumber) = 0;
};

// What makes a scanned code a customer card (its length and prefix) and the card number in it.
using CardRecognizer = std::function<std::optional<QString>(const QString& code)>;

// A discount card of the shop database and its customer put on the receipt.
class CustomerCards final : public ICustomerCards
{
public:
    CustomerCards(Ordre& ordre, db::Connection& connection, ISaleDiscountRules& discounts, const Clock& clock,
                  CustomerCardSettings settings, CardRecognizer recognizer, IDiscountCardFetch* backOffice);

    std::optional<QString> RecognizeCard(const QString& code) override;
    // A scanned card: the configured creation, the card's own discount, messages shown.
    void AssignCustomerCard(const QString& cardNumber, bool autoCreate, bool silent,
                            int overridingDiscount) override;
    // Without an overriding discount the card's own applies.
    void AssignCustomerCard(const QString& ACardNumber, bool CreateOnNonExist,
                            std::optional<Percent> AOverrideDiscount, bool Silent);

    const CustomerCardSettings& settings() const { return settings_; }

private:
    db::Rows readCard(const QString& number);
    db::Rows readCustomer(qint64 customerId);
    void setCashCustomer();

    Ordre& ordre_;
    db::Connection& connection_;
    ISaleDiscountRules& discounts_;
    const Clock& clock_;
    CustomerCardSettings settings_;
    CardRecognizer recognizer_;
    IDiscountCardFetch* backOffice_;
};
