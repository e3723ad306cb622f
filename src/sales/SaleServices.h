#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the receipt's rules reach outside the receipt, each through a small interface.

// The number series (TfrmMain.GetID).
class IReceiptNumberSeries
{
public:
    virtual ~IReceiptNumberSeries() = default;
    virtual qint64 GetID(const QString& series) = 0;
};

// The fiscal rules of the shop's country, as far as the receipt's numbering needs them.
class IReceiptFiscalRules
{
public:
    virtual ~IReceiptFiscalRules() = default;
    virtual bool SeparateOrderNoSequenceForCancelledReceipts() const = 0;
};

// The till journal's sale events.
class ISaleJournal
{
public:
    virtual ~ISaleJournal() = default;
    virtual void setMerknader(const QString& remark) = 0;
    virtual void NewOrder(const QString& An_Id) = 0;
    virtual void NewOrderLineAdded(const QString& An_Id) = 0;
};

// A product as the lookup query gives it for one customer and staff-price employee.
struct ProductPriceRow
{
    QString Va_Id;
    TNullable<Money> Va_Pris;
    TNullable<Money> Va_VeilPris; // no value: the row has no recommended price
    TNullable<Percent> Va_Rabatt;
    TNullable<Money> AnsattPris;
    TNullable<Money> KundePris;
    TNullable<Money> Va_TaMedHjemPris;
};

// The shop database's products and customers as the receipt's rules read them.
// Whether a product is in the register and, when it is, whether it has a row in MersalgVare.
struct ProductStanding
{
    bool exists = false;
    bool upsell = false;
};

class ISaleCatalogue
{
public:
    virtual ~ISaleCatalogue() = default;
    // Asked together, as every stored line needs both.
    virtual ProductStanding StandingOf(const QString& Va_Id) = 0;
    // The lookup of FindItem: by number or alias, for the customer and the staff-price employee ("#": none).
    virtual std::optional<ProductPriceRow> LookupProduct(const QString& va_id, const QString& vr_id,
                                                         qint64 ku_id, const QString& an_id) = 0;
    // A fixed column of table kunde for the customer; null when there is no such customer.
    virtual QVariant GetCustomerValue(qint64 Ku_Id, const QString& Column) = 0;
};

// The part products of a product, added as lines under their main line; the number of lines added.
class IPartProducts
{
public:
    virtual ~IPartProducts() = default;
    virtual int AddPartProducts(const QString& Va_Id, qint64 printStatus, int parentRecId, Quantity qty) = 0;
};

// The discount rules of the receipt (card, matrix, amount and back-office rules).
class ISaleDiscountRules
{
public:
    virtual ~ISaleDiscountRules() = default;
    virtual void ApplyDiscount(bool CurrentLineOnly) = 0;
};

// One line of the back office's customer price reply.
struct AgreementPrice
{
    QString ProductItemId;
    Money PriceIncVat;
    Percent VatRate;
};

// The back office's customer agreement prices; a failed request raises.
class IAgreementPriceService
{
public:
    virtual ~IAgreementPriceService() = default;
    virtual bool IsLumoraApiConfiguredAndAvailable() const = 0;
    virtual TNullable<int> PosInternalCustomerId() const = 0;
    virtual QList<AgreementPrice> GetCustomerPrices(int DepartmentCustomerId, qint64 CustomerId,
                                                    const QStringList& ProductItemIds) = 0;
};

// What the rules show or play on the screen and its devices.
class ISaleView
{
public:
    virtual ~ISaleView() = default;
    virtual void PlayItemNotFound() = 0;
    // The product-number field emptied and focused.
    virtual void ClearProductField() = 0;
    virtual void SetDiscountMessageBlinking(bool on) = 0;
    // The advert display, when there is one.
    virtual void ShowOnAdvertDisplay(const QString& url) = 0;
    virtual bool HasAdvertDisplay() const = 0;
    // Or_TotalInklMva changed.
    virtual void TotalHasChanged() = 0;
};
