#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"

#include <optional>
#include <QDate>
#include <QList>
#include <QStringList>

class ReceiptTables;
namespace db {
class Connection;
}

// What the clerk keys on the first page of "Leveringsdetaljer".
struct DeliveryAddress
{
    QString Name;
    QString Address1;
    QString Address2;
    QString PostCode;
    QString City;
    QString Country; // hidden on the page; empty means Norway
    QString Mobile;
    QString EMail;
    QDate DeliveryDate; // invalid: none agreed
    QString InternalInfo;
};

// One shipping option the back office offers, as the grid lists it.
struct ShippingOptionRow
{
    QString Id;
    QString Code;
    QString ExternalId;
    Money Price;
    Percent VatPercentage;
    QString Name;
    bool SupportsDropPoint = false;
    bool IsShopDelivery = false;
    QString ProductItemId; // the freight product; empty: none
};

// One drop point of an option; for a pick-up in a shop, the shop.
struct DropPointRow
{
    QString Id;
    QString Navn;
    QString ShippingOptionId;
    QString DepartmentId;
};

// The rules of the delivery booking of a sale: the address taken from the sale, the post place found for a
// post code, the shipping options the back office offers for the address and the basket, and what the
// summary and the receipt say of the choice.
class DeliveryBooking
{
public:
    static constexpr int PostCodeWaitMs = 3000;
    static constexpr int DepartmentWaitMs = 30000;

    DeliveryBooking(TapiClientSettings api, TNullable<int> posInternalCustomerId);

    // The sale's delivery record when it has one, else the sale's customer in the shop database; a private
    // customer (type 1) keeps no phone or e-mail of the sale.
    static DeliveryAddress FromSale(ReceiptTables& sale, db::Connection& shop);
    // Name, first address line, post code and city filled, and an e-mail that is empty or well formed.
    static bool AddressComplete(const DeliveryAddress& address);
    static QString CountryCode(const QString& country);

    // The post place of the first entry the back office gives for the code, none when it gives none;
    // waits 3 seconds at most and raises what the wait raises.
    std::optional<QString> PostCity(const QString& postCode, const QString& country) const;

    // Asks the back office for the options of this address and the sale's basket; the offered ones listed
    // cheapest first. Raises the back office's reason; the lists are empty then.
    void LoadShippingOptions(const DeliveryAddress& address, ReceiptTables& sale);
    const QList<ShippingOptionRow>& memShippingOption() const { return options_; }
    QList<DropPointRow> DropPointsOf(const QString& shippingOptionId) const;

    // The shop's internal customer id at the back office, found by the department of the drop point.
    int ShopId(const DropPointRow& shop) const;

    static QStringList Summary(const DeliveryAddress& address, const ShippingOptionRow& option,
                               const DropPointRow* dropPoint);
    static QStringList ReceiptPrintLines(const DeliveryAddress& address, const ShippingOptionRow& option,
                                         const DropPointRow* dropPoint);

private:
    const TapiClientSettings api_;
    const TNullable<int> posInternalCustomerId_;
    QList<ShippingOptionRow> options_;
    QList<DropPointRow> dropPoints_;
};
