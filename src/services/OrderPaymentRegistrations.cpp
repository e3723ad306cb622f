/*
 * Carries payments on back-office orders from the shop database to the back office. Each has a row
 * in ORDRE_LUMORA_BETALING and a state in LUMORA_OPERASJON, tied together by the
 * "<receipt>/<order>" reference. The static builders give a sale the statements for its own save;
 * SendPending later reads the payments not yet confirmed and passes each to attempt, which leaves
 * the choice between asking and sending to OutgoingOperations. The payment rows are not changed
 * here, so whether one is still due rests on the status of its record.
 */
#include "services/OrderPaymentRegistrations.h"

#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"
#include "frame/log/Logger.h"
#include "services/OutgoingOperations.h"

const QString OrderPaymentRegistrations::Operation = QStringLiteral("ProductOrder/AddPosPayment");

OrderPaymentRegistrations::OrderPaymentRegistrations(db::Connection& shop, TLogger& logger,
                                                     const Clock& clock)
    : shop_(shop)
    , logger_(logger)
    , clock_(clock)
{}

QString OrderPaymentRegistrations::Reference(qint64 Or_Id, int ProductOrderId)
{
    // Must match the text that SendPending builds in SQL: receipt 1207 on order 88 gives "1207/88"
    // in both. If they differed, the join would find no record and the payment would count as
    // unconfirmed even after its confirmation.
    return QStringLiteral("%1/%2").arg(Or_Id).arg(ProductOrderId);
}

QString OrderPaymentRegistrations::InsertSql()
{
    return QStringLiteral(
        "INSERT INTO ORDRE_LUMORA_BETALING (OLB_OR_ID, OLB_LUMORA_OR_ID, OLB_BELOP, OLB_NOTAT, "
        "OLB_LAGT_TIL, OLB_FORSOK) VALUES (?,?,?,?,?,0)");
}

QVariantList OrderPaymentRegistrations::InsertValues(const OrderPaymentRegistration& registration,
                                                     const QDateTime& at)
{
    // The order follows the five placeholders of InsertSql; the sixth column is a literal 0 there.
    // A note is cut to 1000 characters.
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

db::GroupedStatement OrderPaymentRegistrations::RecordStatement(const OrderPaymentRegistration& registration,
                                                                const QDateTime& at)
{
    return OutgoingOperations::AddStatement(Operation,
                                            Reference(registration.Or_Id, registration.ProductOrderId), at);
}

void OrderPaymentRegistrations::attempt(const Peer& peer, const OrderPaymentRegistration& registration)
{
    OutgoingOperations records(shop_, clock_);
    const QString reference = Reference(registration.Or_Id, registration.ProductOrderId);
    // Gives a payment without a record one now, because the result of Find is used below without a
    // check. A record already there keeps its status.
    records.Add(Operation, reference);
    // What the order held before the first attempt, so that a payment found later is known to be this one.
    const OutgoingOperations::Record record = *records.Find(Operation, reference);
    // Counted just before the first send. If the order already holds one payment of 200, "1" is
    // stored; after a lost answer, a count of 2 means this payment arrived and a count of 1 that
    // it did not. If the count raises, nothing has been sent and the next pass counts anew.
    if (record.Status == OutgoingOperations::State::ToSend && record.Attempts == 0 && record.Data.isEmpty())
        records.SetData(Operation, reference, QString::number(peer.PaymentsOfAmount(registration)));
    OutgoingOperations::Peer backOffice;
    backOffice.Ask = [&](const OutgoingOperations::Record& sent) {
        // A payment begun before its record kept what the order held counts every one found as this one.
        return peer.PaymentsOfAmount(registration) > sent.Data.toInt();
    };
    // A plain false is not a refusal: it leaves the payment unanswered, so that the next attempt
    // asks first. Refusals arrive as exceptions, which Attempt sorts out.
    backOffice.Send = [&](const OutgoingOperations::Record&) {
        return peer.Send(registration) ? OutgoingOperations::State::Confirmed
                                       : OutgoingOperations::State::Unanswered;
    };
    const OutgoingOperations::State state = records.Attempt(Operation, reference, backOffice);
    if (state == OutgoingOperations::State::Refused)
        logger_.LogWarning(
            QStringLiteral("Payment on order {ProductOrderId} of receipt {OrderId} was refused by "
                           "Lumora: {Message}"),
            {registration.ProductOrderId, registration.Or_Id, records.Find(Operation, reference)->Answer});
}

int OrderPaymentRegistrations::SendPending(const Peer& peer, qint64 Or_Id)
{
    // Shared by the selection and the closing count, so that both follow one rule. The LEFT JOIN
    // and the NULL test keep payments that have no record yet; 2 is the confirmed status.
    const QString unconfirmed = QStringLiteral(
        "FROM ORDRE_LUMORA_BETALING LEFT JOIN LUMORA_OPERASJON ON LOP_TYPE = ? AND LOP_REFERANSE = "
        "CAST(OLB_OR_ID AS varchar(20)) || '/' || CAST(OLB_LUMORA_OR_ID AS varchar(20)) WHERE "
        "(LOP_STATUS IS NULL OR LOP_STATUS <> 2)");
    QString filter;
    // Operation comes first because the join's placeholder stands before the receipt filter. The
    // subquery on ORDRE_LUMORA_TILBUD has no placeholder, so the same list fits both queries.
    QVariantList params{Operation};
    if (Or_Id != -1) {
        filter = QStringLiteral(" AND OLB_OR_ID = ?");
        params << Or_Id;
    }
    const db::Rows due = shop_.query(
        QStringLiteral(
            "SELECT OLB_OR_ID, OLB_LUMORA_OR_ID, OLB_BELOP, OLB_NOTAT, (SELECT COUNT(*) FROM "
            "ORDRE_LUMORA_TILBUD WHERE OLT_OR_ID = OLB_OR_ID AND OLT_LUMORA_OR_ID = OLB_LUMORA_OR_ID) "
            "AS OLB_TILBUD ") +
            unconfirmed + filter + QStringLiteral(" ORDER BY OLB_LAGT_TIL, OLB_OR_ID, OLB_LUMORA_OR_ID"),
        params);
    for (int r = 0; r < due.size(); ++r) {
        OrderPaymentRegistration registration;
        registration.Or_Id = due.value(r, QStringLiteral("OLB_OR_ID")).toLongLong();
        registration.ProductOrderId = due.value(r, QStringLiteral("OLB_LUMORA_OR_ID")).toInt();
        registration.Amount = Money::fromSqlValue(due.value(r, QStringLiteral("OLB_BELOP")));
        registration.Notes = due.value(r, QStringLiteral("OLB_NOTAT")).toString();
        registration.ClearsOffer = due.value(r, QStringLiteral("OLB_TILBUD")).toInt() > 0;
        // What it raised stands in its record; the others go on.
        try {
            attempt(peer, registration);
        } catch (const std::exception& error) {
            logger_.LogError(error,
                             QStringLiteral("Payment on order {ProductOrderId} of receipt {OrderId} not "
                                            "registered in Lumora"),
                             {registration.ProductOrderId, registration.Or_Id});
        }
    }
    // Counted afresh after the loop: payments that were refused or raised an error are included,
    // as their status is not 2.
    return shop_.query(QStringLiteral("SELECT COUNT(*) ") + unconfirmed + filter, params).value(0, 0).toInt();
}
