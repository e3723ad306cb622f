#pragma once

#include "frame/login/LoginSession.h"

#include <functional>
#include <QDateTime>
#include <QString>

class Clock;
class IComplaintWindow;
class IApiFacade;
class IHandheldConnectionFactory;
class IHandheldLink;
class IMifareWindow;
class ISagioKort;
class ISalesScreen;
class IdentityEmployee;
class IniAccess;
class ISmsSender;
class IWorkerThread;
class Prompter;
class QWidget;
class TLogg;
class TThreadList;
namespace db {
class Connection;
}

// What the main window lends a sales screen when it opens one; valid while the main window lives.
struct SalesScreenContext
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    TLogg& journal;
    IdentityEmployee& employee;
    const Clock& clock;
    QWidget* mainWindow;
    QDateTime lastLogoutTime;
    // A column of the settings row, trimmed.
    std::function<QString(const QString& column)> settingsRow;
    LoginServices login;
    // The main window opens the next sale.
    std::function<void()> requestNewOrder;
    // The back office's REST API; none until the connection opened it.
    IApiFacade* api = nullptr;
    // The main window's text log.
    std::function<void(const QString& line)> textLog = {};
    // The time-registration action is enabled and visible.
    bool timeRegistrationActive = false;
    // Shows or hides the main window's "Hent parkert".
    std::function<void(bool visible)> setUnParkVisible;
    // The main window's thread list, which a window's worker joins, and the end-of-thread handler it
    // reports to.
    TThreadList* threadList = nullptr;
    std::function<void(IWorkerThread& thread)> syncThreadDone = {};
    // An active tender is in a currency other than the shop's.
    bool foreignCurrencyInUse = false;
    // The settings row's edit mask for product numbers; empty: none.
    QString Va_Id_Mask = {};
    // A new sales screen for the clerk, shown, with receipt numbering off; the main window's refusals
    // raise.
    std::function<ISalesScreen*(const QString& An_Id, const QString& An_Navn)> newOrderWithoutNumber = {};
    // The till takes no cash: the drawer rule does not apply and no cash is offered.
    bool cashLess = false;
    // Sets the main window's last logout time; an invalid time clears it.
    std::function<void(const QDateTime& moment)> setLastLogoutTime = {};
    // The main window counts stock ("InventoryControlMode" other than 0).
    bool inventoryControlMode = false;
    // The main window's purse-card window with the ports of its two readers (0: none), and its contactless
    // card reader.
    bool purseCardReader = false;
    int purseCardPort1 = 0;
    int purseCardPort2 = 0;
    bool contactlessReader = false;
    // The shop sells at more than one VAT rate.
    bool multipleVatRates = false;
    // The purse-card window itself, and the main window's reading of its card into the open sale.
    ISagioKort* purseCardWindow = nullptr;
    std::function<void(QString& CardNumber)> checkSagioStatus = {};
    // The Mifare window, when the main window made one.
    IMifareWindow* mifareWindow = nullptr;
    // ---- after a sale ----
    // Sets the main window's RecentOr_Id, the receipt saved last.
    std::function<void(qint64 Or_Id)> setRecentOrId = {};
    // The main window's browsers: a product page, and the system-browser window at an address; none: the
    // sale opens no page.
    std::function<void(const QString& address)> openProductPage = {};
    std::function<void(const QString& address)> showWebPage = {};
    // The main window's scan buffer, which the next sale's product field takes; none: no code is kept.
    QString* scanBuffer = nullptr;
    // The active surveys the sale puts to the customer after payment.
    int activeSurveyCount = 0;
    // The handheld terminal: the main window's link window (none without one) and its connections.
    IHandheldLink* handheldLink = nullptr;
    IHandheldConnectionFactory* handheldConnections = nullptr;
    // The main window's complaint window of a sales screen (none: of no sales screen), made when allowed.
    std::function<IComplaintWindow*(ISalesScreen* sale, bool allowCreateNew)> complaintWindow = {};
    // The main window's back-office SMS sender; none: no number is checked by the back office.
    std::function<ISmsSender*()> lumoraSMS = {};
};
