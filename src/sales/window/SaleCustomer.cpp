/*
 * Ties a sales screen's customer functions to its receipt. Card codes are recognized by code_ and
 * handled by cards_, which can look cards up through fetch_; choosing a customer by search goes
 * through choice_, which exists only when the screen links supply a search. StatusText reads the
 * result back from the receipt head.
 */
#include "sales/window/SaleCustomer.h"

#include "frame/actionhandlers/Unavailable.h"
#include "frame/Exception.h"
#include "sales/Ordre.h"
#include "sales/window/SalesScreenLinks.h"

SaleCustomer::SaleCustomer(Ordre& ordre, db::Connection& connection, ISaleDiscountRules& discounts,
                           const Clock& clock, const IniAccess& ini, const SalesScreenLinks& links,
                           DeliveryDetails* delivery)
    : ordre_(ordre)
    , code_(CustomerCardCode::read(ini))
    , fetch_(connection, links.discountCardDatabase)
    , cards_(
          ordre, connection, discounts, clock, CustomerCardSettings::read(ini),
          [this](const QString& code) { return code_.recognize(code); }, &fetch_)
    , loyaltyClient_(links.loyalty != nullptr)
{
    if (links.customerSearch)
        choice_.emplace(ordre, *links.customerSearch, links.loyalty, delivery);
}

void SaleCustomer::actiSelectCustomerExecute()
{
    if (!choice_)
        throw Exception(UnavailableFunctionText());
    choice_->actiSelectCustomerExecute();
}

QString SaleCustomer::StatusText(bool stockCount, const QLocale& locale) const
{
    // Stock counting hides the customer, even one already chosen.
    if (stockCount)
        return QStringLiteral("Du registrerer varetelling (ikke salg)");
    const db::MemTable& head = ordre_.memOrdre;
    QString text = QStringLiteral("Kunde: %1").arg(head.asString(QStringLiteral("Or_Ku_Navn")));
    // Only this suffix goes through arg, so a "%1" in the customer's name is left as it is.
    if (loyaltyClient_)
        text += QStringLiteral(" (%1 poeng, %2 kroner)")
                    .arg(head.asQuantity(QStringLiteral("Or_Ss_SaldoPoeng")).toString(locale, 0),
                         head.asMoney(QStringLiteral("Or_Ss_SaldoBelop")).toString(locale, 2));
    return text;
}
