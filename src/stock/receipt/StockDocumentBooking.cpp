#include "stock/receipt/StockDocumentBooking.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"

namespace {

// A temporary table of the booking's own session: while the session answers with it, an error was the back
// office's answer; a session opened again after a lost link has no such table.
const QString sessionMark = QStringLiteral("#LUMORAPOS_BOOKING");

void markSession(db::Connection& session)
{
    session.execBatch(
        QStringLiteral("DROP TABLE IF EXISTS \"%1\";\nCREATE TEMP TABLE \"%1\" (N INT);\n").arg(sessionMark));
}

bool sessionStillMarked(db::Connection& session)
{
    try {
        session.query(QStringLiteral("SELECT COUNT(*) AS N FROM \"%1\"").arg(sessionMark));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

StockDocumentBooking::StockDocumentBooking(db::Connection& shop, const Clock& clock, QString procedure,
                                           qint64 documentId)
    : shop_(shop)
    , clock_(clock)
    , operation_(QStringLiteral("Lumora.UDL/") + procedure)
    , reference_(QString::number(documentId))
{}

bool StockDocumentBooking::MaybeBooked() const
{
    const std::optional<OutgoingOperations::Record> record =
        OutgoingOperations(shop_, clock_).Find(operation_, reference_);
    return record && (record->Status == OutgoingOperations::State::Unanswered ||
                      record->Status == OutgoingOperations::State::SentNotFound);
}

OutgoingOperations::State StockDocumentBooking::Book(db::Connection& session,
                                                     const std::function<void()>& book, bool clerkResends)
{
    // Marked before anything can leave: a session that cannot even take the mark books nothing.
    markSession(session);
    OutgoingOperations::Peer peer;
    peer.Send = [&](const OutgoingOperations::Record&) {
        try {
            book();
        } catch (const std::exception& error) {
            if (sessionStillMarked(session))
                throw OutgoingOperations::Refusal(OutgoingOperations::ErrorText(error));
            throw;
        }
        return OutgoingOperations::State::Confirmed;
    };
    return OutgoingOperations(shop_, clock_).Attempt(operation_, reference_, peer, clerkResends);
}

QString StockDocumentBooking::Answer() const
{
    const std::optional<OutgoingOperations::Record> record =
        OutgoingOperations(shop_, clock_).Find(operation_, reference_);
    return record ? record->Answer : QString();
}
