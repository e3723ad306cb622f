/*
 * Walks the sold lines of a receipt and loads stored value onto one physical card at a time. For a
 * line with the gift card product, the quantity becomes a count of cards, and a card goes through
 * prompt, pause and load until it is loaded, its outcome is unknown or the clerk gives up. The
 * time of the last attempt is shared state that spaces the attempts. Terminal texts are gathered
 * during the loop and printed after it, and amounts given up are summed, recorded with the sale
 * and returned to the caller.
 */
#include "sales/ElectronicGiftCardDeposit.h"

#include "frame/Clock.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"
#include "sales/StoredValueTerminal.h"
#include "sales/UnloadedStoredValue.h"

#include <QStringList>

namespace {

// The whole number of cards of a line, halves to the even number; a return line loads none.
qint64 cardsOf(Quantity quantity)
{
    // Works in whole thousandths, so no floating point rounding enters: 2.500 gives 2 and a
    // doubled rest equal to one unit, a tie that stays at the even 2, while 3.500 goes up to 4. By
    // the same rule 0.500 gives no card and 1.500 gives 2.
    const qint64 t = quantity.thousandths();
    if (t <= 0)
        return 0;
    const qint64 whole = t / Quantity::ThousandthsPerUnit;
    const qint64 twiceRest = 2 * (t % Quantity::ThousandthsPerUnit);
    const bool up = twiceRest > Quantity::ThousandthsPerUnit ||
                    (twiceRest == Quantity::ThousandthsPerUnit && whole % 2 != 0);
    return up ? whole + 1 : whole;
}

} // namespace

ElectronicGiftCardDeposit::ElectronicGiftCardDeposit(Ordre& sale, IStoredValueTerminal& terminal,
                                                     ITerminalSlipPrinter& printer, Prompter& prompter,
                                                     const Clock& clock, ITerminalWaitWindow& wait,
                                                     GiftCardDepositSettings settings, QLocale locale)
    : sale_(sale)
    , terminal_(terminal)
    , printer_(printer)
    , prompter_(prompter)
    , clock_(clock)
    , wait_(wait)
    , settings_(settings)
    , locale_(std::move(locale))
{}

int ElectronicGiftCardDeposit::PauseSeconds(int configured)
{
    if (configured < 0)
        return 5;
    return configured > 20 ? 20 : configured;
}

void ElectronicGiftCardDeposit::WaitBetweenCardTransactions()
{
    // Empty until a first attempt in the run, so the first card starts without a pause.
    if (!lastTransaction_)
        return;
    // The pause counts from the end of the last attempt, so time the clerk spends on the prompt is
    // part of it. With 5 seconds and an attempt ended at 12:00:00, a clerk ready at 12:00:03 waits
    // until 12:00:05, and one ready at 12:00:07 not at all.
    const QDateTime ready =
        lastTransaction_->addSecs(PauseSeconds(settings_.SecondsBetweenMultipleCardPayments));
    if (clock_.now() < ready)
        wait_.WaitUntil(ready, QStringLiteral("Venter på at terminal skal bli klar for neste kort..."));
}

bool ElectronicGiftCardDeposit::loadOne(Money unitPrice)
{
    // A raised Exception becomes an ordinary false, so one failing card does not end the run with
    // earlier cards already loaded. The caller then asks the terminal whether the outcome is
    // unknown before it offers a retry.
    try {
        return terminal_.LoadStoredValue(unitPrice.abs());
    } catch (const Exception& e) {
        if (ErrorLog)
            ErrorLog(QStringLiteral("An error occured while filling electronic gift card, order no. %1: %2")
                         .arg(sale_.memOrdre.asInteger(QStringLiteral("Or_Id")))
                         .arg(e.message()));
        return false;
    }
}

Money ElectronicGiftCardDeposit::DepositElectronicGiftCards()
{
    if (!settings_.EnableElectronicGiftCardDeposit || !terminal_.CanLoadStoredValue())
        return {};
    const QString product = sale_.settings().Gav_Va_Id.trimmed();
    if (product.isEmpty())
        return {};
    db::MemTable& lines = sale_.memOrdrelinje;
    // The loop moves the cursor of the sale's own line table, so the position is kept here and put
    // back afterwards.
    const int remembered = lines.recNo();
    lastTransaction_.reset();
    Money notLoaded;
    QStringList texts;
    for (int row = 0; row < lines.recordCount(); ++row) {
        // The field reads below act on the current record, so the cursor must be moved before
        // them.
        lines.setRecNo(row);
        if (lines.asBoolean(QStringLiteral("Ol_Deleted")) ||
            lines.asString(QStringLiteral("Ol_Va_Id")).trimmed() != product)
            continue;
        const qint64 n = cardsOf(lines.value(QStringLiteral("Ol_Antall")).value<Quantity>());
        const Money unitPrice = lines.asMoney(QStringLiteral("Ol_Salgspris"));
        for (qint64 k = 1; k <= n; ++k) {
            for (;;) {
                prompter_.showMessage(QStringLiteral("Sett inn gavekort %1 av %2 som skal lades med kr. %3")
                                          .arg(k)
                                          .arg(n)
                                          .arg(unitPrice.toString(locale_, 2)),
                                      TMsgDlgType::mtInformation);
                WaitBetweenCardTransactions();
                const bool loaded = loadOne(unitPrice);
                // Set after failed attempts too, so a retry of the same card also waits out the
                // pause.
                lastTransaction_ = clock_.now();
                // Taken after each attempt, loaded or not, so that a text stays with its own
                // attempt and failed attempts are printed as well.
                texts.append(terminal_.TakePrintText());
                if (loaded)
                    break;
                // Must be tested before the retry question: the card may already hold the value,
                // and a second load could then fill it twice. The amount is not added to the sum
                // to pay back, and the loop goes on to the next card.
                if (terminal_.LastLoadUnknown()) {
                    if (ErrorLog)
                        ErrorLog(QStringLiteral("The load of an electronic gift card of order no. %1 ended "
                                                "unknown")
                                     .arg(sale_.memOrdre.asInteger(QStringLiteral("Or_Id"))));
                    prompter_.showMessage(
                        QStringLiteral("Status for ladingen av gavekortet er ukjent (kr %1). "
                                       "Kontroller betalingsterminalen og dens siste "
                                       "kvittering før kortet lades på nytt.")
                            .arg(unitPrice.abs().toString(locale_, 2)),
                        TMsgDlgType::mtWarning);
                    break;
                }
                if (!prompter_.confirm(
                        QStringLiteral("Feil ved påfylling"),
                        QStringLiteral("Klarte ikke å lade gavekortet. Vil du prøve igjen?"))) {
                    // Only a card the clerk gives up on counts here. Three cards at 200 with one
                    // given up make 200, whatever number of attempts it took.
                    notLoaded += unitPrice.abs();
                    break;
                }
            }
        }
    }
    if (remembered >= 0 && remembered < lines.recordCount())
        lines.setRecNo(remembered);
    try {
        // Printing waits until the loading is done, so a printer error cannot stop a load. The try
        // block surrounds the whole loop, so the first slip that raises also ends the printing of
        // those after it.
        if (printer_.HasReceiptPrinter())
            for (const QString& text : std::as_const(texts))
                if (!text.trimmed().isEmpty())
                    printer_.PrintTerminalSlip(text);
    } catch (const Exception&) {
        // The cards are loaded; a lost terminal slip changes nothing.
    }
    if (notLoaded.isPositive() && Unloaded)
        Unloaded->Record(sale_.memOrdre.asInteger(QStringLiteral("Or_Id")), QStringLiteral("GAVEKORT"),
                         notLoaded, clock_.now());
    if (notLoaded.isPositive())
        prompter_.showMessage(
            QStringLiteral("NB! Du må betale tilbake kr. %1 til kunden for gavekort som ikke ble ladet")
                .arg(notLoaded.toString(locale_, 2)),
            TMsgDlgType::mtWarning);
    return notLoaded;
}
