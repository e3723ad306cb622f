/*
 * Turns the receipt's Mifare total into a booking with the head's ids and card, or into none when
 * the product setting is blank or the total is zero.
 */
#include "sales/MifareTopUp.h"

#include "sales/Ordre.h"

MifareTopUp::MifareTopUp(Ordre& sale)
    : sale_(sale)
{}

std::optional<LumoraBooking> MifareTopUp::Booking() const
{
    if (sale_.settings().IN_MIFARE_VA_ID.trimmed().isEmpty())
        return std::nullopt;
    // A negative total passes this test and is booked too.
    const Money total = sale_.GetMifareTotal();
    if (total.isZero())
        return std::nullopt;
    const db::MemTable& h = sale_.memOrdre;
    LumoraBooking booking;
    booking.type = LumoraBooking::Type::MifareTopUp;
    booking.Or_Id = h.asInteger(QStringLiteral("Or_Id"));
    booking.Ku_Id = h.asInteger(QStringLiteral("Or_Ku_Id"));
    booking.card = h.asString(QStringLiteral("Or_MifareKort"));
    booking.amount = total;
    return booking;
}
