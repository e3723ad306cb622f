/*
 * Carries out the customer actions of the main window. Each one first hides the function groups,
 * then checks what it depends on, and only then opens a window through one of the injected
 * interfaces. A missing requirement ends the action either with an exception bearing a message for
 * the user or, for the loyalty club, with a silent return. Complaints and repairs share one
 * routine that also cleans up a window that failed to start.
 */
#include "frame/actionhandlers/CustomerActions.h"

#include "frame/actionhandlers/BackOfficeStatus.h"
#include "frame/actionhandlers/ComplaintWindows.h"
#include "frame/actionhandlers/CustomerWindows.h"
#include "frame/actionhandlers/OrderWindows.h"
#include "frame/actionhandlers/PaymentWindows.h"
#include "frame/actionhandlers/ReturnsWindows.h"
#include "frame/actionhandlers/SalesWindows.h"
#include "frame/actions/MainWindowServices.h"
#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniAccess.h"
#include "frame/data/ShopDataLink.h"
#include "frame/Exception.h"

#include <QPointer>

CustomerActions::CustomerActions(IMainWindowServices& window, IMainWindowState& windowState,
                                 ISalesWindows& sales, IReturnsWindows& returns, IOrderWindows& orders,
                                 ICustomerWindows& customers, IPaymentWindows& payment,
                                 IBackOfficeStatus& backOffice, ReusedWindows& windows,
                                 ComplaintWindows& complaints, const IniAccess& ini,
                                 const ISettingsRow& settings, EmployeeIdSource employee,
                                 std::function<bool()> quotesAllowed, QString programFolder)
    : window_(window)
    , windowState_(windowState)
    , sales_(sales)
    , returns_(returns)
    , orders_(orders)
    , customers_(customers)
    , payment_(payment)
    , backOffice_(backOffice)
    , windows_(windows)
    , complaints_(complaints)
    , ini_(ini)
    , settings_(settings)
    , employee_(std::move(employee))
    , quotesAllowed_(std::move(quotesAllowed))
    , programFolder_(std::move(programFolder))
{}

void CustomerActions::actiTilbudExecute()
{
    window_.HideFunctionGroups();
    if (!quotesAllowed_())
        throw Exception(QStringLiteral("Tilbudsmodulen er ikke tilgjengelig"));
    // Checked after the quote permission, so a till that may not make quotes gets that message
    // even when the file is missing too.
    if (!ShopDataLink::BackOfficeFileExistsIn(programFolder_))
        throw Exception(
            QStringLiteral("Denne funksjonen kan ikke benyttes, fordi filen Lumora.UDL ikke finnes"));
    sales_.ExecuteTilbud();
}

void CustomerActions::runComplaintWindow(bool repairOnly)
{
    window_.HideFunctionGroups();
    // A named local, so it lives until the method ends, also when an exception leaves it.
    const MainWindowDisabled disabled(windowState_);
    // Looks without creating first, so that wasOpen records whether the window was there before
    // this call; the error path depends on it. The null sales screen selects the complaint window
    // that belongs to none.
    IComplaintWindow* complaint = complaints_.GetReklamasjon(nullptr, false);
    const bool wasOpen = complaint != nullptr;
    if (!wasOpen)
        complaint = complaints_.GetReklamasjon(nullptr, true);
    if (!complaint)
        return;
    // Execute may destroy the window before it throws. The QPointer then becomes null, and
    // deleting null does nothing, where a plain pointer would be deleted twice.
    const QPointer<QObject> lifetime(&complaint->Lifetime());
    try {
        // A repair from the main window starts without a preset clerk.
        if (repairOnly)
            complaint->ExecuteAsRepairOnly(QString());
        else
            complaint->Execute(employee_());
    } catch (...) {
        // Only a window created by this call is removed. One that was already open may hold the
        // user's work and stays.
        if (!wasOpen)
            delete lifetime.data();
        throw;
    }
}

void CustomerActions::actiReklamasjonExecute()
{
    runComplaintWindow(false);
}

void CustomerActions::actiReparasjonExecute()
{
    runComplaintWindow(true);
}

void CustomerActions::actiInternettReturExecute()
{
    window_.HideFunctionGroups();
    // Raises before any window is created, so a refusal leaves nothing to close.
    RequireConfiguredBackOfficeAnswers(backOffice_);
    windows_.Show<IEmployeeWindow>(
        QStringLiteral("TfrmInternettRetur"), [this] { return returns_.CreateInternettRetur(); },
        [this](IEmployeeWindow& window) { window.Execute(employee_()); });
}

void CustomerActions::actiLumoraOrdreExecute()
{
    window_.HideFunctionGroups();
    // A configured back office that does not answer raises an exception; it does not fall back to
    // the database list below, which is for tills without one.
    if (backOffice_.IsConfigured()) {
        if (!backOffice_.Answers())
            throw Exception(QStringLiteral("Funksjonen \"Ordrer\" er ikke tilgjengelig for øyeblikket"));
        windows_.Show<ILumoraOrdreAPIWindow>(
            QStringLiteral("TfrmLumoraOrdreAPI"), [this] { return orders_.CreateLumoraOrdreAPI(); },
            [this](ILumoraOrdreAPIWindow& window) { window.Execute(employee_(), nullptr); });
        return;
    }
    // The back-office database's order list opens from the main window without a preset clerk.
    windows_.Show<IEmployeeWindow>(
        QStringLiteral("TfrmLumoraOrdre"), [this] { return orders_.CreateLumoraOrdre(); },
        [](IEmployeeWindow& window) { window.Execute(QString()); });
}

void CustomerActions::actiKundeklubbExecute()
{
    window_.HideFunctionGroups();
    // A missing setting counts as off, and the action then ends without a message.
    if (!ini_.ReadBool(QStringLiteral("Oculos"), QStringLiteral("Enabled"), false))
        return;
    const MainWindowDisabled disabled(windowState_);
    const std::unique_ptr<ILoyalCustomersDialog> dialog = customers_.CreateLojaleKunderDlg();
    if (!dialog)
        return;
    // The dialog gets its department number before Execute shows it.
    dialog->SetAvdNr(settings_.Trimmed(QStringLiteral("IN_AVDNR")));
    if (!dialog->Execute())
        return;
    const QString member = dialog->OculosKundenr();
    // Coupons are fetched only when ParseMethod is 2 and a member was chosen. A missing setting
    // reads as 1 and skips the fetch, as does a member number of blanks alone.
    if (ini_.ReadInteger(QStringLiteral("Oculos"), QStringLiteral("ParseMethod"), 1) == 2 &&
        !member.trimmed().isEmpty())
        dialog->OculosCoupons(member);
}

void CustomerActions::actiStoppUtbetalingExecute()
{
    window_.HideFunctionGroups();
    payment_.ExecuteStoppUtbetaling(employee_());
}
