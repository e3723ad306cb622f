#pragma once

#include "frame/Nullable.h"
#include "orders/OrderListTables.h"

#include <optional>

// What the hand-out button does for the focused order.
enum class HandOutAction
{
    None,
    Hent,            // collect the click-and-collect order into a sale
    WebHandOut,      // hand out a web order
    CustomerHandOut, // the hand-out dialog of customer orders
    FinishOrder      // "Fullfør ordre" on an unpaid order to pay
};

// The back office's and the till's ids and switches the rules compare with.
struct OrderListActionSettings
{
    bool InternetOrderPaymentEnabled = true;
    TNullable<int> PosInternalCustomerId;
    int TransitInternalCustomerId = 0;
    bool PosCustomerOrderViaInternetDepartment = false;
};

// Which of the order list's controls may be used for the focused order and the checked ones.
struct OrderListActionStates
{
    bool up = false;   // "Opp", "Side opp"
    bool down = false; // "Ned", "Side ned"
    bool pickList = false;
    bool payment = false;
    bool notify = false; // "Varsle kunde" (SMS)
    bool packingList = false;
    bool email = false;
    bool cancel = false;
    bool editOrder = false; // "Endre best."
    bool readyForPickup = false;
    bool createInvoice = false; // "Lag faktura": the right to invoice
    bool printInvoice = false;
    HandOutAction handOut = HandOutAction::None;
    bool handOutEnabled = false;
};

// The order list's UpdateActions.
class OrderListActions
{
public:
    // focused: the current order, none without one; row and rows place it for the navigation buttons.
    static OrderListActionStates For(const ListedOrder* focused, int row, int rows, int selected,
                                     int listType, const OrderListActionSettings& settings);
    static QString HandOutCaption(HandOutAction action);
    // The balance counts as settled below half a unit either way.
    static bool IsBalanceSettled(const ListedOrder& order);

private:
    static HandOutAction handOutFor(const ListedOrder& order, int selected,
                                    const OrderListActionSettings& settings);
};
