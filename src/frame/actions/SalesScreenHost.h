#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>

// Fields of the receipt head (memOrdre) with their new values, written in this order; a null variant
// writes null.
using ReceiptHeadValues = QList<std::pair<QString, QVariant>>;

class ISaleOrderEntry;

// One sales screen as the main window's rules see it.
class ISalesScreen
{
public:
    virtual ~ISalesScreen() = default;

    virtual QString Name() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show() = 0;
    virtual void SetLumoraInternetOrderPaymentMode(bool on) = 0;
    // The park action is hidden while the sale is empty.
    virtual bool ParkActionVisible() const = 0;
    // Parks the sale and closes the screen; a refusal, or a parking the clerk gave up (the silent abort),
    // raises, so nothing replaces the sale.
    virtual void Park() = 0;
    // Puts the focus into the item-number field.
    virtual void SetReadyForScan() = 0;
    // Writes the fields into the receipt head in one edit.
    virtual void SetReceiptHead(const ReceiptHeadValues& values) = 0;
    // Loads the unpaid shop-in-shop order of the back office into this empty sale for payment; a refusal
    // raises.
    virtual void ResumeShopInShopOrder(int Lumora_Or_Id) = 0;
    // The sale of a stopped payout: it carries the payout for its payout dialog and, when Or_Id is not -1,
    // becomes the reversal of that receipt, whose save stops the payout. A refusal raises.
    virtual void TakeStoppedPayout(qint64 Ub_Bt_Id, qint64 Or_Id) = 0;
    // The lines and modes the order windows write; none on a screen that takes no orders.
    virtual ISaleOrderEntry* OrderEntry() { return nullptr; }
};

// How a new sales screen starts.
struct NewSalesScreen
{
    QString name;        // also the caption
    QString defaultAnId; // empty: the screen asks for its clerk itself
    bool doNotAssignOrderNo = false;
    bool lumoraInternetOrderPaymentMode = false;
    bool hidden = false;
};

// Where the sales screens live: among the application's windows, the main window keeping no list of its own.
class ISalesScreenHost
{
public:
    virtual ~ISalesScreenHost() = default;

    // Every sales screen in the application's window order, hidden ones included.
    virtual QList<ISalesScreen*> SalesScreens() = 0;
    // Creates a screen owned by the application at the main window's top left, shown unless hidden.
    // Errors of creating or filling it raise to the caller.
    virtual ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) = 0;
};
