/*
 * Chooses the department query for the back office's database, sets it as Command and lets the
 * base thread class run it; the choice must come first because the base Execute() is called last.
 */
#include "stock/adjustment/AvdelingSokThread.h"

#include "frame/db/SqlDialect.h"

TAvdelingSokThread::TAvdelingSokThread(TThreadList& AThreadList, const db::DataLink& link)
    : TQueryThread(AThreadList)
{
    SetPOSConnectionString(link);
    SetDescription(QStringLiteral("Avdelingsøk"));
}

void TAvdelingSokThread::Execute()
{
    bool view = false;
    try {
        view = !POSSession()
                    .query(POSSession().dialect().viewExistsQuery(),
                           {QStringLiteral("vLumoraPOSInternflyttingAvdelinger")})
                    .isEmpty();
    } catch (...) {
        // The search below meets the same fault and hands it over.
    }
    // The number is cast so that it sorts by value: as text, 10 would come before 9.
    Command =
        view ? QStringLiteral("SELECT * FROM vLumoraPOSInternflyttingAvdelinger ORDER BY "
                              "CAST(ik_avdelingsnummer AS integer)")
             : QStringLiteral("SELECT ku_id, ik_avdelingsnummer, ku_adresse1 FROM kunde JOIN internkunde ON "
                              "ik_ku_id = ku_id WHERE ku_sperret = 0");
    TQueryThread::Execute();
}
