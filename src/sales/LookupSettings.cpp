/*
 * Fills a LookupSettings from the ini file, one key at a time, each with the value to use when the
 * key is missing. Most keys sit in section General; the customer-card and browser keys have
 * sections of their own.
 */
#include "sales/LookupSettings.h"

#include "frame/config/IniAccess.h"

// ForbidSaleAndReturnOnOneReceipt and ComplaintActionVisible are not ini keys, so they come back
// false and the caller has to set them.
LookupSettings LookupSettings::read(const IniAccess& ini)
{
    const QString general = QStringLiteral("General");
    LookupSettings s;
    // The fallback 1 repeats the member's initial value in the struct, so a till without the key
    // behaves like a default LookupSettings; change the two together.
    s.ProductNotFoundNotificationMode =
        ini.ReadInteger(general, QStringLiteral("ProductNotFoundNotificationMode"), 1);
    s.UserConfirmOnMultipleProductRecords =
        ini.ReadBool(general, QStringLiteral("UserConfirmOnMultipleProductRecords"), false);
    s.PrintExternalProductInfoOnReceipt =
        ini.ReadBool(general, QStringLiteral("PrintExternalProductInfoOnReceipt"), false);
    s.UseRetailPriceAndDiscount = ini.ReadBool(general, QStringLiteral("UseRetailPriceAndDiscount"), false);
    s.DisableDiscount = ini.ReadBool(general, QStringLiteral("DisableDiscount"), false);
    s.AllowDiscountOnAllItems = ini.ReadBool(general, QStringLiteral("AllowDiscountOnAllItems"), false);
    s.RequireReasonOnReturnOfGoods =
        ini.ReadBool(general, QStringLiteral("RequireReasonOnReturnOfGoods"), false);
    s.AskForProductStatusOnReturns =
        ini.ReadBool(general, QStringLiteral("AskForProductStatusOnReturns"), false);
    s.ProductSearchDisplayWithStockOnly =
        ini.ReadBool(general, QStringLiteral("ProductSearchDisplayWithStockOnly"), false);
    // The ini key is shorter than the field and lies in section CustomerCard, not General.
    s.AutoCreateCustomerCardOnNonExist =
        ini.ReadBool(QStringLiteral("CustomerCard"), QStringLiteral("AutoCreateOnNonExist"), false);
    // Read as an integer, unlike the switches around it, so values other than 0 and 1 reach the
    // code that uses it.
    s.EnableChangeQty = ini.ReadInteger(general, QStringLiteral("EnableChangeQty"), 0);
    s.ConfirmQtyChange = ini.ReadBool(general, QStringLiteral("ConfirmQtyChange"), false);
    s.EnableChangeItemName = ini.ReadBool(general, QStringLiteral("EnableChangeItemName"), false);
    s.AliasNameOnReceipt = ini.ReadString(general, QStringLiteral("AliasNameOnReceipt"), {});
    s.ProductInfoURL = ini.ReadString(QStringLiteral("WebBrowser"), QStringLiteral("ProductInfoURL"), {});
    return s;
}
