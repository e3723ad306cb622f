/*
 * Looks up customers on a search thread of its own. The constructor stores the connection and
 * criteria; Execute then picks one of two statements, fills Command and Params, and leaves running
 * it to TQueryThread::Execute.
 */
#include "customers/KundeSokThread.h"

#include "frame/db/SqlDialect.h"

TKundeSokThread::TKundeSokThread(TThreadList& list, const db::DataLink& link, bool backOffice, bool lockedToo,
                                 const CustomerSearchText::DatabaseCriteria& criteria)
    : TQueryThread(list)
    , backOffice_(backOffice)
    , lockedToo_(lockedToo)
    , criteria_(criteria)
{
    SetPOSConnectionString(link);
    SetDescription(QStringLiteral("Kundesøk"));
}

void TKundeSokThread::Execute()
{
    bool procedure = false;
    try {
        // A non-empty answer means KasseKunde exists; a failed check leaves the flag false, so the
        // table is searched.
        procedure = !POSSession()
                         .query(POSSession().dialect().routineExistsQuery(), {QStringLiteral("KasseKunde")})
                         .isEmpty();
    } catch (...) {
        // The search below meets the same fault and hands it over.
    }
    if (procedure) {
        Command = QStringLiteral("SELECT * FROM KasseKunde(?, ?)");
        Params = {criteria_.number, criteria_.pattern};
        TQueryThread::Execute();
        return;
    }
    QString blocked;
    if (backOffice_)
        blocked =
            lockedToo_ ? QStringLiteral("ku_sperret IN (0, 1) AND ") : QStringLiteral("ku_sperret = 0 AND ");
    Command =
        QStringLiteral("SELECT kunde.*, '' AS ku_preview FROM kunde WHERE %1(ku_navn LIKE ? OR ku_id = ?) "
                       "ORDER BY ku_navn")
            .arg(blocked);
    // Values follow the question marks: pattern first here, number first for the procedure.
    Params = {criteria_.pattern, criteria_.number};
    TQueryThread::Execute();
}
