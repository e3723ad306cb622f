/*
 * Keeps the retry rules of one web order queue in SQL, with the kind picking the table and its
 * column prefix. Due hands out the rows to try, and the caller answers each with Succeeded, which
 * deletes it, or Failed, which stamps the attempt. The stamp is the only state: Due compares it
 * with the start of the present hour, Retry clears it and Failing lists the rows that carry one.
 */
#include "services/WebOrderQueue.h"

TWebOrderQueue::TWebOrderQueue(db::Connection& session, Kind kind, const Clock* presentTime)
    : FSession(session)
    , FKind(kind)
    , FPresentTime(presentTime)
{}

QString TWebOrderQueue::Table() const
{
    return FKind == Kind::Deletions ? QStringLiteral("ORDRE_LUMORA_SLETTES")
                                    : QStringLiteral("ORDRE_LUMORA_KANSELLERES");
}

QString TWebOrderQueue::column(const char* name) const
{
    return (FKind == Kind::Deletions ? QStringLiteral("OAS_") : QStringLiteral("OAK_")) + QLatin1String(name);
}

// Appends a value only when a clock was given, so call it at the point where its placeholder
// stands among the statement's other parameters. Without a clock the dialect's own expression is
// used and params stays untouched.
QString TWebOrderQueue::now(QVariantList& params) const
{
    if (!FPresentTime)
        return FSession.dialect().now();
    params.append(FPresentTime->now());
    return FSession.dialect().dateTimeParameter();
}

db::Rows TWebOrderQueue::Due()
{
    QVariantList params;
    const QString present = now(params);
    const QString extra =
        FKind == Kind::Cancellations ? QStringLiteral(", OAK_KOMMENTAR, OAK_HISTORIKK_TYPE") : QString();
    // The stamp is compared with the start of the hour, not with an age: a row that failed at
    // 10:59 is due from 11:00, while one that failed at 11:00 waits until 12:00.
    return FSession.query(QStringLiteral("SELECT %1%2 FROM %3 WHERE %4 IS NULL OR %4 < %5 ORDER BY %1")
                              .arg(column("OR_ID"), extra, Table(), column("FORSOKT_SIST"),
                                   FSession.dialect().startOfHour(present)),
                          params);
}

void TWebOrderQueue::Succeeded(int orderId)
{
    FSession.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Table(), column("OR_ID")), {orderId});
}

void TWebOrderQueue::Failed(int orderId)
{
    // Kept however long it fails: the back office never learns of it by itself.
    QVariantList params;
    const QString present = now(params);
    // The id goes in after the time, because SET comes before WHERE in the statement.
    params.append(orderId);
    FSession.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = ?")
                      .arg(Table(), column("FORSOKT_SIST"), present, column("OR_ID")),
                  params);
}

void TWebOrderQueue::Retry(int orderId)
{
    FSession.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?")
                      .arg(Table(), column("FORSOKT_SIST"), column("OR_ID")),
                  {orderId});
}

db::Rows TWebOrderQueue::Failing()
{
    return FSession.query(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %3 IS NOT NULL ORDER BY %2, %1")
                              .arg(column("OR_ID"), column("LAGT_TIL"), column("FORSOKT_SIST"), Table()));
}
