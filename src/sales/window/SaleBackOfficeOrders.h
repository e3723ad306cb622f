#pragma once

#include "sales/ApiOrderService.h"
#include "sales/BackOfficeBookings.h"
#include "sales/BackOfficeOrderPayments.h"
#include "sales/DeliveryDetails.h"
#include "sales/LocalCustomers.h"
#include "sales/OrderPaymentDue.h"
#include "sales/OrderPaymentLine.h"

#include <functional>
#include <optional>

class IApiFacade;
class SaveOrderBatch;
struct SalesScreenLinks;

// The payments a sale books on back-office orders, kept with the sale.
class SaleOrderPayments final : public ILumoraOrderPayments
{
public:
    using Payment = OrderPaymentDue;
    void AddPayment(int orderId, Money amount) override { payments_.append({orderId, amount}); }
    // The payment of an offer the till made from the sale, which becomes an order with it.
    void AddOfferPayment(int orderId, Money amount) { payments_.append({orderId, amount, true}); }
    const QList<Payment>& payments() const { return payments_; }
    void clear()
    {
        payments_.clear();
        saved_ = 0;
    }
    // Those not yet in a saved receipt.
    QList<Payment> unsaved() const { return payments_.mid(saved_); }
    // The receipt holding the unsaved ones is committed.
    void markSaved() { saved_ = int(payments_.size()); }
    // A kept paid receipt came back: its payments stand as the unsaved ones.
    void restoreUnsaved(const QList<Payment>& kept)
    {
        payments_.resize(saved_);
        payments_.append(kept);
    }

private:
    QList<Payment> payments_;
    int saved_ = 0;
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
    // A kept paid receipt came back with the payments its failed save did not write.
    void RestoreUnsavedPayments(const QList<OrderPaymentDue>& kept) { payments_.restoreUnsaved(kept); }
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
    // Before the payment of a customer order taken or completed in the sale: the sale saved as the
    // back-office order, whose numbers the sale takes. Refuses without a back office.
    void SaveApiOrder(const QString& An_Id, int salesChannelId);
    // After the payment: what was paid on that order, to be registered with the sale's save.
    void CompleteLumoraInternetOrderPayment(Money amount);
    // The back office's settings for the shop; none without a back office.
    IapiLumoraSettingsDto lumoraSettings() const { return lumoraSettings_ ? lumoraSettings_() : nullptr; }
    // Refuse without a back office.
    void CheckClickAndCollectPayments();
    void BookClickAndCollectPayments();
    // The payments the sale took on back-office orders, written in its save.
    void AddRegistrationsToSave(SaveOrderBatch& batch, qint64 Or_Id, const QString& notes,
                                const QDateTime& at);
    // After the commit: the receipt's payments sent to the back office; one not confirmed stays for the
    // back-office worker.
    void SendRegistrations(qint64 Or_Id);

    BackOfficeBookings& bookings() { return bookings_; }

private:
    Ordre& ordre_;
    db::Connection& connection_;
    std::optional<ApiOrderService> api_;
    std::optional<TapiClientSettings> apiSettings_;
    IApiFacade* apiFacade_ = nullptr;
    std::function<IapiLumoraSettingsDto()> lumoraSettings_;
    SaleOrderPayments payments_;
    LocalCustomers customers_;
    std::optional<BackOfficeOrderPayments> orders_;
    BackOfficeBookings bookings_;
    OrderPaymentLine paymentLine_;
    std::optional<DeliveryDetails> delivery_;
};
