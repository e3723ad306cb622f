#pragma once

#include "frame/db/Connection.h"
#include "services/OutgoingOperations.h"

#include <QDebug>
#include <QString>

// The faults and the test log line of the stock documents' bookings in the back office's database.
namespace BookingOnce {

// From now on the shop database refuses to record a booking as confirmed, as a till killed between the
// back office's booking and its own record of it leaves it: "sent, unanswered".
inline void loseConfirmations(db::Connection& shop)
{
    if (shop.engine() == db::Engine::PostgreSQL) {
        shop.execBatch(QStringLiteral(
            "CREATE OR REPLACE FUNCTION lose_confirmation() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
            "'kassen ble slått av'; END $$ LANGUAGE plpgsql;\n"
            "CREATE TRIGGER lose_confirmation BEFORE UPDATE ON LUMORA_OPERASJON FOR EACH ROW WHEN "
            "(NEW.LOP_STATUS = 2) EXECUTE FUNCTION lose_confirmation();"));
        return;
    }
    shop.execBatch(
        QStringLiteral("CREATE TRIGGER lose_confirmation BEFORE UPDATE ON LUMORA_OPERASJON WHEN "
                       "NEW.LOP_STATUS = 2 BEGIN SELECT RAISE(ABORT, 'kassen ble slått av'); END;"));
}

inline void keepConfirmations(db::Connection& shop)
{
    shop.execBatch(shop.engine() == db::Engine::PostgreSQL
                       ? QStringLiteral("DROP TRIGGER lose_confirmation ON LUMORA_OPERASJON;")
                       : QStringLiteral("DROP TRIGGER lose_confirmation;"));
}

// The state of the document's booking record, as the test log names it; "none" without one.
inline QString localState(db::Connection& shop, const QString& procedure, qint64 documentId)
{
    const std::optional<OutgoingOperations::Record> record =
        OutgoingOperations(shop).Find(QStringLiteral("Lumora.UDL/") + procedure, QString::number(documentId));
    if (!record)
        return QStringLiteral("none");
    switch (record->Status) {
    case OutgoingOperations::State::ToSend:
        return QStringLiteral("to-send");
    case OutgoingOperations::State::Unanswered:
        return QStringLiteral("unanswered");
    case OutgoingOperations::State::Confirmed:
        return QStringLiteral("confirmed");
    case OutgoingOperations::State::Refused:
        return QStringLiteral("refused");
    case OutgoingOperations::State::SentNotFound:
        break;
    }
    return QStringLiteral("sent-not-found");
}

// One line per row of the tests, so that the whole table reads at a glance.
inline void log(const QString& operation, const QString& fault, int remote, const QString& local)
{
    qInfo().noquote()
        << QStringLiteral("ONCE %1 %2 remote=%3 local=%4").arg(operation, fault).arg(remote).arg(local);
}

} // namespace BookingOnce
