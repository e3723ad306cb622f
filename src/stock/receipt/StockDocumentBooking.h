#pragma once

#include "services/OutgoingOperations.h"

#include <functional>
#include <QString>

class Clock;
namespace db {
class Connection;
}

// A stock document's booking by its procedure in the back office's database, made once. Its record is
// "sent, unanswered" before the batch leaves; the procedure's return confirms it; an error while the
// booking's session still answers is the back office's no, and the document may simply be approved again; any
// other end (the link lost, the session gone) leaves it unanswered. The back office cannot be asked whether
// it holds a booking, so after a lost answer only the clerk sends it again.
class StockDocumentBooking
{
public:
    // The procedure books the document with the number given.
    StockDocumentBooking(db::Connection& shop, const Clock& clock, QString procedure, qint64 documentId);

    // An earlier booking's answer was lost: the back office may hold it.
    bool MaybeBooked() const;
    // Books through `book` on the session, unless the record is confirmed already; clerkResends after the
    // clerk chose to send a booking that may be there. Confirmed or Refused; what left it unanswered is
    // raised.
    OutgoingOperations::State Book(db::Connection& session, const std::function<void()>& book,
                                   bool clerkResends);
    // The back office's last word on it, or what became of the last attempt.
    QString Answer() const;

private:
    db::Connection& shop_;
    const Clock& clock_;
    QString operation_;
    QString reference_;
};
