#pragma once

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

// The bookings the till owes a peer (the back office's API, its database, the tax-free component), one
// durable record each in LUMORA_OPERASJON, from the local change that makes one until the peer confirmed or
// refused it. A record is written in the local change's transaction; "sent, unanswered" is committed before
// the request leaves, so a time-out, a lost connection or a kill leaves it there. The next attempt asks the
// peer first and sends again only when the peer says it does not have it; where the peer cannot be asked,
// nothing is sent again unless the clerk says so.
//
// An operation is named by its call ("ProductOrder/AddPosPayment") and its record by the till's own number
// for it ("1234/801"): the pair is the key, and writing it again changes nothing.
class OutgoingOperations
{
public:
    enum class State
    {
        ToSend = 0,
        Unanswered = 1, // sent, the outcome unknown: asked about before anything else
        Confirmed = 2,
        Refused = 3,      // the peer's own no, with its text; the peer does not have it
        SentNotFound = 4, // the peer answered yes but its query does not show it yet: only asked about
    };

    struct Record
    {
        QString Operation;
        QString Reference;
        State Status = State::ToSend;
        int Attempts = 0;
        QDateTime Added;
        QDateTime LastAttempt; // null before the first
        QString Answer;        // the peer's last answer, or what became of the last attempt
        QString Data;          // what the operation keeps for its question to the peer
    };

    // The peer's own no to a booking; a send raises it (or the client's "HTTP 4xx" error) to refuse.
    class Refusal : public Exception
    {
    public:
        using Exception::Exception;
    };

    // An attempt whose outcome is not recorded may still be waited for by its sender this long.
    static constexpr int InFlightSeconds = 300;

    // How one kind reaches its peer.
    struct Peer
    {
        // Whether the peer holds the booking; raises when it cannot tell. Empty where the peer cannot be
        // asked.
        std::function<bool(const Record&)> Ask;
        // Sends it: Confirmed, SentNotFound (answered, not confirmed) or Unanswered (no usable answer).
        // Raises Refusal for the peer's no; anything else it raises leaves the record unanswered.
        std::function<State(const Record&)> Send;
        // How long an unanswered attempt may still be waited for by another sender; 0 where one worker alone
        // sends the kind, so that nothing of it can be under way when it looks.
        int InFlightSeconds = OutgoingOperations::InFlightSeconds;
    };

    explicit OutgoingOperations(db::Connection& shop, const Clock& clock = SystemClock::instance());

    // The statement that writes a record "to send" in the caller's transaction (or batch); nothing when it
    // exists.
    static db::GroupedStatement AddStatement(const QString& operation, const QString& reference,
                                             const QDateTime& at, const QString& data = {});
    // Runs it on the connection, inside the transaction the caller has open if any.
    void Add(const QString& operation, const QString& reference, const QString& data = {});
    std::optional<Record> Find(const QString& operation, const QString& reference) const;

    // One attempt of the record (written "to send" first when missing), outside any transaction:
    //  - confirmed: nothing;
    //  - unanswered: asked about (confirmed when there); "not there" sends it again. Without a question it
    //    is sent again only when clerkResends. An attempt younger than the peer's InFlightSeconds is left to
    //    its sender unless clerkResends;
    //  - sent, not found: only asked about;
    //  - to send, refused: sent.
    // The state it is left in; what Ask or Send raised other than a refusal is recorded and raised again.
    State Attempt(const QString& operation, const QString& reference, const Peer& peer,
                  bool clerkResends = false);

    // The clerk's word that the peer has it after all.
    void MarkConfirmed(const QString& operation, const QString& reference);
    // The clerk's word to send it again as it stands: the next attempt sends it without asking.
    void SendAgain(const QString& operation, const QString& reference);
    void SetData(const QString& operation, const QString& reference, const QString& data);

    // The records that wait for someone: refused, or sent and unconfirmed since before unansweredBefore;
    // oldest first.
    QList<Record> Waiting(const QDateTime& unansweredBefore) const;
    // Whether the booking was sent and its outcome is not known: the peer may have it.
    bool IsUnanswered(const QString& operation, const QString& reference) const;

    // The peer's no, told apart from a time-out or a lost reply.
    static bool IsRefusal(const std::exception& error);
    static QString ErrorText(const std::exception& error);

private:
    bool claim(const Record& record);
    void finish(const Record& record, State state, const QString& answer);
    void note(const Record& record, const QString& answer);

    db::Connection& shop_;
    const Clock& clock_;
};
