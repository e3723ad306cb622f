#pragma once

#include "sales/ApiOrderService.h"
#include "sales/BackOfficeBookings.h"
#include "sales/BackOfficeOrderPayments.h"
#include "sales/DeliveryDetails.h"
#include "sales/LocalCustomers.h"
#include "sales/OrderPaymentLine.h"

#include <optional>

struct SalesScreenLinks;

// The payments a sale books on back-office orders, kept with the sale.
class SaleOrderPayments final : public ILumoraOrderPayments
{
public:
    struct Payment
    {
        int orderId = 0;
        Money amount;
    };
    void AddPayment(int orderId, Money amount) override { payments_.append({orderId, amount}); }
    const QList<Payment>& payments() const { return payments_; }
    void clear() { payments_.clear(); }

private:
    QList<Payment> payments_;
};

// The back-office orders of one sales screen: a shop-in-shop order resumed for payment, the amounts still
// owed on it and its related orders, the internet order's delivery and payment line, and the bookings in the
// back-office database after the save.
class SaleBackOfficeOrders
{
public:
    SaleBackOfficeOrders(Ordre& ordre, db::Connection& connection, Prompter& prompter,
                         const SalesScreenLinks& links);

    // None when no back office is configured.
    IBackOfficeOrderService* api() { return api_ ? &*api_ : nullptr; }
    DeliveryDetails* delivery() { return delivery_ ? &*delivery_ : nullptr; }
    const SaleOrderPayments& orderPayments() const { return payments_; }
    // The VAT rate of a product of the shop database; none for an unknown product.
    TNullable<Percent> vatRateOf(const QString& Va_Id);

    // Refuses without a back office.
    void ResumeShopInShopOrder(int Lumora_Or_Id);
    void AddLumoraOrderPayment(Money amount);
    // The order and those related to it, with their lines; none without a back office.
    QList<IapiProductOrderDto> RelatedOrders(int Lumora_Or_Id);
    void CheckRelatedOrderPayments();
    void BookRelatedOrderPayments();
    void SetPosEmployeeIdOnResumeOrders(const QString& An_Id);
    void ReplaceLinesByOrderPayment() { paymentLine_.ReplaceLinesByOrderPaymentLine(); }

    BackOfficeBookings& bookings() { return bookings_; }

private:
    Ordre& ordre_;
    db::Connection& connection_;
    std::optional<ApiOrderService> api_;
    SaleOrderPayments payments_;
    LocalCustomers customers_;
    std::optional<BackOfficeOrderPayments> orders_;
    BackOfficeBookings bookings_;
    OrderPaymentLine paymentLine_;
    std::optional<DeliveryDetails> delivery_;
};
