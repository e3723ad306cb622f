/*
 * Pays from a Mifare account, charging first and queueing the booking for the back office
 * afterwards. The checks for a missing reader, a top-up on the same receipt and an empty account
 * come before the charge, so ending at one of them leaves nothing charged or booked. A low new
 * balance only warns and lets the payment go on.
 */
#include "payment/MifareCardTender.h"

#include "frame/Prompter.h"
#include "sales/LumoraBookings.h"
#include "sales/Ordre.h"

MifareCardTender::MifareCardTender(Ordre& sale, IMifareWindow* window, Prompter& prompter,
                                   LumoraBookings& bookings, QLocale locale)
    : sale_(sale)
    , window_(window)
    , prompter_(prompter)
    , bookings_(bookings)
    , locale_(std::move(locale))
{}

TenderResult MifareCardTender::pay(TenderPayment& payment)
{
    if (!window_) {
        prompter_.showMessage(QStringLiteral("Ingen kortlesere er aktive. Du kan ikke benytte Mifare"),
                              TMsgDlgType::mtWarning);
        return TenderResult::cancelled();
    }
    const Money topUp = sale_.GetMifareTotal();
    if (topUp.isPositive()) {
        prompter_.showMessage(
            QStringLiteral("Du kan ikke bruke Mifare kort som betaling i samme transaksjon som kort påfyll"),
            TMsgDlgType::mtWarning);
        return TenderResult::cancelled();
    }
    db::MemTable& h = sale_.memOrdre;
    const Money balance = h.asMoney(QStringLiteral("Or_MifareSaldo"));
    // A positive top-up has already returned, so the top-up is zero or negative here and the sum
    // is at most the balance. A sum of exactly zero is refused as well.
    if (!(balance + topUp).isPositive())
        return TenderResult::refused(
            QStringLiteral("Mifare kortet kan ikke benyttes, fordi saldo etter påfylling på konto er %1")
                .arg((balance + topUp).toString(locale_, 2)));
    const Money newBalance = balance - payment.CollectedAmount;
    // With a balance of 100, a payment of 80 and a warning amount of 50, the new balance 20 sets
    // the flag and shows the message. The flag is assigned in both cases, which clears one left by
    // an earlier press.
    sale_.fOverridePrintReceiptMode = newBalance < window_->WarningAmount();
    if (sale_.fOverridePrintReceiptMode)
        prompter_.showMessage(
            QStringLiteral("Ny saldo etter denne transaksjon er: %1").arg(newBalance.toString(locale_, 2)),
            TMsgDlgType::mtWarning);
    if (!window_->Execute(payment.CollectedAmount))
        return TenderResult::refused(QStringLiteral("Betaling med Mifare-kort ble ikke gjennomført"));
    LumoraBooking booking;
    booking.type = LumoraBooking::Type::MifarePayment;
    booking.Or_Id = payment.Or_Id;
    booking.Ku_Id = h.asInteger(QStringLiteral("Or_Ku_Id"));
    booking.card = h.asString(QStringLiteral("Or_MifareKort"));
    // The sign is turned for the account: a payment of 80 is booked as -80.
    booking.amount = -payment.CollectedAmount;
    bookings_.add(booking);
    return TenderResult::done();
}
