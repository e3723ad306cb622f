/*
 * Reads the sale's settings once from the ini file into a plain struct, with a default for each
 * absent key, so the rules that use them need no ini access of their own.
 */
#include "sales/SaleSettings.h"

#include "frame/config/IniAccess.h"

SaleSettings SaleSettings::read(const IniAccess& ini)
{
    const QString general = QStringLiteral("General");
    SaleSettings s;
    s.PriceWarningLevel = Money::fromUnits(
        std::max(ini.ReadInteger(general, QStringLiteral("PriceWarningLevel"), 10000), 5000000));
    s.PriceWarningNotificationMode =
        ini.ReadInteger(general, QStringLiteral("PriceWarningNotificationMode"), 0);
    s.QtyWarningLevel = Quantity::fromUnits(ini.ReadInteger(general, QStringLiteral("QtyWarningLevel"), 0));
    s.QtyWarningNotificationMode = ini.ReadInteger(general, QStringLiteral("QtyWarningNotificationMode"), 0);
    // The one switch here that is on unless the ini file turns it off; the other switches default
    // to off.
    s.EnableMainItemClearing = ini.ReadBool(general, QStringLiteral("EnableMainItemClearing"), true);
    s.ChangeProductDays = ini.ReadInteger(general, QStringLiteral("ChangeProductDays"), 0);
    // Whether the key is present is kept apart from its value, so a reader must test
    // HasChangeProductDaysDate before using the date, which is not read when the key is absent.
    s.HasChangeProductDaysDate = ini.ValueExists(general, QStringLiteral("ChangeProductDaysDate"));
    if (s.HasChangeProductDaysDate)
        s.ChangeProductDaysDate = ini.ReadDate(general, QStringLiteral("ChangeProductDaysDate"), QDate());
    s.EnableDepositReason = ini.ReadBool(general, QStringLiteral("EnableDepositReason"), false);
    s.EnableChangeProductSlip = ini.ReadBool(general, QStringLiteral("EnableChangeProductSlip"), false);
    // Left empty when not configured, which ComputeSaleActionStates takes as product information
    // being unavailable.
    s.ProductInfoURL = ini.ReadString(QStringLiteral("WebBrowser"), QStringLiteral("ProductInfoURL"), {});
    s.SaleURL = ini.ReadString(QStringLiteral("AdvertDisplay"), QStringLiteral("SaleURL"), {});
    s.IgnoreCustomerDiscount = ini.ReadBool(general, QStringLiteral("IgnoreCustomerDiscount"), false);
    s.IgnoreEan13DeCoding = ini.ReadBool(general, QStringLiteral("IgnoreEan13DeCoding"), false);
    return s;
}
