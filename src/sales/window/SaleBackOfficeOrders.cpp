#include "sales/window/SaleBackOfficeOrders.h"

#include "frame/data/ApiFacade.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/Ordre.h"
#include "sales/window/SalesScreenLinks.h"

SaleBackOfficeOrders::SaleBackOfficeOrders(Ordre& ordre, db::Connection& connection, Prompter& prompter,
                                           const SalesScreenLinks& links)
    : ordre_(ordre)
    , connection_(connection)
    , customers_(connection)
    , bookings_(ordre, prompter, links.backOfficeDatabase, links.log)
    , paymentLine_(ordre, connection)
{
    if (links.api) {
        api_.emplace(*links.api, true);
        orders_.emplace(BackOfficeOrderServices{ordre, *api_, payments_, customers_, links.log});
    }
    if (links.delivery)
        delivery_.emplace(ordre, *links.delivery, links.apiFacade);
}

TNullable<Percent> SaleBackOfficeOrders::vatRateOf(const QString& Va_Id)
{
    const db::Rows rows =
        connection_.query(QStringLiteral("SELECT VA_MVASATS FROM VARE WHERE VA_ID = ?"), {Va_Id.trimmed()});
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
    return reply && reply->Orders ? *reply->Orders : QList<IapiProductOrderDto>();
}

void SaleBackOfficeOrders::AddLumoraOrderPayment(Money amount)
{
    if (orders_)
        orders_->AddLumoraOrderPayment(amount);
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
