#include "services/WebOrderQueue.h"

#include "frame/log/Logger.h"

TWebOrderQueue::TWebOrderQueue(db::Connection& session, Kind kind, TLogger& logger, const Clock* presentTime)
    : FSession(session)
    , FKind(kind)
    , FLogger(logger)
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
    const db::SqlDialect& d = FSession.dialect();
    // Judged on the attempts before this one: a row is given up once a failure came two days after queueing.
    const QString expired =
        QStringLiteral("%1 >= %2")
            .arg(column("FORSOKT_SIST"), d.addDays(d.startOfDay(column("LAGT_TIL")), QStringLiteral("2")));
    db::Transaction transaction(FSession);
    const db::Rows dropped = FSession.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(column("OR_ID"), Table(), expired));
    FSession.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Table(), expired));
    QVariantList params;
    const QString present = now(params);
    params.append(orderId);
    FSession.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = ?")
                      .arg(Table(), column("FORSOKT_SIST"), present, column("OR_ID")),
                  params);
    transaction.commit();
    // The back office never learns of these by itself.
    for (int r = 0; r < dropped.size(); ++r)
        FLogger.LogWarning(
            QStringLiteral("Web order {OrderId} dropped from {Queue} after two days without success"),
            {dropped.value(r, 0).toInt(), Table()});
}
