/*
 * Carries a payout stop from login to reversal. Login() keeps the employee, FinnBong() looks the
 * receipt up and fills the public fields a dialog shows, and Stop() opens the reversal sale for
 * what was found. The found payout is the shared state: without it Stop() does nothing. The stop
 * itself is judged by asking the database again.
 */
#include "payment/StopPayout.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"

StopPayout::StopPayout(db::Connection& connection, IStopPayoutSurroundings& surroundings, Prompter& prompter,
                       int CancelReimbursementLevel)
    : connection_(connection)
    , surroundings_(surroundings)
    , prompter_(prompter)
    , level_(CancelReimbursementLevel)
{}

bool StopPayout::Login(const QString& Default_An_Id)
{
    const auto employee = surroundings_.Login(level_, Default_An_Id);
    if (!employee)
        return false;
    employee_ = *employee;
    return true;
}

void StopPayout::FinnBong()
{
    found_ =
        StoppedPayouts::FindStoppable(connection_, StoppedPayouts::ReceiptNumberFromInput(meKvitteringsnr));
    stopButtonsEnabled = found_.has_value();
    Navn = found_ ? found_->Navn : QString();
    Konto = found_ ? found_->Konto : QString();
    Belop = found_ ? found_->Belop : Money();
    // -1 stands for no receipt, and the other fields are emptied too, so a failed search leaves no
    // details of an earlier payout.
    CurrentOr_Id = found_ ? found_->Or_Id : -1;
    if (!found_)
        prompter_.showMessage(QStringLiteral("Bong ble ikke funnet"), TMsgDlgType::mtConfirmation);
}

bool StopPayout::Stop(bool andNewSale)
{
    if (!found_)
        return false;
    if (!prompter_.confirm(QStringLiteral("Kansellere utbetaling"),
                           QStringLiteral("Vil du avbryte denne utbetalingen?")))
        return false;
    if (!surroundings_.SalesActionEnabled())
        throw Exception(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
    // The payout is marked stopped when the reversal sale is saved; until then it stands.
    surroundings_.HideFunctionGroups();
    // The database is asked right after this call, so it must return only once the reversal is
    // saved or abandoned; returning earlier would make the payout count as still standing.
    surroundings_.OpenSale(employee_, found_->Ub_Bt_Id, CurrentOr_Id);
    // A reversal left unsaved leaves the payout standing: nothing was cancelled and no new payout follows.
    if (StoppedPayouts::FindStoppable(connection_, CurrentOr_Id))
        return true;
    Cancelled_Ub_Bt_Id = found_->Ub_Bt_Id;
    prompter_.showMessage(QStringLiteral("Utbetaling er nå kansellert"), TMsgDlgType::mtInformation);
    // Asked anew because the reversal sale has run since the first check; if sales are unavailable
    // now, the stop still succeeds without a new sale.
    if (andNewSale && surroundings_.SalesActionEnabled()) {
        surroundings_.HideFunctionGroups();
        surroundings_.OpenSale(employee_, Cancelled_Ub_Bt_Id, -1);
        prompter_.showMessage(QStringLiteral("Forrige bong er kansellert. Fullfør denne bongen."),
                              TMsgDlgType::mtInformation);
    }
    return true;
}
