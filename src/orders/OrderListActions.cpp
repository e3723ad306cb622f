/*
 * Decides from one focused order, the number of checked orders and the settings which actions the
 * order list offers. For fills a set of flags that start as false, asks handOutFor what the
 * hand-out button should do, and then lets one list type override that choice. Nothing is stored
 * between calls.
 */
#include "orders/OrderListActions.h"

namespace {

// An unset till customer matches no order, not even one with id 0.
bool isTillCustomer(int customerId, const TNullable<int>& tillCustomer)
{
    return tillCustomer.HasValue() && customerId == tillCustomer.GetValue();
}

const Money OneUnit = Money::fromUnits(1);

} // namespace

bool OrderListActions::IsBalanceSettled(const ListedOrder& order)
{
    // The comparison is strict: a balance of 0.49 is settled, 0.50 is not, and the same holds for
    // overpayment.
    return order.Saldo().abs() < Money::fromDecimal(5, 1);
}

QString OrderListActions::HandOutCaption(HandOutAction action)
{
    switch (action) {
    case HandOutAction::Hent:
        return QStringLiteral("Hent");
    case HandOutAction::FinishOrder:
        return QStringLiteral("Fullfør ordre");
    default:
        return QStringLiteral("Utlevering");
    }
}

// The first matching rule wins, so their order matters. For an unfinished order of type 8, a
// balance of 250 or exactly 1 gives Hent; 0.99, zero or an overpayment falls through to
// WebHandOut.
HandOutAction OrderListActions::handOutFor(const ListedOrder& order, int selected,
                                           const OrderListActionSettings& settings)
{
    const bool clickAndCollect = order.Or_OrdretypeEx == 8;
    const Money balance = order.OrdreSum - order.Or_BetaltBelop;
    if (clickAndCollect && !order.Or_Effektuert && balance >= OneUnit)
        return HandOutAction::Hent;
    if (settings.PosCustomerOrderViaInternetDepartment && order.Or_Effektuert &&
        order.Or_Til_Ik_Ku_Id.HasValue() &&
        order.Or_Til_Ik_Ku_Id.GetValue() == settings.TransitInternalCustomerId)
        return HandOutAction::WebHandOut;
    if (clickAndCollect && !order.Or_Effektuert && balance <= OneUnit)
        return HandOutAction::WebHandOut;
    if (!order.Or_Effektuert && isTillCustomer(order.Or_Fra_Ik_Ku_Id, settings.PosInternalCustomerId) &&
        selected == 1 && !clickAndCollect)
        return HandOutAction::CustomerHandOut;
    return HandOutAction::None;
}

OrderListActionStates OrderListActions::For(const ListedOrder* focused, int row, int rows, int selected,
                                            int listType, const OrderListActionSettings& settings)
{
    OrderListActionStates s;
    // With no current row (-1) in a list of three, up is false and down is true.
    s.up = rows > 0 && row > 0;
    s.down = rows > 0 && row < rows - 1;
    if (!focused)
        return s;
    const ListedOrder& order = *focused;
    const bool one = selected == 1;
    const bool any = selected >= 1;
    s.createInvoice = IsBalanceSettled(order) && any;
    s.printInvoice = any;
    s.pickList = isTillCustomer(order.Or_Fra_Ik_Ku_Id, settings.PosInternalCustomerId) && one;
    s.notify = one;
    s.packingList = one;
    s.cancel = !order.Or_Effektuert && order.Or_BetaltBelop.abs() <= OneUnit && !order.NoeErLevert && any;
    s.payment = !order.Or_Effektuert && one && settings.InternetOrderPaymentEnabled;
    s.editOrder = !order.Or_Effektuert && one && order.Or_OrdretypeEx == 9;
    s.email = !order.Ku_Epost.trimmed().isEmpty() && any;
    s.handOut = handOutFor(order, selected, settings);
    // Must follow handOutFor, whose result it replaces, and precede the two flags below, which are
    // derived from the final choice.
    if (order.Or_BetaltBelop.isZero() && listType == 3) {
        s.handOut = HandOutAction::FinishOrder;
        s.payment = false;
    }
    s.handOutEnabled = s.handOut != HandOutAction::None && any;
    s.readyForPickup = s.handOut == HandOutAction::Hent && s.handOutEnabled;
    return s;
}
