/*
 * Reads the editor's settings from the ini file, handing each lookup the value to fall back on.
 * Those fallbacks repeat the initialisers in the struct, so a default changed in one place has to
 * be changed in the other as well.
 */
#include "orders/CustomerOrderEditorSettings.h"

#include "frame/config/IniAccess.h"

CustomerOrderEditorSettings CustomerOrderEditorSettings::read(const IniAccess& ini)
{
    const QString general = QStringLiteral("General");
    CustomerOrderEditorSettings s;
    s.IgnoreEan13DeCoding = ini.ReadBool(general, QStringLiteral("IgnoreEan13DeCoding"), false);
    s.UseRetailPriceAndDiscount = ini.ReadBool(general, QStringLiteral("UseRetailPriceAndDiscount"), false);
    s.ProductNotFoundNotificationMode =
        ini.ReadInteger(general, QStringLiteral("ProductNotFoundNotificationMode"), 1);
    s.UserConfirmOnMultipleProductRecords =
        ini.ReadBool(general, QStringLiteral("UserConfirmOnMultipleProductRecords"), false);
    s.ConfirmQtyChange = ini.ReadBool(general, QStringLiteral("ConfirmQtyChange"), false);
    s.WarningOnReducedCustomerOrderQty =
        ini.ReadBool(general, QStringLiteral("WarningOnReducedCustomerOrderQty"), true);
    s.ConfirmPriceChange = ini.ReadBool(general, QStringLiteral("ConfirmPriceChange"), false);
    // The one setting here that is looked up under "Security" instead of "General".
    s.LumoraInternetOrderDeliveryLevel =
        ini.ReadInteger(QStringLiteral("Security"), QStringLiteral("LumoraInternetOrderDeliveryLevel"), 0);
    return s;
}
