/*
 * Works out the bonus movements of a finished sale and hands them over as bookings: first the
 * bonus spent, then the base for the bonus earned. Nothing is recorded when bonus is off or the
 * sale carries no card number.
 */
#include "payment/BonusBookings.h"

#include "sales/LumoraBookings.h"
#include "sales/Ordre.h"

Money BonusBookings::BonusableAmount(Ordre& sale, Money giveBack)
{
    const db::MemTable& payments = sale.tables.memBetalingTransaksjon;
    Money sum;
    if (payments.active()) {
        const int bf = payments.fieldIndex(QStringLiteral("Bf_Id"));
        const int amount = payments.fieldIndex(QStringLiteral("Belop"));
        for (int row = 0; row < payments.recordCount(); ++row) {
            const qint64 bfId = payments.valueAt(row, bf).toLongLong();
            if (bfId == 1 || bfId == 2 || bfId == 8)
                sum += payments.valueAt(row, amount).value<Money>();
        }
    }
    // Change is deducted because it was not spent. Payments of 300 with tender 1 and 200 with
    // tender 5, with 50 in change, give 300 - 50 = 250.
    return sum - giveBack;
}

void BonusBookings::Record(LumoraBookings& bookings, Ordre& sale, bool EnableBonus, Money appliedBonus,
                           Money giveBack)
{
    const db::MemTable& h = sale.memOrdre;
    const QString raId = h.asString(QStringLiteral("Or_Ra_Id")).trimmed();
    if (!EnableBonus || raId.isEmpty())
        return;
    LumoraBooking booking;
    booking.Or_Id = h.asInteger(QStringLiteral("Or_Id"));
    booking.Ku_Id = h.asInteger(QStringLiteral("Or_Ku_Id"));
    booking.card = raId;
    // Both -1 (no bonus line) and zero mean that no bonus was spent.
    if (appliedBonus != Money::fromUnits(-1) && !appliedBonus.isZero()) {
        booking.type = LumoraBooking::Type::BonusUsed;
        booking.amount = appliedBonus.roundedTo(2);
        bookings.add(booking);
    }
    const Money earned = BonusableAmount(sale, giveBack).roundedTo(2);
    // Only an exact zero is skipped, so a negative base, as from a return, is booked too.
    if (!earned.isZero()) {
        booking.type = LumoraBooking::Type::BonusEarned;
        booking.amount = earned;
        bookings.add(booking);
    }
}
