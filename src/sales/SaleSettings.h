#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"

#include <QDate>
#include <QString>

class IniAccess;

// The settings the receipt's rules read: the ini file's keys and the settings row's special products.
struct SaleSettings
{
    Money PriceWarningLevel = Money::fromUnits(5000000);
    int PriceWarningNotificationMode = 0;
    Quantity QtyWarningLevel;
    int QtyWarningNotificationMode = 0;
    bool EnableMainItemClearing = true;
    int ChangeProductDays = 0;
    bool HasChangeProductDaysDate = false;
    QDate ChangeProductDaysDate; // invalid when the key is not a date
    bool EnableDepositReason = false;
    bool EnableChangeProductSlip = false;
    QString ProductInfoURL;
    QString SaleURL;
    bool IgnoreCustomerDiscount = false;
    bool IgnoreEan13DeCoding = false;

    // The shop and its special products, from the settings row, trimmed.
    QString IN_AVDNR;
    QString IN_KASSENR;
    QString IN_BETALING_VA_ID;
    QString IN_SMARTKORT_VA_ID;
    QString IN_MIFARE_VA_ID;
    QString IN_ZAZUDEDI_RABATT_VA_ID;
    QString IN_FAKTURAGEBYR_VA_ID;
    QString IN_BONUS_VA_ID;
    QString Gav_Va_Id; // the gift-card product

    // The ini keys with their defaults; the price warning level is never below 5 000 000.
    static SaleSettings read(const IniAccess& ini);
};
