#include "services/OrderPaymentRegistrations.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "frame/log/Logger.h"

OrderPaymentRegistrations::OrderPaymentRegistrations(db::Connection& shop, TLogger& logger,
                                                     const Clock& clock)
    : shop_(shop)
    , logger_(logger)
    , clock_(clock)
{}

QString OrderPaymentRegistrations::InsertSql()
{
    return QStringLiteral(
        "INSERT INTO ORDRE_LUMORA_BETALING (OLB_OR_ID, OLB_LUMORA_OR_ID, OLB_BELOP, OLB_NOTAT, "
        "OLB_LAGT_TIL, OLB_FORSOK) VALUES (?,?,?,?,?,0)");
}

QVariantList OrderPaymentRegistrations::InsertValues(const OrderPaymentRegistration& registration,
                                                     const QDateTime& at)
{
    return {registration.Or_Id, registration.ProductOrderId, QVariant::fromValue(registration.Amount),
            registration.Notes.left(1000), at};
}

QString OrderPaymentRegistrations::InsertOfferSql()
{
    return QStringLiteral("INSERT INTO ORDRE_LUMORA_TILBUD (OLT_OR_ID, OLT_LUMORA_OR_ID) VALUES (?,?)");
}

QVariantList OrderPaymentRegistrations::InsertOfferValues(const OrderPaymentRegistration& registration)
{
    return {registration.Or_Id, registration.ProductOrderId};
}

bool OrderPaymentRegistrations::claim(qint64 Or_Id, int ProductOrderId, int attempts)
{
    return shop_.exec(QStringLiteral("UPDATE ORDRE_LUMORA_BETALING SET OLB_FORSOK = OLB_FORSOK + 1, "
                                     "OLB_FORSOKT_SIST = ?, OLB_FEIL = NULL WHERE OLB_OR_ID = ? AND "
                                     "OLB_LUMORA_OR_ID = ? AND OLB_BEKREFTET IS NULL AND OLB_FORSOK = ?"),
                      {clock_.now(), Or_Id, ProductOrderId, attempts}) == 1;
}

int OrderPaymentRegistrations::SendPending(const Send& send, qint64 Or_Id)
{
    const QDateTime lostBefore = clock_.now().addSecs(-LostAttemptSeconds);
    QString sql =
        QStringLiteral(
            "SELECT OLB_OR_ID, OLB_LUMORA_OR_ID, OLB_BELOP, OLB_NOTAT, OLB_FORSOK, OLB_FEIL, "
            "(SELECT COUNT(*) FROM ORDRE_LUMORA_TILBUD WHERE OLT_OR_ID = OLB_OR_ID AND "
            "OLT_LUMORA_OR_ID = OLB_LUMORA_OR_ID) AS OLB_TILBUD FROM ORDRE_LUMORA_BETALING WHERE "
            "OLB_BEKREFTET IS NULL AND (OLB_FORSOK = 0 OR OLB_FEIL IS NOT NULL OR OLB_FORSOKT_SIST < "
            "%1)")
            .arg(shop_.dialect().dateTimeParameter());
    QVariantList params{lostBefore};
    if (Or_Id != -1) {
        sql += QStringLiteral(" AND OLB_OR_ID = ?");
        params << Or_Id;
    }
    const db::Rows due =
        shop_.query(sql + QStringLiteral(" ORDER BY OLB_LAGT_TIL, OLB_OR_ID, OLB_LUMORA_OR_ID"), params);
    for (int r = 0; r < due.size(); ++r) {
        OrderPaymentRegistration registration;
        registration.Or_Id = due.value(r, QStringLiteral("OLB_OR_ID")).toLongLong();
        registration.ProductOrderId = due.value(r, QStringLiteral("OLB_LUMORA_OR_ID")).toInt();
        registration.Amount = Money::fromSqlValue(due.value(r, QStringLiteral("OLB_BELOP")));
        registration.Notes = due.value(r, QStringLiteral("OLB_NOTAT")).toString();
        registration.ClearsOffer = due.value(r, QStringLiteral("OLB_TILBUD")).toInt() > 0;
        const int attempts = due.value(r, QStringLiteral("OLB_FORSOK")).toInt();
        if (!claim(registration.Or_Id, registration.ProductOrderId, attempts))
            continue;
        if (attempts > 0 && due.value(r, QStringLiteral("OLB_FEIL")).isNull())
            logger_.LogWarning(
                QStringLiteral("Payment on order {ProductOrderId} of receipt {OrderId} sent again: "
                               "the outcome of the last attempt was not recorded"),
                {registration.ProductOrderId, registration.Or_Id});
        QString error;
        try {
            if (send(registration)) {
                shop_.exec(
                    QStringLiteral("UPDATE ORDRE_LUMORA_BETALING SET OLB_BEKREFTET = ? WHERE OLB_OR_ID = ? "
                                   "AND OLB_LUMORA_OR_ID = ?"),
                    {clock_.now(), registration.Or_Id, registration.ProductOrderId});
                continue;
            }
            error = QStringLiteral("Betalingen ble ikke bekreftet");
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        shop_.exec(QStringLiteral("UPDATE ORDRE_LUMORA_BETALING SET OLB_FEIL = ? WHERE OLB_OR_ID = ? AND "
                                  "OLB_LUMORA_OR_ID = ?"),
                   {error.isEmpty() ? QStringLiteral("Ukjent feil") : error.left(1000), registration.Or_Id,
                    registration.ProductOrderId});
    }
    QString left = QStringLiteral("SELECT COUNT(*) FROM ORDRE_LUMORA_BETALING WHERE OLB_BEKREFTET IS NULL");
    QVariantList leftParams;
    if (Or_Id != -1) {
        left += QStringLiteral(" AND OLB_OR_ID = ?");
        leftParams << Or_Id;
    }
    return shop_.query(left, leftParams).value(0, 0).toInt();
}
