/*
 * Gathers outgoing records and failing web orders into one list and sends the user's choice for an
 * entry back to the place it came from. Waiting stores the operation name or queue table name in
 * Operation and the key in Reference. MarkRegistered and SendAgain rely on those two fields alone,
 * so an entry must come back with them unchanged. Records and queues are opened anew for each
 * call, and nothing is cached between calls.
 */
#include "services/BookingsWaiting.h"

#include "frame/db/Connection.h"
#include "services/OutgoingOperations.h"
#include "services/WebOrderQueue.h"

#include <QHash>

namespace {

// The queues of web orders are told apart from the records by these names.
const QString deletion = QStringLiteral("ORDRE_LUMORA_SLETTES");
// Both names must equal what TWebOrderQueue::Table() returns, or an entry would be taken for an
// outgoing record.
const QString cancellation = QStringLiteral("ORDRE_LUMORA_KANSELLERES");

QString kindOf(const QString& operation)
{
    // An operation not listed here is shown under its own name. The table is built at the first
    // call, when the two constants above are already set.
    static const QHash<QString, QString> kinds{
        {QStringLiteral("ShopOrder/Create"), QStringLiteral("Bong")},
        {QStringLiteral("ProductOrder/AddPosPayment"), QStringLiteral("Betaling på ordre")},
        {QStringLiteral("ShopHours/Create"), QStringLiteral("Stempling")},
        {deletion, QStringLiteral("Sletting av nettordre")},
        {cancellation, QStringLiteral("Kansellering av nettordre")}};
    return kinds.value(operation, operation);
}

} // namespace

TBookingsWaiting::TBookingsWaiting(db::Connection& shop, const Clock& clock)
    : shop_(shop)
    , clock_(clock)
{}

QList<WaitingBooking> TBookingsWaiting::Waiting()
{
    QList<WaitingBooking> waiting;
    // At 12:00:00 the limit is 11:00:00.
    const QDateTime unansweredBefore = clock_.now().addSecs(-UnansweredSeconds);
    for (const OutgoingOperations::Record& record :
         OutgoingOperations(shop_, clock_).Waiting(unansweredBefore))
        waiting << WaitingBooking{kindOf(record.Operation), record.Reference, record.Added, record.Answer,
                                  record.Operation,         record.Reference};
    for (const TWebOrderQueue::Kind kind :
         {TWebOrderQueue::Kind::Deletions, TWebOrderQueue::Kind::Cancellations}) {
        TWebOrderQueue queue(shop_, kind, &clock_);
        const db::Rows failing = queue.Failing();
        for (int row = 0; row < failing.size(); ++row) {
            // Read by position: column 0 is the order number and column 1 the time it was queued.
            const QDateTime queued = failing.dateTime(row, failing.columns().at(1));
            // Strictly older entries only: with a limit of 11:00:00, one queued at 11:00:00 is
            // left out and one from 10:59:59 is listed.
            if (queued >= unansweredBefore)
                continue;
            const QString order = failing.value(row, 0).toString();
            waiting << WaitingBooking{kindOf(queue.Table()), order, queued, QString(), queue.Table(), order};
        }
    }
    return waiting;
}

void TBookingsWaiting::MarkRegistered(const WaitingBooking& booking)
{
    // The table name picks the queue, whose orders are keyed by number, so the reference is turned
    // back into an integer; records are found by operation and reference together.
    if (booking.Operation == deletion || booking.Operation == cancellation)
        TWebOrderQueue(shop_, booking.Operation == deletion ? TWebOrderQueue::Kind::Deletions
                                                            : TWebOrderQueue::Kind::Cancellations)
            .Succeeded(booking.Reference.toInt());
    else
        OutgoingOperations(shop_, clock_).MarkConfirmed(booking.Operation, booking.Reference);
}

void TBookingsWaiting::SendAgain(const WaitingBooking& booking)
{
    // Same routing as in MarkRegistered; the two must agree on where an entry belongs.
    if (booking.Operation == deletion || booking.Operation == cancellation)
        TWebOrderQueue(shop_, booking.Operation == deletion ? TWebOrderQueue::Kind::Deletions
                                                            : TWebOrderQueue::Kind::Cancellations)
            .Retry(booking.Reference.toInt());
    else
        OutgoingOperations(shop_, clock_).SendAgain(booking.Operation, booking.Reference);
}
