#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>

class Ordre;
class Prompter;

enum TReturnMethod
{
    rmNone = 0,
    rmManual = 1,
    rmByReceipt = 2,
    rmByProductOrder = 3
};

// One line of the original sale as the return dialog gives it.
struct OriginalSaleLine
{
    QString Va_Id;
    Quantity sold;
    Quantity returnedBefore;
    bool markedForReturn = false;
    Percent Ol_Rabatt;
    Money Ol_Salgspris;
    // The rate the line was sold at, which the refund keeps after a rate change; none: today's rate.
    std::optional<Percent> Pos_Ol_Mvasats;
    QString Bbi_TranId;
    QString Bbi_Auth;
};

struct OriginalSalePayment
{
    Money Belop;
    int Bf_Id = 0;
    QString Referanse;
    bool IsKlarna = false;
    bool IsSwish = false;
    int Base_Bf_Id = 0;
};

// What "Retur fra opprinnelig bong" found.
struct OriginalSale
{
    qint64 Or_Id = 0;
    QString AvdNr;
    QString Kassenr;
    QString Ra_Id;
    QString Telefon;
    qint64 Lumora_Or_Id = 0;
    QString An_Id;
    Money TotalInklMva;
    bool paidWithCreditNote = false;
    bool sameReasonForAll = false; // "Bruk samme returårsak for alle varer"
    QList<OriginalSaleLine> lines;
    QList<OriginalSalePayment> payments;
};

struct ProductOrderReturnLine
{
    QString Va_Id;
    Quantity returnQuantity;
    Percent Ol_Rabatt;
    Money priceIncVat;
    // The order line's rate, kept on the refund as on the sale; none: today's rate.
    std::optional<Percent> Ol_Mvasats;
};

struct ProductOrderReturn
{
    std::optional<qint64> orderId;
    QList<ProductOrderReturnLine> lines;
};

// The sales screen's return button, its dialogs and the product lookup as returns reach them.
class SalesReturnHost
{
public:
    virtual ~SalesReturnHost() = default;
    virtual bool CanSellAndReturnOnSameOrder() const = 0;
    // Down: red text; up: black.
    virtual void SetReturnButtonDown(bool down) = 0;
    virtual TReturnMethod ChooseReturnMethod(bool byReceiptEnabled, bool byProductOrderOffered) = 0;
    virtual std::optional<OriginalSale> ReturnFromReceiptDialog() = 0;
    virtual std::optional<ProductOrderReturn> ProductOrderReturnDialog() = 0;
    virtual bool LumoraApiConfigured() const = 0;
    virtual bool LumoraApiAvailable() const = 0;
    virtual void SetKeypadQuantity(Quantity quantity) = 0;
    // The product lookup of a typed number with the return reason (-1 none); it adds the line.
    virtual void FindItem(const QString& Va_Id, qint64 Return_Gr_Id) = 0;
    virtual qint64 LastUsedReturnReason() const = 0;
    virtual void FocusProductField() = 0;
};

struct SalesReturnSettings
{
    bool EnableReturnByReceiptNo = false;
    bool EnableProductOrderReturn = true;
    bool ReturnsToOriginEmployee = false;
    bool CanReturnCashIfPaidWithCreditSlip = true;

    // "ReturnsToOriginEmployee" defaults to true for the shops whose name holds "brivalo".
    static bool ReturnsToOriginEmployeeDefault(const QString& In_Navn);
};

// Returns on the sales screen: the button "Retur", lines copied from an original receipt or a customer
// order, and whether cash may go back.
class SalesReturns
{
public:
    SalesReturns(Ordre& ordre, SalesReturnHost& host, Prompter& prompter, SalesReturnSettings settings);

    // The toggle button "Retur" has been pressed (down) or released.
    void sBtnReturnClick(bool down);
    void ReturnFromReceipt();
    void ReturnFromProductOrder();
    bool HasSaleLines() const;
    bool HasReturnLines() const;
    bool CanReturnCash() const { return fCanReturnCash || settings_.CanReturnCashIfPaidWithCreditSlip; }
    // A new sale ("Ny kunde").
    void NewSale() { fCanReturnCash = true; }

private:
    // Adds one returned line through the lookup; false when the product was not found.
    bool addReturnLine(const QString& Va_Id, Quantity quantity, qint64 reason, Percent rabatt,
                       Money salgspris, std::optional<Percent> soldRate, const QString& tranId,
                       const QString& auth);
    void endCopy(bool lastFound);
    void release();

    Ordre& ordre_;
    SalesReturnHost& host_;
    Prompter& prompter_;
    SalesReturnSettings settings_;
    bool fCanReturnCash = true;
};
