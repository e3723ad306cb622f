#include "app/SettlementTerminal.h"

#include "devices/terminals/BaxiBankTerminal.h"
#include "devices/terminals/BaxiDotNetBankTerminal.h"
#include "devices/terminals/BoposBankTerminal.h"

namespace {

// Transaction codes of the drivers' administrative commands.
constexpr int reconciliation = 6; // 3130
constexpr int endOfDay = 11;      // 3137
constexpr int xReport = 12;       // 3136
constexpr int pauseAfterCommandMs = 2000;

} // namespace

std::unique_ptr<DriverSettlementTerminal>
DriverSettlementTerminal::over(IBankTerminalDriver* driver, Wait wait, std::function<bool()> unattended)
{
    if (auto* local = dynamic_cast<LocalModeTerminal*>(driver))
        local->setUnattended(std::move(unattended));
    if (auto* dotNet = dynamic_cast<TBaxiDotNetBankTerminal*>(driver))
        return std::unique_ptr<DriverSettlementTerminal>(new DriverSettlementTerminal(
            *dotNet, dotNet->family(),
            [dotNet](int transIndex) { return dotNet->SendBaxiDotNet(transIndex, 0, 0, QString()); },
            std::move(wait)));
    if (auto* baxi = dynamic_cast<TBaxiBankTerminal*>(driver))
        return std::unique_ptr<DriverSettlementTerminal>(new DriverSettlementTerminal(
            *baxi, bttBaxi, [baxi](int transIndex) { return baxi->SendBaxi(transIndex, 0, 0, QString()); },
            std::move(wait)));
    if (auto* bopos = dynamic_cast<TBankTerminal*>(driver))
        return std::unique_ptr<DriverSettlementTerminal>(new DriverSettlementTerminal(
            *bopos, bttBopos,
            [bopos](int transIndex) { return bopos->SendBopos(transIndex, 0, 0, QString()); },
            std::move(wait)));
    return nullptr;
}

DriverSettlementTerminal::DriverSettlementTerminal(LocalModeTerminal& driver, TBankTerminalType family,
                                                   Send send, Wait wait)
    : driver_(driver)
    , family_(family)
    , send_(std::move(send))
    , wait_(std::move(wait))
{}

void DriverSettlementTerminal::ClearPrintText()
{
    driver_.setStrPrintText(QString());
}

bool DriverSettlementTerminal::Reconcile(bool sendReconciliation)
{
    first_.clear();
    final_.clear();
    const bool ok = family_ == bttBopos ? send_(reconciliation) : reconcileBaxi(sendReconciliation);
    // The settlement prints and files the text; the driver starts the next run empty.
    final_ = driver_.strPrintText();
    driver_.setStrPrintText(QString());
    return ok;
}

bool DriverSettlementTerminal::reconcileBaxi(bool sendReconciliation)
{
    if (sendAndWait(xReport))
        first_ = driver_.strPrintText();
    bool ok = sendAndWait(endOfDay);
    if (sendReconciliation)
        ok = sendAndWait(reconciliation);
    return ok;
}

bool DriverSettlementTerminal::sendAndWait(int transIndex)
{
    const bool ok = send_(transIndex);
    if (wait_)
        wait_(pauseAfterCommandMs);
    return ok;
}

void DriverSettlementTerminal::OnSessionNumberAssigned(
    std::function<void(const QString& NumberAssigned)> handler)
{
    driver_.OnSessionNumberAssigned = std::move(handler);
}
