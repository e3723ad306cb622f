#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"

#include <optional>
#include <QDate>
#include <QStringList>

class IApiFacade;
class Ordre;

// What "Leveringsdetaljer" gives back for an internet order.
struct DeliveryChoice
{
    QString ShippingId;
    QString CustomerName;
    QString Adresse1;
    QString Adresse2;
    QString Postnr;
    QString Poststed;
    QString MobilePhone;
    QString Email;
    QDate DeliveryDate; // invalid: none
    QString InternalNote;
    bool IsShopDelivery = false;
    TNullable<int> ShopId;
    QString DeliveryPointId; // empty: none chosen
    QString DeliveryPointName;
    // The shipping option's freight product; empty when it has none.
    QString ProductItemId;
    Money Price;
    Percent VatPercentage;
    QStringList ReceiptLines;
};

class IDeliveryDialog
{
public:
    virtual ~IDeliveryDialog() = default;
    // Asks the delivery of the sale; cancel is std::nullopt.
    virtual std::optional<DeliveryChoice> Execute(Ordre& sale) = 0;
};

// The delivery of an internet order paid at the till: its address, shipping and freight line.
class DeliveryDetails
{
public:
    // api is absent when no back office is configured.
    DeliveryDetails(Ordre& ordre, IDeliveryDialog& dialog, IApiFacade* api);

    void EditDeliveryDetails();
    void AskDeliveryDetails();

private:
    void setFreightLine(const DeliveryChoice& choice);

    Ordre& ordre_;
    IDeliveryDialog& dialog_;
    IApiFacade* api_;
};
