/*
 * Redeems a credit note or issues one, on paper or onto a card, chosen by the sign of the amount
 * and by the deposit setting. Each path reports failure by throwing Exception, which pay turns
 * into a refused result with the same message; a path that returns counts as done. The paper path
 * leaves the note's number on the payment and hands the note to the issued notes, while the
 * electronic path loads the card at once.
 */
#include "payment/CreditNoteTender.h"

#include "documents/IssuedCreditNotes.h"
#include "frame/Clock.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "payment/CreditNoteNumber.h"
#include "payment/VoucherDialogs.h"
#include "sales/SaleServices.h"
#include "sales/StoredValueTerminal.h"

// The services, apart from the terminal pointer, and the payments table inside sale are held by
// reference, so they must outlive this tender.
CreditNoteTender::CreditNoteTender(CreditNoteServices services, CreditNoteSale sale,
                                   CreditNoteSettings settings, QLocale locale)
    : services_(services)
    , sale_(std::move(sale))
    , settings_(std::move(settings))
    , locale_(std::move(locale))
{}

TenderResult CreditNoteTender::pay(TenderPayment& payment)
{
    try {
        if (payment.CollectedAmount.isZero())
            throw Exception(QStringLiteral("Beløpet kan ikke være 0"));
        if (payment.CollectedAmount.isPositive()) {
            redeem(payment);
            return TenderResult::done();
        }
        // Setting 1 loads a card without asking. Under 2 the clerk decides, and a no gives a paper
        // note, as does any other value.
        bool electronic = settings_.EnableElectronicCreditSlipDeposit == 1;
        if (settings_.EnableElectronicCreditSlipDeposit == 2)
            electronic = services_.prompter.confirm(
                QStringLiteral("Velg tilgodelapp type"),
                QStringLiteral("Vil du bruke elektronisk tilgodelapp i stedet for papir tilgodelpapp?"));
        if (electronic)
            issueElectronic(payment);
        else
            ProcessTilgodelapp(payment);
        return TenderResult::done();
    } catch (const Exception& e) {
        return TenderResult::refused(e.message());
    }
}

// Found and KeyIsIdOnly describe the search just made, so they are read after Execute, and only
// when the clerk did not cancel.
void CreditNoteTender::redeem(TenderPayment& payment)
{
    const TTilgodelappResult result = services_.dialog.Execute(payment);
    if (result == tgrCancel)
        throw Exception(QStringLiteral("Betaling med tilgodelapp ble avbrutt"));
    RedeemVoucher(payment, services_.dialog.Found(), result == tgrUseOld, services_.dialog.KeyIsIdOnly(),
                  sale_.payments);
}

// Callable without going through pay, so it checks sign and tender itself.
void CreditNoteTender::ProcessTilgodelapp(TenderPayment& payment)
{
    if (payment.CollectedAmount.isPositive())
        throw Exception(QStringLiteral("Beløpet må være mindre enn 0 for å produsere tilgodelapp"));
    if (payment.row.Bf_Id != 3)
        throw Exception(QStringLiteral("ProcessTilgodelapp kan kun brukes med betalingsformen tilgodelapp"));
    // Drawn after the checks, so that a refused call uses up no number.
    const qint64 seriesId = services_.numbers.GetID(QStringLiteral("TG_ID"));
    const CreditNoteNumber number = CreditNoteNumber::Make(settings_.IN_AVDNR, settings_.IN_KASSENR, seriesId,
                                                           settings_.UseEAN13OnGiftVoucherAndCreditSlip);
    TAdditionalData& data = payment.AdditionalData;
    data.ID = number.Formatted;
    data.Formatted = number.Formatted;
    data.AvdNr = settings_.IN_AVDNR.trimmed();
    data.Kassenr = settings_.IN_KASSENR.trimmed();
    // The payment is negative when a note is issued, but the note carries the plain value: -250
    // becomes 250.
    data.Belop = payment.CollectedAmount.abs();

    IssuedCreditNote note;
    note.TG_ID = number.TG_ID;
    note.Formatted = number.Formatted;
    note.AvdNr = data.AvdNr;
    note.Kassenr = data.Kassenr;
    note.AnId = sale_.Or_An_Id.trimmed();
    note.EmployeeName = sale_.employeeName;
    note.OrId = payment.Or_Id;
    note.Belop = data.Belop;
    note.IssuedAt = services_.clock.now();
    // Counted from the note's own issue time, not from a second clock reading that could fall past
    // midnight. With 30 days, a note of 1 March is valid until 31 March.
    note.ValidUntil = note.IssuedAt.date().addDays(settings_.CreditSlipValidDays);
    if (settings_.SignaturePadEnabled) {
        note.SignatureId =
            services_.signature.SignCreditSlip(QStringLiteral("Vennligst signer utstedelse tilgodelapp"));
        // Without a signature the note is still issued; it just gets no entry among the payment's
        // signatures.
        if (note.SignatureId != -1)
            payment.Signatures.append({note.SignatureId, 3});
    }
    // Comes last, so an exception while numbering or signing leaves no note recorded.
    services_.issued.add(note);
}

void CreditNoteTender::issueElectronic(TenderPayment& payment)
{
    if (settings_.EnableElectronicCreditSlipDeposit == 0)
        throw Exception(
            QStringLiteral("Denne kassen er ikke satt opp for å lade tilgodelapp på betalingsterminalen"));
    // The pointer is null on a till without a bank terminal, so it is tested before the terminal
    // is asked what it can do.
    IStoredValueTerminal* terminal = services_.terminal;
    if (!terminal || !terminal->CanLoadStoredValue())
        throw Exception(QStringLiteral(
            "Denne kassen er ikke satt opp med en betalingsterminal som støtter lading av tilgodelapper"));
    if (!payment.CollectedAmount.isNegative())
        throw Exception(QStringLiteral("Beløpet må være mindre enn 0"));
    const Money value = payment.CollectedAmount.abs();
    services_.prompter.showMessage(
        QStringLiteral("Sett inn tilgodelapp kort som skal lades med kr. %1").arg(value.toString(locale_, 2)),
        TMsgDlgType::mtInformation);
    if (!terminal->LoadStoredValue(value)) {
        // An unknown outcome gets its own message because the card may already hold the value, and
        // a second load could then add it twice.
        if (terminal->LastLoadUnknown())
            throw Exception(
                QStringLiteral("Status for ladingen av tilgodelappen er ukjent (kr %1). Kontroller "
                               "betalingsterminalen og dens siste kvittering før den lades på nytt.")
                    .arg(value.toString(locale_, 2)));
        throw Exception(QStringLiteral("Tilgodelappen ble ikke ladet"));
    }
    // Has its own try block because an Exception leaving here would reach pay and refuse the
    // payment although the card is already loaded.
    try {
        const QString text = terminal->TakePrintText();
        if (services_.slipPrinter.HasReceiptPrinter() && !text.trimmed().isEmpty())
            services_.slipPrinter.PrintTerminalSlip(text);
    } catch (const Exception&) {
        // The note is loaded: a lost terminal slip does not undo it.
    }
}
