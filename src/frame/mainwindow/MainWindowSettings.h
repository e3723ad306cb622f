#pragma once

#include <QTime>

class IniAccess;

// The settings the main window reads from the ini file when it is made, each with its default and the
// limits the till puts on it.
struct MainWindowSettings
{
    int PriceWarningLevel = 5000000;
    int StdButtonHeight = 40;
    int StdButtonWidth = 49;
    int FontSize = 14;
    bool FontBold = false;
    int PriceWarningNotificationMode = 0;
    int QtyWarningLevel = 0;
    int QtyWarningNotificationMode = 0;
    int AutoLogoutMilliSeconds = 0; // negative: no automatic logout
    bool ShutdownWindowsOnExit = false;
    bool AllowCashCountWhenParkedOrdersExists = false;
    bool DisableManualLogin = false;
    QTime CheckForUpgradeTime;
    QTime AutomaticReconciliationTime;
    QTime RebootTime;
    int MaxParkCount = 0;
    bool EnableLumoraHostLookup = false;
    int CheckForInstantMessagesMilliSeconds = 0; // 0: off, else at least 1000
    QTime AutoSignoutTime;
    bool DisplayClerkButtons = false;
    bool UseEAN13OnGiftVoucherAndCreditSlip = false;
    int LogLevel = 0; // the text log's level
    bool LumoraInternetOrderStockControl = false;
    bool RestaurantMode = false;
    bool AutoNewOrder = false;
    bool TimeLogEnabled = false; // the time-clock action is visible

    static MainWindowSettings read(const IniAccess& ini);
};
