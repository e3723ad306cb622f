#pragma once

#include "frame/actionhandlers/ReusedWindows.h"
#include "frame/data/BackOfficeDatabase.h"
#include "frame/ui/Generic.h"
#include "orders/OrderSlips.h"
#include "orders/WebOrderDatabase.h"

#include <functional>
#include <memory>
#include <optional>

class Clock;
class IniAccess;
class Prompter;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// A web order as the back-office database lists it for hand-out here.
struct WebOrderRow
{
    ListedOrder order;
    // The procedure gave these: a missing mobile or e-mail address sends nothing.
    bool hasMobil = false;
    bool hasEpost = false;
    QString Bb_Navn;
};

// What the older order form reaches of the till.
struct LumoraOrdreParts
{
    const IniAccess& ini;
    const Clock& clock;
    Prompter& prompter;
    BackOfficeDatabase::ConnectionFactory connect;
    QString IN_AVDNR;
    QString IN_KASSENR;
    // An employee of at least the level, the default id proposed; false when refused.
    std::function<bool(int level, const QString& defaultId, QString& An_Id, QString& An_Navn)> login;
    OrderSlipParts slips;
    std::function<void(const PrintJob& job)> printSlip;
    // The SMS composer with the phone number proposed: the number and text confirmed, none when cancelled.
    std::function<std::optional<std::pair<QString, QString>>(QWidget* over, const QString& phone)> composeSms;
    // The parcel finder over the form; true when it made an order ready for hand-out here.
    std::function<bool(QWidget* over)> findParcel;
};

// "Ordrer" on a till without the back office's API: the web orders to hand out from this shop, read from the
// back office's own database, with their slips, the customer's notification and the hand-out.
class TfrmLumoraOrdre final : public TfrmGeneric, public IEmployeeWindow
{
    Q_OBJECT

public:
    explicit TfrmLumoraOrdre(LumoraOrdreParts parts, QWidget* parent = nullptr);

    // Login, connect, show and load; closed again when the login is refused or there is no Lumora.UDL.
    void Execute(const QString& An_Id) override;
    QObject& Lifetime() override { return *this; }

    const QList<WebOrderRow>& orders() const { return orders_; }
    const QList<ListedOrderLine>& lines() const { return lines_; }
    const WebOrderRow* focusedOrder() const;
    QString An_Id() const { return FAn_Id; }

    QTableWidget* grdOrdre;
    QTableWidget* grdLinjer;

private:
    void arrange();
    QPushButton* button(const QString& name, const QString& caption, QWidget* panel);
    void LoadList(int keepOrder = 0);
    void showFocused();
    void updateActions();
    void moveFocus(int rows);
    void printPickList();
    void printPackingList();
    void handOut();
    void notifyCustomer();
    void customSms();
    void findParcel();
    void callAddress(const QString& address, const QString& done, const QString& failed);
    void guarded(const std::function<void()>& press);

    LumoraOrdreParts parts_;
    std::unique_ptr<WebOrderDatabase> database_;
    QList<WebOrderRow> orders_;
    QList<ListedOrderLine> lines_;
    QString FAn_Id;
    QString FAn_Navn;
    QMap<QString, QPushButton*> buttons_;
    QMap<QString, QLabel*> details_;
    QStackedWidget* panels_;
    bool filling_ = false;
};
