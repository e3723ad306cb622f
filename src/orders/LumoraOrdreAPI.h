#pragma once

#include "backoffice/client/ProductOrderClient.h"
#include "backoffice/client/ProductOrderDeliveryClient.h"
#include "backoffice/client/ProductOrderHistoryClient.h"
#include "backoffice/model/StatusMessages.h"
#include "frame/actionhandlers/OrderWindows.h"
#include "frame/ui/Generic.h"
#include "orders/Kundebestilling.h"
#include "orders/OrderListActions.h"
#include "orders/OrdersIntoSale.h"
#include "orders/OrderSlips.h"
#include "orders/OrderTablesFill.h"

#include <functional>
#include <memory>
#include <QLocale>

class Clock;
class IniAccess;
class Prompter;
class TLumoraSMS;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

// What the order list reaches of the till and the back office.
struct LumoraOrdreAPIParts
{
    const TapiProductOrderClient& productOrders;
    const TapiProductOrderHistoryClient& history;
    const IniAccess& ini;
    const Clock& clock;
    Prompter& prompter;
    QString IN_AVDNR;
    QString IN_KASSENR;
    std::function<TNullable<int>()> posInternalCustomerId;
    // The back office's settings for the shop; none while it has given none.
    std::function<IapiLumoraSettingsDto()> lumoraSettings;
    OrderTablesFill::CurrencyUnit currencyUnit;
    // An employee of at least the level, the default id proposed; false when refused.
    std::function<bool(int level, const QString& defaultId, QString& An_Id, QString& An_Navn)> login;
    // What the list hands on that the till does not have yet; told when pressed.
    std::function<void()> notAvailable;
    QLocale locale;
    // The slips' shop and templates; the employee and the time are the list's.
    OrderSlipParts slips;
    // Plays a slip on the receipt printer.
    std::function<void(const PrintJob& job)> printSlip;
    // The sales the list hands its orders to.
    OrdersIntoSaleParts sales = {};
    // Opens the back office's timeline page of an order; none while the till has no back-office pages.
    std::function<void(int Or_Id)> displayTimeline = {};
    // The customer-order editor over the list; none while the till has no shop database to price from.
    std::function<std::unique_ptr<TfrmKundebestilling>(QWidget* parent)> customerOrderEditor = {};
    // The back office's SMS sender the customer is told through.
    std::function<TLumoraSMS&()> lumoraSMS = {};
    // Marks web orders delivered; none while the till has no back office to mark them in.
    const TapiProductOrderDeliveryClient* deliveries = nullptr;
    // The hand-out dialog of a customer order over the list; true once handed out.
    std::function<bool(QWidget* over, int Or_Id, const QString& An_Id, const QString& An_Navn)>
        customerHandOut = {};
    // The parcel finder; true when it made an order ready for hand-out here.
    std::function<bool(QWidget* over)> findParcel = {};
};

// "Ordrer": the orders that live in the back office, of four kinds, with their lines, parcels, state, paid
// amount and notification history, and the actions the focused and the checked orders allow.
class TfrmLumoraOrdreAPI final : public TfrmGeneric, public ILumoraOrdreAPIWindow
{
    Q_OBJECT

public:
    explicit TfrmLumoraOrdreAPI(LumoraOrdreAPIParts parts, QWidget* parent = nullptr);

    void Execute(const QString& An_Id, ISalesScreen* AfrmOrdre) override;
    QObject& Lifetime() override { return *this; }

    void LoadOrders();
    void RefreshKeepingOrder();
    void UpdateActions();

    const OrderListTables& tables() const { return tables_; }
    int listType() const;
    QString An_Id() const { return fAn_Id; }
    QString An_Navn() const { return fAn_Navn; }
    // The focused order, or none.
    const ListedOrder* focusedOrder() const;
    const OrderListActionStates& actionStates() const { return states_; }

    QButtonGroup* rgTypeOrdre;
    QLineEdit* edSok;
    QPushButton* btnSok;
    QPushButton* btnVisAlle;
    QTableWidget* grdOrdre;
    QTableWidget* grdKolli;
    QTableWidget* grdLinjer;
    QPushButton* btnUtlevering;

private:
    void arrange();
    QPushButton* button(const QString& name, const QString& caption, QWidget* panel);
    IapiProductOrderQueryResponse query(int type) const;
    QList<IapiProductOrderHistoryDto> historyOf(const TapiProductOrderQueryResponse& reply) const;
    OrderListSettings listSettings() const;
    OrderListActionSettings actionSettings() const;
    void showOrders();
    void showFocused();
    int selectedCount() const;
    void moveFocus(int rows);
    void typeChosen();
    void search();
    OrderSlips slips() const;
    void printPickList();
    void printPackingList();
    // "Skriv faktura": invoiced first where the clerk may and agrees.
    void printInvoice();
    // "Mer info...": the internal information edited, or the change history shown.
    void moreInfo();
    // The hand-out button: what UpdateActions put on it for the focused order.
    void handOut();
    // "Betaling": the amount asked, then paid or refunded on the order in a sale.
    void payment();
    // "Endre best.": the customer order edited, then its balance paid in a sale where the clerk asked.
    void editCustomerOrder();
    // "Utlevering" of a customer order: its hand-out dialog, then the list read again on that order.
    void handOutCustomerOrder(const ListedOrder& order);
    // "Finn pakke": the parcel finder, then the list read again when an order was made ready.
    void findParcel();
    // The hand-out of a web order: two slips, the clerk's check of the print, then marked delivered.
    void handOutWebOrder(const ListedOrder& order);
    // "Kanseller": cancelled in the back office, then the pick-up cancel told.
    void cancelOrder();
    // "Klar for hent": the back office told the order is ready for pick-up.
    void readyForPickup();
    // "Varsle kunde": an SMS written in the composer and sent through the back office.
    void notifyCustomer();
    // "Send e-post": the e-mail address called for the order, then its history read again.
    void sendEmail();
    void refreshHistoryOf(int Or_Id);
    QList<ListedOrder> selectedOrders() const;
    // Runs a press; a refusal is shown and the list stays as it was.
    void guarded(const std::function<void()>& press);

    LumoraOrdreAPIParts parts_;
    OrderListTables tables_;
    OrderListActionStates states_;
    QString fAn_Id;
    QString fAn_Navn;
    ISalesScreen* CurrentOrdre = nullptr;
    QMap<QString, QPushButton*> buttons_;
    QMap<QString, QLabel*> details_;
    QWidget* searchPanel_;
    QStackedWidget* panels_;
    bool filling_ = false;
};
