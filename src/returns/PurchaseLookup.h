#pragma once

#include "backoffice/model/ShopOrderMessages.h"
#include "returns/OriginalPurchase.h"

#include <optional>
#include <QString>

class TapiWrapper;
namespace db {
class Connection;
}

// What the purchase look-up reaches: the back office, the shop database for tender names and aliases, the
// settings row's payment product and the alias kind shown on receipts ("AliasNameOnReceipt").
struct PurchaseLookupServices
{
    const TapiWrapper& api;
    db::Connection& shop;
    QString IN_BETALING_VA_ID;
    QString aliasNameOnReceipt;
};

inline const QString NotOneReceiptText =
    QStringLiteral("En feil oppstod ved søk etter bong (antall er ikke 1)");

// Finds the purchase a return is made against in the back office, with what was returned of it before.
// Refusals raise with the clerk's text; each back-office call waits 30 seconds at most.
class PurchaseLookup
{
public:
    explicit PurchaseLookup(PurchaseLookupServices services);

    // By the code on the receipt; a 13-digit one that finds nothing is tried again by its department, till
    // and receipt number. None when that department is not in the back office.
    std::optional<OriginalPurchase> byBarcode(const QString& code) const;
    // By the keys the receipt finder chose.
    OriginalPurchase byKeys(int orderId, int departmentCustomerId, const QString& cashPointId) const;

private:
    QList<IapiShopOrderDto> query(IapiShopOrderQueryRequest request) const;
    OriginalPurchase load(const QList<IapiShopOrderDto>& found) const;
    // The internal customer id of the department whose number, read as a number, is the one given.
    std::optional<int> departmentCustomerId(int departmentNumber) const;
    void addCustomerOrderLines(const TapiShopOrderDto& sale, OriginalPurchase& purchase) const;
    void addSaleLines(const TapiShopOrderDto& sale, OriginalPurchase& purchase) const;
    void addPayments(const TapiShopOrderDto& sale, OriginalPurchase& purchase) const;
    void deductShopReturns(const TapiShopOrderDto& sale, OriginalPurchase& purchase) const;
    void deductCreditNotes(int productOrderId, OriginalPurchase& purchase) const;
    void fillAliases(OriginalPurchase& purchase) const;

    PurchaseLookupServices s_;
};
