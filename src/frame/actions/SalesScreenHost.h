#pragma once

#include <QList>
#include <QString>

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
    virtual void Park() = 0;
    // Puts the focus into the item-number field.
    virtual void SetReadyForScan() = 0;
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
