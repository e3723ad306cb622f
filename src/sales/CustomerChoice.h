#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"

#include <functional>
#include <optional>
#include <QVariantMap>

class DeliveryDetails;
class Ordre;

// The customer the search window "Velg kunde" was closed on.
struct ChosenCustomer
{
    qint64 Id = 1;
    QString ManuallyCustomerName; // typed for the cash customer; may be empty
    QVariantMap Row;              // the chosen customer's columns, each optional
};

// The customer search window as the sale's "Velg kunde..." opens it.
class ISaleCustomerSearch
{
public:
    virtual ~ISaleCustomerSearch() = default;
    // Cancel is std::nullopt.
    virtual std::optional<ChosenCustomer> Select(Money purchaseAmount, bool cashCustomerButton,
                                                 const QString& discountCardId) = 0;
};

// The loyalty service's balance of a card.
struct LoyaltyBalance
{
    QString Code;
    Quantity Points;
    std::optional<Money> Monetary; // none when it cannot be read
};

class ILoyaltyService
{
public:
    virtual ~ILoyaltyService() = default;
    // Raises on a failure of the service.
    virtual LoyaltyBalance GetCampaignInfo(const QString& cardNumber) = 0;
};

// "Velg kunde...": the customer of the sale, their details on the receipt, their prices and, while a
// back-office order is paid, their delivery address.
class CustomerChoice
{
public:
    // loyalty is absent unless "StickyStreet"/"Enabled"; delivery is absent without a back office.
    CustomerChoice(Ordre& ordre, ISaleCustomerSearch& search, ILoyaltyService* loyalty,
                   DeliveryDetails* delivery);

    void actiSelectCustomerExecute();

private:
    void fillDelivery(const ChosenCustomer& customer);

    Ordre& ordre_;
    ISaleCustomerSearch& search_;
    ILoyaltyService* loyalty_;
    DeliveryDetails* delivery_;
};
