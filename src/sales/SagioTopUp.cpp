/*
 * Loads the receipt's purse top-up total onto the card in the reader, repeating until the load
 * succeeds or the clerk gives up. A success is added to the receipt header; giving up records the
 * amount as not loaded and warns the clerk.
 */
#include "sales/SagioTopUp.h"

#include "frame/Clock.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"
#include "sales/UnloadedStoredValue.h"

SagioTopUp::SagioTopUp(Ordre& sale, ISagioReader& reader, Prompter& prompter, const Clock& clock,
                       UnloadedStoredValue& unloaded, QLocale locale)
    : sale_(sale)
    , reader_(reader)
    , prompter_(prompter)
    , clock_(clock)
    , unloaded_(unloaded)
    , locale_(std::move(locale))
{}

void SagioTopUp::ProcessSagioPurchase()
{
    const Money amount = sale_.GetPurseTopUpTotal();
    // A receipt without a top-up, or with a negative total, never touches the reader.
    if (!amount.isPositive())
        return;
    db::MemTable& h = sale_.memOrdre;
    for (;;) {
        if (!reader_.WaitWhileBusy(3000))
            prompter_.showMessage(QStringLiteral("Kortleseren var ikke klar. Påfylling feilet"),
                                  TMsgDlgType::mtWarning);
        const QString text = QStringLiteral("Påfylling av kort. Beløp: %1").arg(amount.toString(locale_, 2));
        // The reader loads on a negative amount: a top-up of 200 is sent as -200, while the header
        // below counts it as plus 200 on top of what it already holds.
        if (reader_.Purchase(h.asString(QStringLiteral("Or_SagioKort")), text, -amount)) {
            if (h.state() == db::MemTable::State::Browse)
                h.edit();
            h.setValue(QStringLiteral("Or_Sagio_PaafylltBelop"),
                       QVariant::fromValue(h.asMoney(QStringLiteral("Or_Sagio_PaafylltBelop")) + amount));
            h.post();
            return;
        }
        if (!prompter_.confirm(
                QStringLiteral("Kort påfylling"),
                QStringLiteral("Klarte ikke å fylle på kort. Ta ut og sett inn kort. Prøve igjen ?")))
            break;
    }
    // Reached only when the clerk declines another try, since a successful load returns from
    // inside the loop. The record ties the amount to the receipt's Or_Id and the time.
    unloaded_.Record(h.asInteger(QStringLiteral("Or_Id")), QStringLiteral("SAGIO"), amount, clock_.now());
    prompter_.showMessage(QStringLiteral("Advarsel: Kortet ble ikke påfylt. Hvis kunden har blitt belastet "
                                         "bankkort, så må du gi tilbake tilsvarende beløp kontant"),
                          TMsgDlgType::mtWarning);
}
