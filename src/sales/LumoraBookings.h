#pragma once

#include "frame/Money.h"
#include "sales/BackOfficeBookings.h"

#include <functional>
#include <QList>
#include <QString>

class IReceiptNumberSeries;
class SaveOrderBatch;
namespace db {
class Connection;
}

// A booking a sale owes the back-office database once it is saved.
struct LumoraBooking
{
    enum class Type
    {
        MifarePayment, // a Mifare-card payment, a negative amount on the customer's account
        MifareTopUp,   // a Mifare top-up sold on the receipt, a positive amount on the account
        BonusUsed,     // BrukRabattkortBonus
        BonusEarned    // LagreRabattkortTransaksjon
    };
    Type type = Type::MifarePayment;
    qint64 Or_Id = 0;
    qint64 Ku_Id = 0;
    QString card; // the Mifare card or the discount card
    Money amount;
};

// The back office's stored procedures for bonus, called on its connection.
class ILumoraBonusProcedures
{
public:
    virtual ~ILumoraBonusProcedures() = default;
    // BrukRabattkortBonus with the discount card, receipt, the shop's internal customer (by department),
    // till and the bonus used.
    virtual void BrukRabattkortBonus(db::Connection& backOffice, const QString& raId, qint64 orId,
                                     const QString& avdNr, const QString& kasseNr, Money bonus) = 0;
    virtual void LagreRabattkortTransaksjon(db::Connection& backOffice, const QString& raId,
                                            Money earned) = 0;
};

// The bookings of a sale: recorded in table LUMORA_BOOKING in the sale's save, sent after its commit and
// marked done one by one, so a failure is sent again later and a booking done is never sent twice.
class LumoraBookings
{
public:
    // lumoraUdl: the full name of Lumora.UDL, for the messages when it is missing.
    LumoraBookings(db::Connection& shop, IReceiptNumberSeries& numbers,
                   BackOfficeBookings::ConnectionFactory connect, ILumoraBonusProcedures& bonus,
                   QString IN_AVDNR, QString IN_KASSENR, QString lumoraUdl);

    // The open sale's bookings, written by AddToSave.
    void add(LumoraBooking booking) { pending_.append(std::move(booking)); }
    const QList<LumoraBooking>& pending() const { return pending_; }
    void clear() { pending_.clear(); }
    void AddToSave(SaveOrderBatch& batch);

    // Sends every booking not yet done; the errors, one per booking that failed (empty when all went).
    QStringList SendPending();

private:
    void send(db::Connection& backOffice, const LumoraBooking& booking);

    db::Connection& shop_;
    IReceiptNumberSeries& numbers_;
    BackOfficeBookings::ConnectionFactory connect_;
    ILumoraBonusProcedures& bonus_;
    QString avdNr_, kasseNr_, lumoraUdl_;
    QList<LumoraBooking> pending_;
};
