/*
 * Fills a MainWindowSettings from the ini file in one pass, giving each key a default and putting
 * limits on two of the values. The result is a plain copy, so a later change to the ini file shows
 * only after another read.
 */
#include "frame/mainwindow/MainWindowSettings.h"

#include "frame/config/IniAccess.h"

namespace {

constexpr int lowestPriceWarningLevel = 5000000;
constexpr int shortestMessageCheckMs = 1000;

const QString generalSection = QStringLiteral("General");

} // namespace

MainWindowSettings MainWindowSettings::read(const IniAccess& ini)
{
    // The defaults below lead to the same values as the member initialisers in the struct, so a
    // change to one belongs in both.
    MainWindowSettings s;
    // The limit is a floor: a missing key reads as 10000 and is lifted to 5000000, while 6000000
    // is kept.
    s.PriceWarningLevel = std::max(
        ini.ReadInteger(generalSection, QStringLiteral("PriceWarningLevel"), 10000), lowestPriceWarningLevel);
    s.StdButtonHeight = ini.ReadInteger(generalSection, QStringLiteral("StdButtonHeight"), 40);
    s.StdButtonWidth = ini.ReadInteger(generalSection, QStringLiteral("StdButtonWidth"), 49);
    s.FontSize = ini.ReadInteger(QStringLiteral("Appearance"), QStringLiteral("FontSize"), 14);
    s.FontBold = ini.ReadBool(QStringLiteral("Appearance"), QStringLiteral("FontBold"), false);
    s.PriceWarningNotificationMode =
        ini.ReadInteger(generalSection, QStringLiteral("PriceWarningNotificationMode"), 0);
    s.QtyWarningLevel = ini.ReadInteger(generalSection, QStringLiteral("QtyWarningLevel"), 0);
    s.QtyWarningNotificationMode =
        ini.ReadInteger(generalSection, QStringLiteral("QtyWarningNotificationMode"), 0);
    s.AutoLogoutMilliSeconds = ini.ReadInteger(generalSection, QStringLiteral("AutoLogoutMilliSeconds"), 0);
    s.ShutdownWindowsOnExit = ini.ReadBool(generalSection, QStringLiteral("ShutdownWindowsOnExit"), false);
    s.AllowCashCountWhenParkedOrdersExists =
        ini.ReadBool(generalSection, QStringLiteral("AllowCashCountWhenParkedOrdersExists"), false);
    s.DisableManualLogin = ini.ReadBool(generalSection, QStringLiteral("DisableManualLogin"), false);
    // The null QTime passed as the default is invalid, unlike 00:00, so an unset time can be told
    // from midnight. The other times below use the same default.
    s.CheckForUpgradeTime = ini.ReadTime(generalSection, QStringLiteral("CheckForUpgradeTime"), QTime());
    s.AutomaticReconciliationTime =
        ini.ReadTime(generalSection, QStringLiteral("AutomaticReconciliationTime"), QTime());
    s.RebootTime = ini.ReadTime(generalSection, QStringLiteral("RebootTime"), QTime());
    s.MaxParkCount = ini.ReadInteger(generalSection, QStringLiteral("MaxParkCount"), 0);
    s.EnableLumoraHostLookup = ini.ReadBool(generalSection, QStringLiteral("EnableLumoraHostLookup"), false);
    // Read into a local first, because zero and below mean off and must not be lifted to the
    // shortest interval: -5 gives 0, 200 gives 1000 and 2500 stays.
    const int messageCheck =
        ini.ReadInteger(generalSection, QStringLiteral("CheckForInstantMessagesMilliSeconds"), 0);
    s.CheckForInstantMessagesMilliSeconds =
        messageCheck > 0 ? std::max(messageCheck, shortestMessageCheckMs) : 0;
    // This time and the Enabled key further down come from the TimeLog section, unlike their
    // neighbours from General.
    s.AutoSignoutTime = ini.ReadTime(QStringLiteral("TimeLog"), QStringLiteral("AutoSignoutTime"), QTime());
    s.DisplayClerkButtons = ini.ReadBool(generalSection, QStringLiteral("DisplayClerkButtons"), false);
    s.UseEAN13OnGiftVoucherAndCreditSlip =
        ini.ReadBool(generalSection, QStringLiteral("UseEAN13OnGiftVoucherAndCreditSlip"), false);
    s.LogLevel = ini.ReadInteger(QStringLiteral("Debug"), QStringLiteral("LogLevel"), 0);
    s.LumoraInternetOrderStockControl =
        ini.ReadBool(generalSection, QStringLiteral("LumoraInternetOrderStockControl"), false);
    s.RestaurantMode = ini.ReadBool(generalSection, QStringLiteral("RestaurantMode"), false);
    s.AutoNewOrder = ini.ReadBool(generalSection, QStringLiteral("AutoNewOrder"), false);
    s.TimeLogEnabled = ini.ReadBool(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), false);
    return s;
}
