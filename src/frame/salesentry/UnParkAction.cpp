/*
 * Parks the sale on screen, if there is one, and then runs the fetch window. A failure in either
 * step hides the function groups before the error goes on to the caller.
 */
#include "frame/salesentry/UnParkAction.h"

#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SalesScreenHost.h"
#include "frame/Exception.h"
#include "frame/salesentry/ParkedSalesWindow.h"

UnParkAction::UnParkAction(ISalesScreenHost& salesScreens, IMainWindowServices& window,
                           IParkedSalesWindow& parkedSales)
    : salesScreens_(salesScreens)
    , window_(window)
    , parkedSales_(parkedSales)
{}

void UnParkAction::actiUnParkExecute()
{
    try {
        fetch();
    } catch (...) {
        window_.HideFunctionGroups();
        throw;
    }
}

void UnParkAction::fetch()
{
    if (ISalesScreen* screen = saleOnScreen()) {
        // The refusal comes before anything is parked or the fetch window opens, so the screen
        // stays as it was.
        if (!screen->ParkActionVisible())
            throw Exception(QStringLiteral("Kan ikke hente parkert ordre med tom ordre på skjermen"));
        screen->Park();
    }
    parkedSales_.Execute();
}

ISalesScreen* UnParkAction::saleOnScreen()
{
    const QList<ISalesScreen*> screens = salesScreens_.SalesScreens();
    // The search goes from the back: of two visible screens, the later one in the host's list is
    // taken.
    for (auto screen = screens.crbegin(); screen != screens.crend(); ++screen) {
        if ((*screen)->IsVisible())
            return *screen;
    }
    return nullptr;
}
