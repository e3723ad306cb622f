#include "frame/mainwindow/MainWindowSettings.h"

#include "frame/config/IniAccess.h"

namespace {

constexpr int lowestPriceWarningLevel = 5000000;
constexpr int shortestMessageCheckMs = 1000;

const QString general = QStringLiteral("General");

} // namespace

MainWindowSettings MainWindowSettings::read(const IniAccess& ini)
{
    MainWindowSettings s;
    s.PriceWarningLevel = std::max(ini.ReadInteger(general, QStringLiteral("PriceWarningLevel"), 10000),
                                   lowestPriceWarningLevel);
    s.StdButtonHeight = ini.ReadInteger(general, QStringLiteral("StdButtonHeight"), 40);
    s.StdButtonWidth = ini.ReadInteger(general, QStringLiteral("StdButtonWidth"), 49);
    s.FontSize = ini.ReadInteger(QStringLiteral("Appearance"), QStringLiteral("FontSize"), 14);
    s.FontBold = ini.ReadBool(QStringLiteral("Appearance"), QStringLiteral("FontBold"), false);
    s.PriceWarningNotificationMode =
        ini.ReadInteger(general, QStringLiteral("PriceWarningNotificationMode"), 0);
    s.QtyWarningLevel = ini.ReadInteger(general, QStringLiteral("QtyWarningLevel"), 0);
    s.QtyWarningNotificationMode = ini.ReadInteger(general, QStringLiteral("QtyWarningNotificationMode"), 0);
    s.AutoLogoutMilliSeconds = ini.ReadInteger(general, QStringLiteral("AutoLogoutMilliSeconds"), 0);
    s.ShutdownWindowsOnExit = ini.ReadBool(general, QStringLiteral("ShutdownWindowsOnExit"), false);
    s.AllowCashCountWhenParkedOrdersExists =
        ini.ReadBool(general, QStringLiteral("AllowCashCountWhenParkedOrdersExists"), false);
    s.DisableManualLogin = ini.ReadBool(general, QStringLiteral("DisableManualLogin"), false);
    s.CheckForUpgradeTime = ini.ReadTime(general, QStringLiteral("CheckForUpgradeTime"), QTime());
    s.AutomaticReconciliationTime =
        ini.ReadTime(general, QStringLiteral("AutomaticReconciliationTime"), QTime());
    s.RebootTime = ini.ReadTime(general, QStringLiteral("RebootTime"), QTime());
    s.MaxParkCount = ini.ReadInteger(general, QStringLiteral("MaxParkCount"), 0);
    s.EnableLumoraHostLookup = ini.ReadBool(general, QStringLiteral("EnableLumoraHostLookup"), false);
    const int messageCheck =
        ini.ReadInteger(general, QStringLiteral("CheckForInstantMessagesMilliSeconds"), 0);
    s.CheckForInstantMessagesMilliSeconds =
        messageCheck > 0 ? std::max(messageCheck, shortestMessageCheckMs) : 0;
    s.AutoSignoutTime = ini.ReadTime(QStringLiteral("TimeLog"), QStringLiteral("AutoSignoutTime"), QTime());
    s.DisplayClerkButtons = ini.ReadBool(general, QStringLiteral("DisplayClerkButtons"), false);
    s.UseEAN13OnGiftVoucherAndCreditSlip =
        ini.ReadBool(general, QStringLiteral("UseEAN13OnGiftVoucherAndCreditSlip"), false);
    s.LogLevel = ini.ReadInteger(QStringLiteral("Debug"), QStringLiteral("LogLevel"), 0);
    s.LumoraInternetOrderStockControl =
        ini.ReadBool(general, QStringLiteral("LumoraInternetOrderStockControl"), false);
    s.RestaurantMode = ini.ReadBool(general, QStringLiteral("RestaurantMode"), false);
    s.AutoNewOrder = ini.ReadBool(general, QStringLiteral("AutoNewOrder"), false);
    s.TimeLogEnabled = ini.ReadBool(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), false);
    return s;
}
