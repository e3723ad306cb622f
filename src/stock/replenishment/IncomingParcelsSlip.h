#pragma once

#include "frame/Quantity.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

class PrintJob;

// The list of the parcels on their way to the shop, oldest order first, on the receipt printer.
class IncomingParcelsSlip
{
public:
    struct Content
    {
        QString Va_Id;
        QString Va_Navn;
        Quantity Antall;
    };
    struct Parcel
    {
        QString TrackingNumber;
        QDateTime ShippedDate; // invalid: not shipped
        QList<Content> contents;
    };
    struct Order
    {
        int ProductOrderId = 0;
        QDateTime OrderDate;
        QList<Parcel> parcels;
    };
    struct Shop
    {
        QString IN_NAVN;
        QString IN_ADR1;
        QString IN_ADR2;
        QString IN_ADR3;
        QDateTime now;
        QLocale locale;
    };

    explicit IncomingParcelsSlip(Shop shop)
        : shop_(std::move(shop))
    {}

    // With contents, each parcel line is bold and followed by its products.
    PrintJob Print(QList<Order> orders, bool withContents) const;

private:
    Shop shop_;
};
