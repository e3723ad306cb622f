#pragma once

#include "frame/actions/SalesScreenHost.h"

#include <functional>

class ICustomerSearch;
class IMainWindowServices;
class Prompter;
class SalesOpener;
struct CustomerSearchResult;

// "Kundesøk...": a customer is chosen first, and on request a new sale opens with that customer on its
// receipt.
class FindCustomerAction
{
public:
    // pause waits the milliseconds while the event loop runs, so the new sales screen can settle.
    FindCustomerAction(SalesOpener& sales, IMainWindowServices& window, ICustomerSearch& search,
                       Prompter& prompter, std::function<void(int milliseconds)> pause);

    // Errors of the search and of the sale action pass on.
    void actiFindCustomerExecute();

    // What the chosen customer writes into the new sale's receipt head.
    static ReceiptHeadValues ReceiptHeadFor(const CustomerSearchResult& customer);

private:
    SalesOpener& sales_;
    IMainWindowServices& window_;
    ICustomerSearch& search_;
    Prompter& prompter_;
    std::function<void(int)> pause_;
};
