#pragma once

#include "frame/Functions.h"
#include "frame/Money.h"
#include "frame/Percent.h"

#include <QLocale>
#include <QString>

class Ordre;
class Prompter;
class SalesDialogs;
class SaleClerk;
class ISaleLogin;
class ISaleDiscountRules;
class ICardLoadChecks;
class ILineEditJournal;

// The sales screen around "Ny pris".
class INewPriceScreen
{
public:
    virtual ~INewPriceScreen() = default;
    virtual void ShowLineOnDisplay(const QString& name, Money lineTotal, Money total) = 0;
    virtual void SetLineReason(TGrunnType kind, qint64 Gr_Id, qint64 Ol_Id) = 0;
    virtual void FocusProductField() = 0;
};

struct NewPriceServices
{
    Ordre& ordre;
    SaleClerk& clerk;
    SalesDialogs& dialogs;
    ISaleLogin& login;
    ISaleDiscountRules& discounts;
    ILineEditJournal& journal;
    INewPriceScreen& screen;
    Prompter& prompter;
    ICardLoadChecks* cardLoads = nullptr; // absent: no purse-card reader
};

// "Ny pris" on the current line. A price below what the clerk's maximum discount allows on the current
// price needs a reason and the login of an employee whose maximum covers it.
class NewPrice
{
public:
    NewPrice(NewPriceServices services, bool ConfirmPriceChange, QLocale locale = QLocale());

    // Refusals raise with their message; a cancel ends silently (EAbort).
    void actiNewPriceExecute();

    // The lowest price the maximum discount allows on a price.
    static Money LowestPrice(Money price, Percent maximum);

private:
    void run();
    qint64 approveBelowMaximum(Money oldPrice, Money newPrice, qint64 reason);

    NewPriceServices s_;
    bool ConfirmPriceChange;
    QLocale locale_;
};
