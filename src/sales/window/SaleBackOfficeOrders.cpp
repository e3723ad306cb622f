/*
 * Joins a sale to the back office's orders: resuming and finding them, taking payments against
 * them and recording those payments with the receipt. The constructor builds its optional parts
 * only from the links that are given; without the API a method raises, does nothing or returns an
 * empty list. Payments collect in payments_, which orders_ is built on too. AddRegistrationsToSave
 * puts the unsaved ones into the receipt's batch, and SendRegistrations must follow only once that
 * batch is saved.
 */
#include "sales/window/SaleBackOfficeOrders.h"

#include "backoffice/client/ProductOrderClient.h"
#include "frame/data/ApiFacade.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "orders/LumoraOrderPaymentData.h"
#include "sales/Ordre.h"
#include "sales/SaveOrderBatch.h"
#include "sales/window/SalesScreenLinks.h"
#include "services/OrderPaymentRegistrations.h"
#include "services/OrderPaymentRegistrationSend.h"

SaleBackOfficeOrders::SaleBackOfficeOrders(Ordre& ordre, db::Connection& connection, Prompter& prompter,
                                           const SalesScreenLinks& links)
    : ordre_(ordre)
    , connection_(connection)
    , apiFacade_(links.apiFacade)
    , lumoraSettings_(links.lumoraSettings)
    , customers_(connection)
    , bookings_(ordre, prompter, links.backOfficeDatabase, links.log)
    , paymentLine_(ordre, connection)
{
    if (links.api) {
        api_.emplace(*links.api, true);
        apiSettings_ = *links.api;
        // Built on *api_, so api_ has to be set first; either both exist or neither does.
        orders_.emplace(BackOfficeOrderServices{ordre, *api_, payments_, customers_, links.log});
    }
    if (links.delivery)
        delivery_.emplace(ordre, *links.delivery, links.apiFacade);
}

TNullable<Percent> SaleBackOfficeOrders::vatRateOf(const QString& Va_Id)
{
    const db::Rows rows =
        connection_.query(QStringLiteral("SELECT VA_MVASATS FROM VARE WHERE VA_ID = ?"), {Va_Id.trimmed()});
    // An unknown product and one without a rate both give an empty result, so neither is mistaken
    // for a rate of zero.
    if (rows.isEmpty() || rows.first(QStringLiteral("VA_MVASATS")).isNull())
        return {};
    return Percent::fromSqlValue(rows.first(QStringLiteral("VA_MVASATS")));
}

void SaleBackOfficeOrders::ResumeShopInShopOrder(int Lumora_Or_Id)
{
    if (!orders_)
        throw Exception(BackOfficeUnavailableText());
    orders_->ResumeShopInShopOrder(Lumora_Or_Id);
}

QList<IapiProductOrderDto> SaleBackOfficeOrders::RelatedOrders(int Lumora_Or_Id)
{
    if (!orders_)
        return {};
    const IapiProductOrderQueryResponse reply = orders_->GetRelatedOrders(Lumora_Or_Id);
    // Both the reply and its order list can be missing; either way the caller gets an empty list.
    return reply && reply->Orders ? *reply->Orders : QList<IapiProductOrderDto>();
}

void SaleBackOfficeOrders::AddLumoraOrderPayment(Money amount)
{
    if (orders_)
        orders_->AddLumoraOrderPayment(amount);
}

void SaleBackOfficeOrders::SaveApiOrder(const QString& An_Id, int salesChannelId)
{
    if (!apiSettings_)
        throw Exception(BackOfficeUnavailableText());
    const db::Rows settings =
        connection_.query(QStringLiteral("SELECT IN_AVDNR, IN_KASSENR, IN_VU_ID FROM INNSTILLINGER"));
    const auto setting = [&settings](const char* name) {
        return settings.value(0, QString::fromLatin1(name)).toString().trimmed();
    };
    const TLumoraOrderPaymentData orders(*apiSettings_,
                                         {setting("IN_AVDNR"), setting("IN_KASSENR"), setting("IN_VU_ID"),
                                          apiFacade_ ? apiFacade_->PosInternalCustomerId() : TNullable<int>(),
                                          lumoraSettings()});
    const IapiProductOrderDto saved =
        orders.SaveApiOrder(orders.LoadApiOrder({ordre_.tables, An_Id, salesChannelId}));
    // Reached only when the save did not raise, so a failed one takes nothing back into the
    // receipt's tables.
    TLumoraOrderPaymentData::TakeSavedOrder(saved, ordre_.tables);
}

void SaleBackOfficeOrders::CompleteLumoraInternetOrderPayment(Money amount)
{
    // Needs no API: the payment goes straight into payments_ and is stored with the receipt by
    // AddRegistrationsToSave.
    payments_.AddOfferPayment(int(ordre_.memOrdre.asInteger(QStringLiteral("Or_Lumora_Or_Id"))), amount);
}

void SaleBackOfficeOrders::CheckRelatedOrderPayments()
{
    if (orders_)
        orders_->CheckRelatedOrderPayments();
}

void SaleBackOfficeOrders::BookRelatedOrderPayments()
{
    if (orders_)
        orders_->BookRelatedOrderPayments();
}

void SaleBackOfficeOrders::SetPosEmployeeIdOnResumeOrders(const QString& An_Id)
{
    if (orders_)
        orders_->SetPosEmployeeIdOnResumeOrders(An_Id);
}

void SaleBackOfficeOrders::CheckClickAndCollectPayments()
{
    // Unlike the related-order check, which passes quietly, a missing service raises here.
    if (!orders_)
        throw Exception(BackOfficeUnavailableText());
    orders_->CheckClickAndCollectPayments();
}

void SaleBackOfficeOrders::BookClickAndCollectPayments()
{
    if (orders_)
        orders_->BookClickAndCollectPayments();
}

void SaleBackOfficeOrders::AddRegistrationsToSave(SaveOrderBatch& batch, qint64 Or_Id, const QString& notes,
                                                  const QDateTime& at)
{
    // A payment adds two statements, and a third when it clears an offer: two payments, one of
    // them clearing an offer, add five. Nothing is marked saved here, so after a failed save the
    // same payments can go into a new batch.
    for (const SaleOrderPayments::Payment& payment : payments_.unsaved()) {
        const OrderPaymentRegistration registration{Or_Id, payment.orderId, payment.amount, notes,
                                                    payment.clearsOffer};
        batch.add(OrderPaymentRegistrations::InsertSql(),
                  OrderPaymentRegistrations::InsertValues(registration, at));
        const db::GroupedStatement record = OrderPaymentRegistrations::RecordStatement(registration, at);
        batch.add(record.sql, record.params);
        if (registration.ClearsOffer)
            batch.add(OrderPaymentRegistrations::InsertOfferSql(),
                      OrderPaymentRegistrations::InsertOfferValues(registration));
    }
}

void SaleBackOfficeOrders::SendRegistrations(qint64 Or_Id)
{
    // They stand in the saved receipt now; the worker sends whatever this leaves.
    const bool any = !payments_.unsaved().isEmpty();
    // Marking comes after unsaved() was read, which would otherwise find nothing to send. It comes
    // before the sending, so a failure there cannot put the same payments into a later save.
    payments_.markSaved();
    if (!any || !apiSettings_)
        return;
    const TapiProductOrderClient client(*apiSettings_);
    OrderPaymentRegistrations(connection_, Logger())
        .SendPending(BackOfficeOrderPayments(client, ApiOrderService::WaitMs), Or_Id);
}
