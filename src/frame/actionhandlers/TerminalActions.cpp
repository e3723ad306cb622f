/*
 * Opens the cash drawer and the bank terminal's function window, and sends a balance enquiry
 * through the driver call that belongs to the configured terminal family.
 */
#include "frame/actionhandlers/TerminalActions.h"

#include "frame/actionhandlers/MainWindowState.h"
#include "frame/actionhandlers/TillDevices.h"
#include "frame/actions/MainWindowServices.h"

namespace {
const int pointBalanceCommand = 5;
// Shared by the SteriaPAY and PayPoint calls, so a change here affects both.
const int administrationBalanceCode = 12597;
// Shared by the three Baxi variants.
const int baxiBalanceTransaction = 9;
} // namespace

TerminalActions::TerminalActions(IMainWindowServices& window, IMainWindowState& windowState,
                                 ITillDevices& devices)
    : window_(window)
    , windowState_(windowState)
    , devices_(devices)
{}

void TerminalActions::actiOpenDrawerExecute()
{
    devices_.OpenDrawer();
}

void TerminalActions::actiBankTerminalFunksjonerExecute()
{
    window_.HideFunctionGroups();
    devices_.ExecuteBankterminalFunksjoner();
}

void TerminalActions::actiBalanceExecute()
{
    // Lives until the method returns, so it spans whichever driver call the switch picks and is
    // destroyed even if that call throws.
    const MainWindowDisabled disabled(windowState_);
    switch (devices_.BankTerminalType()) {
    case bttPoint:
        devices_.SendPoint(pointBalanceCommand, 100, 0, 100);
        break;
    case bttSteriaPAY:
        devices_.SendSteriaPAYAdmin(administrationBalanceCode);
        break;
    case bttPayPoint:
        devices_.SendPayPointAdmin(administrationBalanceCode);
        break;
    case bttBaxi:
        devices_.SendBaxi(baxiBalanceTransaction, Money());
        break;
    case bttBaxiDotNet:
        devices_.SendBaxiDotNet(baxiBalanceTransaction, Money());
        break;
    case bttBaxiDotNet_1_13:
        devices_.SendBaxiDotNet_1_13(baxiBalanceTransaction, Money());
        break;
    case bttVerifone:
        devices_.VerifoneBalance();
        break;
    // These families are listed instead of covered by a default label, which lets a compiler warn
    // when a new terminal type is not handled.
    case bttNone:
    case bttBopos:
    case bttBabsPaylink:
    case bttAutoDetect:
        break;
    }
}
