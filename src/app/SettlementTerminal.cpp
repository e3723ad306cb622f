/*
 * Runs a card terminal's end of day for the till settlement on whichever bank terminal driver the
 * till has. over() finds the driver's concrete type and wraps it, keeping the way to send a
 * command as a function, so the sequences below work with command codes alone. Reconcile() runs
 * the sequence of the driver's family, copies the driver's print text into first_ and final_, and
 * leaves that text empty. The driver is referenced, not owned, so it has to outlive the object
 * built over it.
 */
#include "app/SettlementTerminal.h"

#include "app/PointSettlementTerminal.h"
#include "app/VerifoneSettlementTerminal.h"

#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"
#include "devices/terminals/PointBankTerminal.h"
#include "devices/terminals/SteriaPayTerminal.h"
#include "devices/terminals/VerifoneBankTerminal.h"

namespace {

// Transaction codes of the drivers' administrative commands.
constexpr int reconciliation = 6; // 3130
constexpr int endOfDay = 11;      // 3137
constexpr int xReport = 12;       // 3136
constexpr int pauseAfterCommandMs = 2000;

// The administration codes of those commands on SteriaPAY and PayPoint.
int steriaPayAdministration(int transIndex)
{
    // Code 6 gives 12592 and any other code gives 12599, as 11 does for end of day; the SteriaPAY
    // sequence sends no X report.
    return transIndex == reconciliation ? 12592 : 12599;
}

} // namespace

// The first matching branch that returns decides the adapter, so a driver class derived from
// another tested class must be tested before it. A null driver fails each cast and ends in the
// null return.
std::unique_ptr<ISettlementTerminal> DriverSettlementTerminal::over(IBankTerminalDriver* driver, Wait wait,
                                                                    std::function<bool()> unattended)
{
    if (auto* point = dynamic_cast<TPointBankTerminal*>(driver)) {
        point->setUnattended(unattended);
        return std::make_unique<PointSettlementTerminal>(*point, std::move(wait));
    }
    if (auto* verifone = dynamic_cast<TVerifoneBankTerminal*>(driver)) {
        verifone->setUnattended(unattended);
        return std::make_unique<VerifoneSettlementTerminal>(*verifone, std::move(wait));
    }
    // This cast and the next only pass on the unattended check and then fall through; the adapter
    // is chosen further down.
    if (auto* local = dynamic_cast<LocalModeTerminal*>(driver))
        local->setUnattended(unattended);
    if (auto* steriaPay = dynamic_cast<SteriaPayTerminal*>(driver))
        steriaPay->setUnattended(unattended);
    if (auto* dotNet = dynamic_cast<TBaxiDotNetBankTerminal*>(driver))
        return std::unique_ptr<ISettlementTerminal>(new DriverSettlementTerminal(
            *dotNet, dotNet->family(),
            [dotNet](int transIndex) { return dotNet->SendBaxiDotNet(transIndex, 0, 0, QString()); },
            std::move(wait)));
    if (auto* baxi = dynamic_cast<TBaxiBankTerminal*>(driver))
        return std::unique_ptr<ISettlementTerminal>(new DriverSettlementTerminal(
            *baxi, bttBaxi, [baxi](int transIndex) { return baxi->SendBaxi(transIndex, 0, 0, QString()); },
            std::move(wait)));
    if (auto* steriaPay = dynamic_cast<SteriaPayTerminal*>(driver))
        return std::unique_ptr<ISettlementTerminal>(new DriverSettlementTerminal(
            *steriaPay, steriaPay->family(),
            [steriaPay](int transIndex) {
                // Send reports success as true, while administration() does so with 0.
                return steriaPay->administration(steriaPayAdministration(transIndex)) == 0;
            },
            std::move(wait)));
    // The fixed bttBopos is what makes Reconcile() take the single-command branch.
    if (auto* bopos = dynamic_cast<TBankTerminal*>(driver))
        return std::unique_ptr<ISettlementTerminal>(new DriverSettlementTerminal(
            *bopos, bttBopos,
            [bopos](int transIndex) { return bopos->SendBopos(transIndex, 0, 0, QString()); },
            std::move(wait)));
    return nullptr;
}

DriverSettlementTerminal::DriverSettlementTerminal(LocalModeTerminal& driver, TBankTerminalType family,
                                                   Send send, Wait wait)
    : local_(&driver)
    , family_(family)
    , send_(std::move(send))
    , wait_(std::move(wait))
{}

DriverSettlementTerminal::DriverSettlementTerminal(SteriaPayTerminal& driver, TBankTerminalType family,
                                                   Send send, Wait wait)
    : steriaPay_(&driver)
    , family_(family)
    , send_(std::move(send))
    , wait_(std::move(wait))
{}

QString DriverSettlementTerminal::printText() const
{
    // The constructor used sets exactly one of the two pointers, so when local_ is null steriaPay_
    // can be dereferenced.
    return local_ ? local_->strPrintText() : steriaPay_->strPrintText();
}

void DriverSettlementTerminal::ClearPrintText()
{
    if (local_)
        local_->setStrPrintText(QString());
    else
        steriaPay_->setStrPrintText(QString());
}

bool DriverSettlementTerminal::Reconcile(bool sendReconciliation)
{
    // Cleared first, so that a run whose X report fails does not show the text of the run before.
    first_.clear();
    final_.clear();
    bool ok = false;
    // BoPos gets this one command whatever sendReconciliation says, and no pause follows it.
    if (family_ == bttBopos)
        ok = send_(reconciliation);
    else if (steriaPay_)
        ok = reconcileSteriaPay(sendReconciliation);
    else
        ok = reconcileBaxi(sendReconciliation);
    // The settlement prints and files the text; the driver starts the next run empty.
    final_ = printText();
    // Must come after the copy into final_, since printText() reads the same driver text.
    ClearPrintText();
    return ok;
}

bool DriverSettlementTerminal::reconcileBaxi(bool sendReconciliation)
{
    // A failed X report leaves first_ empty but does not stop the end of day or change the result.
    if (sendAndWait(xReport))
        first_ = printText();
    bool ok = sendAndWait(endOfDay);
    if (sendReconciliation)
        ok = sendAndWait(reconciliation);
    return ok;
}

bool DriverSettlementTerminal::reconcileSteriaPay(bool sendReconciliation)
{
    bool ok = sendAndWait(endOfDay);
    if (sendReconciliation)
        ok = sendAndWait(reconciliation);
    return ok;
}

bool DriverSettlementTerminal::sendAndWait(int transIndex)
{
    const bool ok = send_(transIndex);
    // The pause follows a failed command too, and the last one: three BAXI commands wait 3 x 2000
    // = 6000 ms. An empty wait is skipped, as calling it would throw.
    if (wait_)
        wait_(pauseAfterCommandMs);
    return ok;
}

void DriverSettlementTerminal::OnSessionNumberAssigned(
    std::function<void(const QString& NumberAssigned)> handler)
{
    // SteriaPAY and PayPoint report no session number.
    if (local_)
        local_->OnSessionNumberAssigned = std::move(handler);
}
