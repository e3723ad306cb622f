#pragma once

#include <QString>
#include <QStringList>

class IniAccess;

// What the customer-order editor reads of the ini file and the shop's settings.
struct CustomerOrderEditorSettings
{
    bool IgnoreEan13DeCoding = false;
    bool UseRetailPriceAndDiscount = false;
    int ProductNotFoundNotificationMode = 1; // 1 message, 2 sound
    bool UserConfirmOnMultipleProductRecords = false;
    bool ConfirmQtyChange = false;
    bool WarningOnReducedCustomerOrderQty = true;
    bool ConfirmPriceChange = false;
    int LumoraInternetOrderDeliveryLevel = 0;

    // Products an order cannot carry; each compared trimmed.
    QStringList giftCards;
    QString IN_SMARTKORT_VA_ID;
    QString IN_MIFARE_VA_ID;
    QString IN_ZAZUDEDI_RABATT_VA_ID;

    // The ini's part; the products are the shop's and set by the caller.
    static CustomerOrderEditorSettings read(const IniAccess& ini);
};
