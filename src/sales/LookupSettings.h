#pragma once

#include <QString>

class IniAccess;

// The ini keys and facts of the till that the product lookup, the discount rules and the line editing read.
struct LookupSettings
{
    int ProductNotFoundNotificationMode = 1; // 1 message, 2 sound, 4 not-found list
    bool UserConfirmOnMultipleProductRecords = false;
    bool PrintExternalProductInfoOnReceipt = false;
    bool UseRetailPriceAndDiscount = false;
    bool DisableDiscount = false;
    bool AllowDiscountOnAllItems = false;
    bool RequireReasonOnReturnOfGoods = false;
    bool AskForProductStatusOnReturns = false;
    bool ProductSearchDisplayWithStockOnly = false;
    bool AutoCreateCustomerCardOnNonExist = false;
    int EnableChangeQty = 0;
    bool ConfirmQtyChange = false;
    bool EnableChangeItemName = false;
    QString AliasNameOnReceipt;
    QString ProductInfoURL;

    // Facts of the till rather than keys: the fiscal rules and the main window's complaint action.
    bool ForbidSaleAndReturnOnOneReceipt = false;
    bool ComplaintActionVisible = false;

    static LookupSettings read(const IniAccess& ini);
};
