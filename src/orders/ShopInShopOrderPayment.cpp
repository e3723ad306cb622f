/*
 * Carries an order id through a chain of checks to a sale window that resumes the order for
 * payment. Open sales and an unavailable API stop it before the clerk is asked, and the order is
 * fetched before a sale is picked, so giving up there leaves no window behind. A spare sale is
 * preferred to a new one, and both then pass the same display and login checks.
 */
#include "orders/ShopInShopOrderPayment.h"

#include "frame/actions/SaleOrderEntry.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

namespace {

const QString notRegistered =
    QStringLiteral("Betaling kunne ikke registreres. Registrer betaling via menyen Kunde->Ordrer");

} // namespace

ShopInShopOrderPayment::ShopInShopOrderPayment(ShopInShopOrderPaymentParts parts, Prompter& prompter)
    : parts_(std::move(parts))
    , prompter_(prompter)
{}

void ShopInShopOrderPayment::StartShopInShopOrderPayment(int AOrderId)
{
    // -1 stands for no order and ends without a message.
    if (AOrderId == -1)
        return;
    if (parts_.openSales() > 0)
        throw Exception(
            QStringLiteral("Betaling kan ikke registreres fordi en ordre pågår. Registrer betaling "
                           "via menyen Kunde->Ordrer"));
    if (!parts_.apiAvailable())
        throw Exception(
            QStringLiteral("Det er registrert en ny ordre (%1), men Lumora.API er ikke tilgjengelig. "
                           "Du kan derfor ikke registrere betaling på denne ordren nå")
                .arg(AOrderId));
    if (!prompter_.confirm(QStringLiteral("Ny ordre"),
                           QStringLiteral("Ønsker du å registrere ny betaling på ordre %1").arg(AOrderId)))
        return;
    const IapiProductOrderDto order = parts_.prepare(AOrderId);
    if (!order)
        return;
    ISalesScreen* sale = parts_.spareSale();
    if (sale)
        sale->SetLumoraInternetOrderPaymentMode(true);
    else
        sale = parts_.newPaymentSale();
    if (!sale)
        throw Exception(notRegistered);
    // A spare sale is shown here; the sale takes the order only once its window opened without refusal. A
    // sale without a clerk has no receipt to take it.
    sale->Show();
    ISaleOrderEntry* entry = sale->OrderEntry();
    if (!entry || !entry->FormDisplaySuccess())
        return;
    // Without a logged-in clerk the sale just shown is closed again before the error is raised.
    if (!entry->HasLoggedIn()) {
        entry->CloseSale();
        throw Exception(notRegistered);
    }
    sale->ResumeShopInShopOrder(order->Id);
}
