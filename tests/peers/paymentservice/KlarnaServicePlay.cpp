/*
 * Plays Klarna's order and session operations against two in-memory maps. answer() picks the
 * handler by path prefix; the handler looks up or changes an entry and wraps the outcome in a JSON
 * envelope. A refusal is told by the envelope's statusCode and error text. Operations that need no
 * existing entry are handled before the lookup, so the order of the branches matters.
 */
#include "KlarnaServicePlay.h"

#include <QJsonDocument>
#include <QUuid>

namespace {

QString klarnaValue(const QUrlQuery& query, const char* name)
{
    return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

QByteArray klarnaReply(int status, const QJsonObject& result = {}, const QString& error = {})
{
    // Empty parts are left out, so a plain success is {"statusCode":200}.
    QJsonObject body{{QStringLiteral("statusCode"), status}};
    if (!error.isEmpty())
        body.insert(QStringLiteral("error"), error);
    if (!result.isEmpty())
        body.insert(QStringLiteral("result"), result);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

const QString SessionTime = QStringLiteral("2024-05-01T10:00:00Z");

} // namespace

QByteArray KlarnaServicePlay::answer(const QString& path, const QUrlQuery& query, const QByteArray& body)
{
    // 10 is the length of "klarna/v3/". Any other path is cut as a session path without a check,
    // so the caller must pass nothing but these two families.
    if (path.startsWith(QLatin1String("klarna/v3/")))
        return orderAnswer(path.mid(10), query, body);
    return sessionAnswer(path.mid(QStringLiteral("klarnahostedpaymentpage/v1/").size()), query);
}

void KlarnaServicePlay::addCapturedOrder(const QString& orderId, int amount)
{
    // The id is stored as given, without the "kl-" that createorder puts in front. With captured
    // equal to amount, the whole sum can be refunded.
    Order order;
    order.amount = amount;
    order.captured = amount;
    orders.insert(orderId, order);
}

QByteArray KlarnaServicePlay::orderAnswer(const QString& operation, const QUrlQuery& query,
                                          const QByteArray& body)
{
    if (operation == QLatin1String("createorder")) {
        Order order;
        order.posted = QJsonDocument::fromJson(body).object();
        order.amount = order.posted.value(QStringLiteral("order_amount")).toInt();
        // A posted order_id of "17" becomes "kl-17". Posting the same one again replaces the
        // earlier order together with its captures and refunds.
        const QString id = QStringLiteral("kl-") + order.posted.value(QStringLiteral("order_id")).toString();
        orders.insert(id, order);
        QJsonObject created = order.posted;
        created.insert(QStringLiteral("order_id"), id);
        created.insert(QStringLiteral("status"), QStringLiteral("checkout_incomplete"));
        return klarnaReply(200, created);
    }
    // Answered before the lookup: no order is touched, so the captured and refunded sums stay as
    // they were.
    if (operation == QLatin1String("capturewithorderlines") ||
        operation == QLatin1String("refundwithorderlines"))
        return klarnaReply(200);
    const QString id = klarnaValue(query, "orderId");
    // Checked first because operator[] on the map would insert an empty order for an unknown id.
    if (!orders.contains(id))
        return klarnaReply(404, {}, QStringLiteral("Ordren ble ikke funnet"));
    Order& order = orders[id];
    const int amount = klarnaValue(query, "amount").toInt();
    if (operation == QLatin1String("capture")) {
        // Captures may be split: with 1000 ordered and 400 captured, 600 more is accepted and 601
        // refused.
        if (order.cancelled || amount > order.amount - order.captured)
            return klarnaReply(400, {}, QStringLiteral("Ordren kan ikke belastes"));
        order.captured += amount;
        return klarnaReply(200);
    }
    if (operation == QLatin1String("refund")) {
        // Measured against what was captured, not ordered: 1000 captured and 300 refunded leaves
        // 700.
        if (amount > order.captured - order.refunded)
            return klarnaReply(400, {}, QStringLiteral("Beløpet er høyere enn det belastede"));
        order.refunded += amount;
        return klarnaReply(200);
    }
    if (operation == QLatin1String("cancelorder")) {
        if (order.captured > 0)
            return klarnaReply(400, {}, QStringLiteral("Ordren er belastet"));
        order.cancelled = true;
        return klarnaReply(200);
    }
    if (operation == QLatin1String("releaseremainingauthorization"))
        return klarnaReply(200);
    if (operation == QLatin1String("getorder")) {
        // The first match counts, so cancelled comes before the sums. For an order of 1000,
        // nothing captured gives 0, 400 gives 1 and 1000 gives 2.
        const int status = order.cancelled                  ? 3
                           : order.captured >= order.amount ? 2
                           : order.captured > 0             ? 1
                                                            : 0;
        return klarnaReply(200, {{QStringLiteral("order_id"), id},
                                 {QStringLiteral("status"), status},
                                 {QStringLiteral("order_amount"), order.amount},
                                 {QStringLiteral("captured_amount"), order.captured},
                                 {QStringLiteral("refunded_amount"), order.refunded}});
    }
    return klarnaReply(404, {}, QStringLiteral("Ukjent operasjon"));
}

QByteArray KlarnaServicePlay::sessionAnswer(const QString& operation, const QUrlQuery& query)
{
    if (operation.startsWith(QLatin1String("klarna-hpp-v1-callback/")))
        return "{}";
    if (operation.startsWith(QLatin1String("createsession/"))) {
        // The order id is the path's tail after the 14 characters of "createsession/", so it is
        // percent-decoded here. It is not checked against orders.
        const QString orderId = QUrl::fromPercentEncoding(operation.mid(14).toUtf8());
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        sessions.insert(id, Session{orderId, 0, false});
        return klarnaReply(
            200, {{QStringLiteral("session_id"), id},
                  {QStringLiteral("redirect_url"), QStringLiteral("https://pay.klarna.invalid/") + id},
                  {QStringLiteral("expires_at"), SessionTime}});
    }
    if (operation == QLatin1String("distributesession"))
        return klarnaReply(200);
    const QString id = klarnaValue(query, "sessionId");
    if (!sessions.contains(id))
        return klarnaReply(404, {}, QStringLiteral("Økten ble ikke funnet"));
    Session& session = sessions[id];
    if (operation == QLatin1String("disablesession")) {
        session.disabled = true;
        return klarnaReply(200);
    }
    if (operation == QLatin1String("getsession")) {
        ++session.polls;
        // polls is already raised, so the first poll reads index 0. With {0, 2, 4} the polls give
        // 0, 2, 4, 4 and so on; an empty list gives 0. A disabled session gives 7 whatever the
        // list says.
        const int state =
            session.disabled ? 7 : sessionStates.value(qMin(session.polls, sessionStates.size()) - 1);
        return klarnaReply(200, {{QStringLiteral("session_id"), id},
                                 {QStringLiteral("order_id"), session.orderId},
                                 {QStringLiteral("status"), state},
                                 {QStringLiteral("expires_at"), SessionTime},
                                 {QStringLiteral("updated_at"), SessionTime}});
    }
    return klarnaReply(404, {}, QStringLiteral("Ukjent operasjon"));
}
