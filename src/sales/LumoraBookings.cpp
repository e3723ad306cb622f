/*
 * Keeps the Mifare and bonus bookings of a sale in LUMORA_BOOKING until the back office has taken
 * them. Bookings are collected with add, written by AddToSave in the same batch as the sale, and
 * sent by SendPending once that batch is committed. SendPending works from the table and not from
 * the list in memory, so it also picks up bookings left over from earlier sales. A row counts as
 * waiting for as long as LB_UTFORT is null.
 */
#include "sales/LumoraBookings.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "frame/Exception.h"
#include "sales/MifareAccount.h"
#include "sales/SaleServices.h"
#include "sales/SaveOrderBatch.h"

namespace {

// These names are stored in LB_TYPE; if one is changed, rows already waiting under the old name
// are no longer recognised.
QString typeName(LumoraBooking::Type type)
{
    switch (type) {
    case LumoraBooking::Type::MifarePayment:
        return QStringLiteral("MIFARE");
    case LumoraBooking::Type::MifareTopUp:
        return QStringLiteral("MIFARE_PAFYLLING");
    case LumoraBooking::Type::BonusUsed:
        return QStringLiteral("BONUS_BRUKT");
    case LumoraBooking::Type::BonusEarned:
        return QStringLiteral("BONUS_OPPTJENT");
    }
    return {};
}

// Finds the type by comparing against typeName, so the names are spelled in one place. A new type
// must be added to this list too, or its rows can be written but not sent.
std::optional<LumoraBooking::Type> typeOf(const QString& name)
{
    for (const auto type : {LumoraBooking::Type::MifarePayment, LumoraBooking::Type::MifareTopUp,
                            LumoraBooking::Type::BonusUsed, LumoraBooking::Type::BonusEarned})
        if (typeName(type) == name)
            return type;
    return std::nullopt;
}

} // namespace

LumoraBookings::LumoraBookings(db::Connection& shop, IReceiptNumberSeries& numbers,
                               BackOfficeBookings::ConnectionFactory connect, ILumoraBonusProcedures& bonus,
                               QString IN_AVDNR, QString IN_KASSENR, QString lumoraUdl)
    : shop_(shop)
    , numbers_(numbers)
    , connect_(std::move(connect))
    , bonus_(bonus)
    , avdNr_(IN_AVDNR.trimmed())
    , kasseNr_(IN_KASSENR.trimmed())
    , lumoraUdl_(std::move(lumoraUdl))
{}

// Only adds statements to the batch; nothing is written until the batch runs. The list is not
// emptied here, so the caller must call clear before the next sale or the same bookings are added
// again.
void LumoraBookings::AddToSave(SaveOrderBatch& batch)
{
    for (const LumoraBooking& b : std::as_const(pending_))
        batch.add(QStringLiteral(
                      "INSERT INTO LUMORA_BOOKING (LB_ID, LB_OR_ID, LB_TYPE, LB_KU_ID, LB_KORT, LB_BELOP) "
                      "VALUES (?,?,?,?,?,?)"),
                  {numbers_.GetID(QStringLiteral("LB_ID")), b.Or_Id, typeName(b.type), b.Ku_Id,
                   b.card.trimmed(), b.amount.toPlainString(2)});
}

// Makes the one back-office call that fits the type. Returning normally means done, so a failure
// has to raise for the row to stay waiting.
void LumoraBookings::send(db::Connection& backOffice, const LumoraBooking& booking)
{
    switch (booking.type) {
    case LumoraBooking::Type::MifarePayment:
    case LumoraBooking::Type::MifareTopUp: {
        const MifareTransaction transaction{booking.Ku_Id, booking.card, booking.Or_Id, booking.amount};
        // Book gives 0 rows when no internal customer has this department number; without this
        // check the booking would be marked done with nothing on the account.
        if (MifareAccount(avdNr_, kasseNr_).Book(backOffice, transaction) < 1)
            throw Exception(QStringLiteral(
                "Klarte ikke å fylle på Mifare kontoen. Innsetting av ny rad returnerte 0 rader"));
        return;
    }
    case LumoraBooking::Type::BonusUsed:
        bonus_.BrukRabattkortBonus(backOffice, booking.card, booking.Or_Id, avdNr_, kasseNr_, booking.amount);
        return;
    case LumoraBooking::Type::BonusEarned:
        bonus_.LagreRabattkortTransaksjon(backOffice, booking.card, booking.amount);
        return;
    }
}

// Tries the waiting rows in the order of their ids. One failing booking does not stop the next:
// with three rows and the second refused, the first and third are marked done and one error comes
// back.
QStringList LumoraBookings::SendPending()
{
    const db::Rows rows =
        shop_.query(QStringLiteral("SELECT LB_ID, LB_OR_ID, LB_TYPE, LB_KU_ID, LB_KORT, LB_BELOP "
                                   "FROM LUMORA_BOOKING WHERE LB_UTFORT IS NULL ORDER BY LB_ID"));
    // The back office is not connected to when nothing is waiting.
    if (rows.isEmpty())
        return {};
    QStringList errors;
    std::unique_ptr<db::Connection> backOffice;
    try {
        backOffice = connect_ ? connect_() : nullptr;
    } catch (const Exception& e) {
        // No connection gives one error for the whole run, and the rows stay waiting untouched.
        return {e.message()};
    }
    // No connection object means that Lumora.UDL is missing. Each waiting row gives a message
    // worded for its type, and the rows are left for a later call.
    if (!backOffice) {
        QStringList missing;
        for (int r = 0; r < rows.size(); ++r) {
            const QString type = rows.value(r, QStringLiteral("LB_TYPE")).toString();
            missing.append(
                type == typeName(LumoraBooking::Type::BonusUsed)
                    ? QStringLiteral("Filen %1 finnes ikke. Kan ikke oppdatere bruk av bonus!")
                          .arg(lumoraUdl_)
                : type == typeName(LumoraBooking::Type::BonusEarned)
                    ? QStringLiteral("Filen %1 finnes ikke. Kan ikke oppdatere opptjening av bonus!")
                          .arg(lumoraUdl_)
                    : QStringLiteral("Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes"));
        }
        return missing;
    }
    for (int r = 0; r < rows.size(); ++r) {
        const qint64 id = rows.value(r, QStringLiteral("LB_ID")).toLongLong();
        // Inside the loop, so that an error belongs to its own row.
        try {
            const std::optional<LumoraBooking::Type> type =
                typeOf(rows.value(r, QStringLiteral("LB_TYPE")).toString());
            if (!type)
                throw Exception(QStringLiteral("Ukjent bokføring %1")
                                    .arg(rows.value(r, QStringLiteral("LB_TYPE")).toString()));
            LumoraBooking booking;
            booking.type = *type;
            booking.Or_Id = rows.value(r, QStringLiteral("LB_OR_ID")).toLongLong();
            booking.Ku_Id = rows.value(r, QStringLiteral("LB_KU_ID")).toLongLong();
            booking.card = rows.value(r, QStringLiteral("LB_KORT")).toString();
            // Parsed with the C locale, so the till's regional settings do not affect how the
            // stored amount is read.
            booking.amount = Money::parse(rows.value(r, QStringLiteral("LB_BELOP")).toString(), QLocale::c());
            send(*backOffice, booking);
            // Marked only after send has returned, and by id, so that the next call leaves this
            // row out. The error of an earlier attempt is cleared as well.
            shop_.exec(
                QStringLiteral("UPDATE LUMORA_BOOKING SET LB_UTFORT = %1, LB_FEIL = NULL WHERE LB_ID = ?")
                    .arg(shop_.dialect().now()),
                {id});
        } catch (const Exception& e) {
            errors.append(e.message());
            // LB_UTFORT stays null, so the row is tried again next time. The stored text is cut to
            // 1000 characters; the caller gets it whole.
            shop_.exec(QStringLiteral("UPDATE LUMORA_BOOKING SET LB_FEIL = ? WHERE LB_ID = ?"),
                       {e.message().left(1000), id});
        }
    }
    return errors;
}
