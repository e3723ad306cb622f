/*
 * Puts orders from the order list on a sales screen as receipt rows. Collect and
 * AddOrderPaymentLine both get their sale from saleFor and its line interface from entryOf, set
 * the receipt head and then append lines built by the static helpers. Their checks on the orders
 * and the payment product come before a sale is opened, so those refusals leave no new sale
 * behind. FinishOrder goes another way: it takes the spare sale, or a new one, and lets the sale
 * itself resume the order.
 */
#include "orders/OrdersIntoSale.h"

#include "frame/actions/SaleOrderEntry.h"
#include "frame/Exception.h"
#include "frame/Percent.h"
#include "frame/Prompter.h"
#include "frame/Quantity.h"

#include <QVariant>

namespace {

QVariant moneyValue(Money amount)
{
    return QVariant::fromValue(amount);
}

// A missing price becomes an invalid QVariant, so the field is still on the line but without a
// value.
QVariant optionalMoney(const std::optional<Money>& amount)
{
    return amount ? moneyValue(*amount) : QVariant();
}

} // namespace

OrdersIntoSale::OrdersIntoSale(OrdersIntoSaleParts parts, Prompter& prompter)
    : parts_(std::move(parts))
    , prompter_(prompter)
{}

ISaleOrderEntry& OrdersIntoSale::entryOf(ISalesScreen& sale)
{
    ISaleOrderEntry* entry = sale.OrderEntry();
    if (!entry)
        throw Exception(QStringLiteral("Salget kan ikke ta imot ordrer"));
    return *entry;
}

// The current sale is used when there is one. A refused new sale raises EAbort instead of
// returning null, so the callers can use the reference without testing it.
ISalesScreen& OrdersIntoSale::saleFor(ISalesScreen* current, const QString& An_Id, const QString& An_Navn)
{
    if (current)
        return *current;
    ISalesScreen* sale = parts_.newOrder ? parts_.newOrder(An_Id, An_Navn, false) : nullptr;
    if (!sale)
        throw EAbort();
    return *sale;
}

bool OrdersIntoSale::ConfirmSeveralOrders(const QList<ListedOrder>& selected)
{
    // An empty selection never reaches first(), since the loop body does not run. Orders without a
    // customer all have id 0 and so count as the same customer.
    for (const ListedOrder& order : selected)
        if (order.Or_Ku_Id != selected.first().Or_Ku_Id)
            throw Exception(QStringLiteral("Du kan ikke velge flere ordre med ulike kunder"));
    if (selected.size() <= 1)
        return true;
    return prompter_.confirm(
        QStringLiteral("Utlevere flere ordre"),
        QStringLiteral("Du har valgt mer enn èn ordre (%1 stk). Vil du fortsette?").arg(selected.size()));
}

ReceiptHeadValues OrdersIntoSale::CollectedLine(const ListedOrder& order, const ListedOrderLine& line,
                                                std::optional<Money> veilPris,
                                                std::optional<Money> gjeldendePris)
{
    // A picked order uses what was picked: 5 ordered and 3 picked gives 3. If the order is picked
    // but this line has no picked count, the quantity is 0, not the ordered 5.
    const Quantity quantity = order.ErPlukket
                                  ? (line.Ol_Plukket.HasValue() ? line.Ol_Plukket.GetValue() : Quantity())
                                  : line.Ol_Bestilt;
    // Ol_Pris is the price with VAT before discount, so the discount travels in its own field. A
    // line with quantity 0 is still handed over, but marked as deleted.
    return {{QStringLiteral("Ol_Va_Id"), line.Ol_Va_Id},
            {QStringLiteral("Ol_Navn"), line.Ol_Navn},
            {QStringLiteral("Ol_Rabatt"), QVariant::fromValue(line.Ol_Rabatt)},
            {QStringLiteral("Ol_Mvasats"), QVariant::fromValue(line.Ol_Mvasats)},
            {QStringLiteral("Ol_Salgspris"), moneyValue(line.Ol_Pris)},
            {QStringLiteral("Ol_Utgangspris"), moneyValue(line.Ol_Pris)},
            {QStringLiteral("Ol_VeilPris"), optionalMoney(veilPris)},
            {QStringLiteral("Ol_GjeldendePris"), optionalMoney(gjeldendePris)},
            {QStringLiteral("Ol_Antall"), QVariant::fromValue(quantity)},
            {QStringLiteral("Ol_ManuellPris"), true},
            {QStringLiteral("Ol_Deleted"), quantity.isZero()}};
}

ReceiptHeadValues OrdersIntoSale::PaymentLine(const QString& paymentProduct, int Or_Id, Money amount)
{
    // The sign moves from the amount to the quantity, and the price is never negative: 200.00
    // becomes 1 at 200.00, -50.00 becomes -1 at 50.00. An amount of 0 counts as a refund.
    const bool refund = !amount.isPositive();
    ReceiptHeadValues line{
        {QStringLiteral("Ol_Va_Id"), paymentProduct},
        {QStringLiteral("Ol_Antall"), QVariant::fromValue(Quantity::fromUnits(refund ? -1 : 1))},
        {QStringLiteral("Ol_Navn"),
         refund ? QStringLiteral("Tilbakebetaling") : QStringLiteral("Bet. ordre %1").arg(Or_Id)},
        {QStringLiteral("Ol_Salgspris"), moneyValue(amount.abs())},
        {QStringLiteral("Ol_Mvasats"), QVariant::fromValue(Percent())},
        {QStringLiteral("Ol_Rabatt"), QVariant::fromValue(Percent())}};
    // The refund's name has no order number, unlike the payment's, so the number goes on an extra
    // receipt line.
    if (refund)
        line.append({QStringLiteral("Ol_EkstraBongLinjer"), QStringLiteral(" ordre %1").arg(Or_Id)});
    return line;
}

// The quantity's sign is the reverse of PaymentLine's, because the amount is taken off: with
// 200.00 paid on goods for 500.00, a line of -1 at 200.00 leaves 300.00 to charge. A negative paid
// amount is added back with quantity 1.
ReceiptHeadValues OrdersIntoSale::PaidAheadLine(const QString& paymentProduct, int Or_Id, Money paid)
{
    return {
        {QStringLiteral("Ol_Va_Id"), paymentProduct},
        {QStringLiteral("Ol_Antall"), QVariant::fromValue(Quantity::fromUnits(paid.isPositive() ? -1 : 1))},
        {QStringLiteral("Ol_Navn"), QStringLiteral("Betalt tidligere, ordre %1").arg(Or_Id)},
        {QStringLiteral("Ol_Salgspris"), moneyValue(paid.abs())},
        {QStringLiteral("Ol_Mvasats"), QVariant::fromValue(Percent())},
        {QStringLiteral("Ol_Rabatt"), QVariant::fromValue(Percent())},
        {QStringLiteral("Ol_ManuellPris"), true}};
}

void OrdersIntoSale::checkPaymentProduct() const
{
    if (parts_.paymentProduct.trimmed().isEmpty())
        throw Exception(QStringLiteral(
            "Denne funksjonen kan ikke brukes, fordi det ikke er definert varenummer for betaling"));
}

// Returns null only when the clerk declines to take several orders; the other refusals raise. A
// current sale must be empty, while a null one is replaced by a new sale once the checks have
// passed.
ISalesScreen* OrdersIntoSale::Collect(ISalesScreen* current, const ListedOrder& focused,
                                      const QList<ListedOrder>& selected, const OrderListTables& tables,
                                      const QString& An_Id, const QString& An_Navn)
{
    if (focused.Or_Kansellert)
        throw Exception(QStringLiteral("Du kan ikke utføre henting, fordi den er kansellert"));
    if (current && entryOf(*current).HasLines())
        throw Exception(QStringLiteral("Kan ikke utføre henting. Du må begynne med en tom bong."));
    if (selected.isEmpty())
        throw Exception(QStringLiteral("Du må først merke en eller flere ordre"));
    if (!ConfirmSeveralOrders(selected))
        return nullptr;
    // The payment product is needed only for the paid-ahead lines, so orders with nothing paid can
    // be collected without it. Testing here avoids stopping with a sale half filled.
    for (const ListedOrder& order : selected)
        if (!order.Or_BetaltBelop.isZero())
            checkPaymentProduct();
    if (parts_.saveLocalCustomer)
        parts_.saveLocalCustomer(focused.Or_Ku_Id, focused.Ku_Navn.trimmed());
    ISalesScreen& sale = saleFor(current, An_Id, An_Navn);
    ISaleOrderEntry& entry = entryOf(sale);
    QStringList ids;
    for (const ListedOrder& order : selected)
        ids << QString::number(order.Or_Id);
    ReceiptHeadValues head{{QStringLiteral("Or_Ku_Id"), focused.Or_Ku_Id},
                           {QStringLiteral("Or_ClickAndCollectOrderIds"), ids.join(QLatin1Char(','))}};
    // A phone number already on the receipt wins; otherwise the first selected order with a mobile
    // number supplies it. If none has one, the field is left out of the head.
    QString phone = entry.ReceiptHeadValue(QStringLiteral("Or_Telefon")).toString();
    for (const ListedOrder& order : selected)
        if (phone.isEmpty() && !order.Ku_Mobil.isEmpty())
            phone = order.Ku_Mobil;
    if (!phone.isEmpty())
        head.append({QStringLiteral("Or_Telefon"), phone});
    sale.SetReceiptHead(head);
    for (const ListedOrder& order : selected) {
        // Each order's goods are followed directly by its own paid-ahead line, so several orders
        // on one receipt stay grouped.
        for (const ListedOrderLine& line : tables.linesOf(order.Or_Id))
            entry.AppendLine(CollectedLine(order, line, entry.GetVeilPris(line.Ol_Va_Id),
                                           entry.GetGjeldendePris(line.Ol_Va_Id)));
        if (!order.Or_BetaltBelop.isZero())
            entry.AppendLine(PaidAheadLine(parts_.paymentProduct, order.Or_Id, order.Or_BetaltBelop));
    }
    return &sale;
}

ISalesScreen* OrdersIntoSale::AddOrderPaymentLine(ISalesScreen* current, const ListedOrder& order,
                                                  Money amount, const QString& An_Id, const QString& An_Navn)
{
    checkPaymentProduct();
    ISalesScreen& sale = saleFor(current, An_Id, An_Navn);
    ISaleOrderEntry& entry = entryOf(sale);
    // saleFor opens new sales with order payment mode off, and a current sale may be in either
    // mode, so it is switched on here for both.
    sale.SetLumoraInternetOrderPaymentMode(true);
    entry.SetLumoraInternetOrderPaymentOnly(true);
    sale.SetReceiptHead({{QStringLiteral("Or_Ku_Id"), order.Or_Ku_Id},
                         {QStringLiteral("Or_ClickAndCollectOrderIds"), QString()},
                         {QStringLiteral("Or_Lumora_Or_Id"), order.Or_Id}});
    entry.AppendLine(PaymentLine(parts_.paymentProduct, order.Or_Id, amount));
    return &sale;
}

bool OrdersIntoSale::FinishOrder(int Or_Id)
{
    ISalesScreen* sale = parts_.spareSale ? parts_.spareSale() : nullptr;
    // The spare sale already exists and is switched to payment mode by a call; a new one gets the
    // mode as an argument.
    if (sale)
        sale->SetLumoraInternetOrderPaymentMode(true);
    else if (parts_.newOrderForLoggedIn)
        sale = parts_.newOrderForLoggedIn(true);
    if (!sale)
        return false;
    ISaleOrderEntry& entry = entryOf(*sale);
    // Without a logged-in clerk the sale is closed again, whether spare or new, and the order is
    // not resumed.
    if (!entry.HasLoggedIn()) {
        entry.CloseSale();
        return false;
    }
    sale->Show();
    sale->ResumeShopInShopOrder(Or_Id);
    return true;
}
