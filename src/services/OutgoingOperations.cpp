/*
 * Keeps a record in LUMORA_OPERASJON of each operation sent to the back office, so that one whose
 * answer was lost is not blindly repeated. Attempt ties it together: it reads the record, asks the
 * peer about an earlier attempt, claims the record, sends, and stores the outcome. The SQL holds
 * the states as literal numbers, which must agree with State: 0 to send, 1 unanswered, 2
 * confirmed, 3 refused, 4 sent but not found. AddStatement may join a caller's transaction,
 * whereas Attempt must run outside one.
 */
#include "services/OutgoingOperations.h"

#include "frame/db/SqlDialect.h"

#include <QRegularExpression>

namespace {

// Find and Waiting both select this list and readRecord reads it by name, so a field added there
// needs its column here.
const QString columns = QStringLiteral("LOP_TYPE, LOP_REFERANSE, LOP_STATUS, LOP_FORSOK, LOP_LAGT_TIL, "
                                       "LOP_FORSOKT_SIST, LOP_SVAR, LOP_DATA");
constexpr int answerLength = 1000;

OutgoingOperations::Record readRecord(const db::Rows& rows, int row)
{
    OutgoingOperations::Record record;
    record.Operation = rows.value(row, QStringLiteral("LOP_TYPE")).toString();
    record.Reference = rows.value(row, QStringLiteral("LOP_REFERANSE")).toString();
    record.Status = OutgoingOperations::State(rows.value(row, QStringLiteral("LOP_STATUS")).toInt());
    record.Attempts = rows.value(row, QStringLiteral("LOP_FORSOK")).toInt();
    record.Added = rows.dateTime(row, QStringLiteral("LOP_LAGT_TIL"));
    // Stays invalid for an operation not yet tried, which Attempt takes as not in flight.
    if (!rows.isNull(row, QStringLiteral("LOP_FORSOKT_SIST")))
        record.LastAttempt = rows.dateTime(row, QStringLiteral("LOP_FORSOKT_SIST"));
    record.Answer = rows.value(row, QStringLiteral("LOP_SVAR")).toString();
    record.Data = rows.value(row, QStringLiteral("LOP_DATA")).toString();
    return record;
}

} // namespace

OutgoingOperations::OutgoingOperations(db::Connection& shop, const Clock& clock)
    : shop_(shop)
    , clock_(clock)
{}

db::GroupedStatement OutgoingOperations::AddStatement(const QString& operation, const QString& reference,
                                                      const QDateTime& at, const QString& data)
{
    // A conflicting record is left untouched, so adding an operation twice does not set a
    // confirmed one back to 0. Empty data is stored as NULL.
    return {QStringLiteral("INSERT INTO LUMORA_OPERASJON (LOP_TYPE, LOP_REFERANSE, LOP_STATUS, LOP_FORSOK, "
                           "LOP_LAGT_TIL, LOP_DATA) VALUES (?,?,0,0,?,?) ON CONFLICT DO NOTHING"),
            {operation, reference, at, data.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : data}};
}

void OutgoingOperations::Add(const QString& operation, const QString& reference, const QString& data)
{
    const db::GroupedStatement add = AddStatement(operation, reference, clock_.now(), data);
    shop_.exec(add.sql, add.params);
}

std::optional<OutgoingOperations::Record> OutgoingOperations::Find(const QString& operation,
                                                                   const QString& reference) const
{
    const db::Rows rows = shop_.query(QStringLiteral("SELECT %1 FROM LUMORA_OPERASJON WHERE LOP_TYPE = ? AND "
                                                     "LOP_REFERANSE = ?")
                                          .arg(columns),
                                      {operation, reference});
    if (rows.isEmpty())
        return std::nullopt;
    return readRecord(rows, 0);
}

// Takes the attempt only if the row is still as it was read. When two senders have both read
// status 0 with 0 attempts, the first update makes it 1 and 1, and the second matches no row and
// gives false. The attempt count is needed because a repeat of an unanswered operation goes from
// status 1 to 1.
bool OutgoingOperations::claim(const Record& record)
{
    return shop_.exec(
               QStringLiteral("UPDATE LUMORA_OPERASJON SET LOP_STATUS = 1, LOP_FORSOK = LOP_FORSOK + 1, "
                              "LOP_FORSOKT_SIST = ? WHERE LOP_TYPE = ? AND LOP_REFERANSE = ? AND "
                              "LOP_STATUS = ? AND LOP_FORSOK = ?"),
               {clock_.now(), record.Operation, record.Reference, int(record.Status), record.Attempts}) == 1;
}

// Confirmed is final: the status test keeps a late outcome from another sender from undoing it. An
// empty answer clears the earlier text, and the confirmation time is set for Confirmed alone.
void OutgoingOperations::finish(const Record& record, State state, const QString& answer)
{
    shop_.exec(
        QStringLiteral("UPDATE LUMORA_OPERASJON SET LOP_STATUS = ?, LOP_SVAR = ?, LOP_BEKREFTET = ? "
                       "WHERE LOP_TYPE = ? AND LOP_REFERANSE = ? AND LOP_STATUS <> 2"),
        {int(state), answer.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : answer.left(answerLength),
         state == State::Confirmed ? QVariant(clock_.now()) : QVariant(QMetaType(QMetaType::QDateTime)),
         record.Operation, record.Reference});
}

// Leaves status and attempts alone, so an operation that raised stays unanswered and is asked
// about next time.
void OutgoingOperations::note(const Record& record, const QString& answer)
{
    shop_.exec(QStringLiteral("UPDATE LUMORA_OPERASJON SET LOP_SVAR = ? WHERE LOP_TYPE = ? AND "
                              "LOP_REFERANSE = ?"),
               {answer.left(answerLength), record.Operation, record.Reference});
}

void OutgoingOperations::MarkConfirmed(const QString& operation, const QString& reference)
{
    // The stored answer is handed back to finish, which would otherwise clear it. Without a record
    // nothing happens.
    const std::optional<Record> record = Find(operation, reference);
    if (record)
        finish(*record, State::Confirmed, record->Answer);
}

void OutgoingOperations::SendAgain(const QString& operation, const QString& reference)
{
    // Status 0 makes the next Attempt skip the question and send at once. The attempt count and
    // the data stay, and a confirmed operation is not reopened.
    shop_.exec(
        QStringLiteral("UPDATE LUMORA_OPERASJON SET LOP_STATUS = 0 WHERE LOP_TYPE = ? AND LOP_REFERANSE = ? "
                       "AND LOP_STATUS IN (1, 3, 4)"),
        {operation, reference});
}

void OutgoingOperations::SetData(const QString& operation, const QString& reference, const QString& data)
{
    shop_.exec(QStringLiteral("UPDATE LUMORA_OPERASJON SET LOP_DATA = ? WHERE LOP_TYPE = ? AND "
                              "LOP_REFERANSE = ?"),
               {data, operation, reference});
}

OutgoingOperations::State OutgoingOperations::Attempt(const QString& operation, const QString& reference,
                                                      const Peer& peer, bool clerkResends)
{
    // Inside a transaction the claim would not be committed before the request left, and a
    // rollback would wipe the trace of something already sent.
    if (shop_.inTransaction())
        throw Exception(QStringLiteral("An outgoing operation is sent only after its transaction"));
    std::optional<Record> found = Find(operation, reference);
    if (!found) {
        Add(operation, reference);
        // Read back rather than assumed, since another sender may have added the record first.
        found = Find(operation, reference);
    }
    Record record = *found;
    if (record.Status == State::Confirmed)
        return record.Status;
    if (record.Status == State::Unanswered || record.Status == State::SentNotFound) {
        // With 60 seconds in flight, an attempt made at 12:00:00 is left alone until 12:01:00, as
        // its sender may still be waiting for the answer. clerkResends overrides this wait.
        const bool inFlight =
            record.LastAttempt.isValid() && record.LastAttempt.addSecs(peer.InFlightSeconds) > clock_.now();
        if (inFlight && !clerkResends)
            return record.Status;
        // An unanswered operation that the peer does not find goes on to be sent again; one in
        // SentNotFound stops here even for clerkResends, and needs SendAgain first. With no Ask to
        // settle the matter, only clerkResends lets the operation go out again.
        if (peer.Ask) {
            bool there = false;
            try {
                there = peer.Ask(record);
            } catch (const std::exception& error) {
                // A question that failed proves nothing either way, so the operation is not sent.
                note(record, ErrorText(error));
                throw;
            }
            if (there) {
                finish(record, State::Confirmed, record.Answer);
                return State::Confirmed;
            }
            if (record.Status == State::SentNotFound)
                return record.Status;
        } else if (!clerkResends) {
            return record.Status;
        }
    }
    // Committed before the request leaves; another sender that got here first keeps the attempt.
    if (!claim(record))
        return Find(operation, reference)->Status;
    // Brings the copy in hand level with what claim wrote, so that Send sees its own attempt
    // counted.
    ++record.Attempts;
    record.Status = State::Unanswered;
    try {
        const State outcome = peer.Send(record);
        finish(record, outcome,
               outcome == State::Unanswered ? QStringLiteral("Ingen bekreftelse") : QString());
        return outcome;
    } catch (const std::exception& error) {
        // A refusal is an outcome and is returned as a state. Other errors are raised and leave
        // the status 1 that claim set, because the request may have arrived.
        if (IsRefusal(error)) {
            finish(record, State::Refused, ErrorText(error));
            return State::Refused;
        }
        note(record, ErrorText(error));
        throw;
    }
}

QList<OutgoingOperations::Record> OutgoingOperations::Waiting(const QDateTime& unansweredBefore) const
{
    // Refused operations are listed at once, unanswered and not found ones only when their last
    // attempt lies before the given time. Those still at status 0 are left out.
    const db::Rows rows = shop_.query(
        QStringLiteral("SELECT %1 FROM LUMORA_OPERASJON WHERE LOP_STATUS = 3 OR (LOP_STATUS IN (1,4) "
                       "AND LOP_FORSOKT_SIST < %2) ORDER BY LOP_LAGT_TIL, LOP_TYPE, LOP_REFERANSE")
            .arg(columns, shop_.dialect().dateTimeParameter()),
        {unansweredBefore});
    QList<Record> waiting;
    for (int row = 0; row < rows.size(); ++row)
        waiting << readRecord(rows, row);
    return waiting;
}

bool OutgoingOperations::IsUnanswered(const QString& operation, const QString& reference) const
{
    const std::optional<Record> record = Find(operation, reference);
    return record && (record->Status == State::Unanswered || record->Status == State::SentNotFound);
}

bool OutgoingOperations::IsRefusal(const std::exception& error)
{
    if (dynamic_cast<const Refusal*>(&error))
        return true;
    // The back office's answer to a request it would not take; the ones that say nothing of the booking
    // (not let in, too slow, too many) leave it unanswered.
    static const QRegularExpression refused(QStringLiteral("^HTTP (4\\d\\d)\\b"));
    // The pattern is anchored at the start, so a caller that puts its own words before the status
    // must raise a Refusal. "HTTP 422" is a refusal, while "HTTP 408" and "HTTP 500" leave the
    // outcome open.
    const QRegularExpressionMatch match = refused.match(ErrorText(error));
    if (!match.hasMatch())
        return false;
    static const QStringList unknownOutcome{QStringLiteral("401"), QStringLiteral("403"),
                                            QStringLiteral("407"), QStringLiteral("408"),
                                            QStringLiteral("429")};
    return !unknownOutcome.contains(match.captured(1));
}

QString OutgoingOperations::ErrorText(const std::exception& error)
{
    const auto* known = dynamic_cast<const Exception*>(&error);
    return known ? known->message() : QString::fromUtf8(error.what());
}
