/*
 * Plays the Vipps and Swish sides of a payment service in memory and hands Klarna paths to a
 * player of their own. answer() picks the handler by the path's prefix; the handler reads the
 * query, changes the order or payment held in a map and wraps the outcome in a JSON envelope. An
 * order or payment must be created, or put into the map by a test, before the later operations
 * find it. No timer is involved: the customer approves or declines inside a detailspayment call,
 * once the poll counter reaches the configured number. Only a body is returned, so failures show
 * in its statusCode.
 */
#include "PaymentServicePlay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {

QString value(const QUrlQuery& query, const char* name)
{
    return query.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
}

// An empty response object and a null error are left out, so a success carries statusCode and the
// response key, a failure statusCode and error. The key is "response" for Vipps and "result" for
// Swish.
QByteArray envelope(int status, const QJsonObject& response, const char* responseKey, const QJsonValue& error)
{
    QJsonObject body{{QStringLiteral("statusCode"), status}};
    if (!response.isEmpty())
        body.insert(QString::fromLatin1(responseKey), response);
    if (!error.isNull())
        body.insert(QStringLiteral("error"), error);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// The error is an array with one object, and the status appears twice: as a number in statusCode
// and as a string in errorCode.
QByteArray vippsError(int status, const QString& message)
{
    return envelope(status, {}, "response",
                    QJsonArray{QJsonObject{{QStringLiteral("errorCode"), QString::number(status)},
                                           {QStringLiteral("errorGroup"), QStringLiteral("Payment")},
                                           {QStringLiteral("errorMessage"), message}}});
}

// Each entry has the same fixed time and reports success, so only the position in the array tells
// the sequence.
QJsonObject logEntry(int operation, int amount, const QString& transactionId = QString())
{
    return {{QStringLiteral("amount"), amount},
            {QStringLiteral("operation"), operation},
            {QStringLiteral("operationSuccess"), true},
            {QStringLiteral("timeStamp"), QStringLiteral("2024-05-01T10:00:00Z")},
            {QStringLiteral("transactionId"), transactionId}};
}

// For an amount of 1000 with 400 captured and 100 refunded, 600 remains to capture and 300 to
// refund. Before the reservation and after a cancellation nothing remains to capture.
QJsonObject summary(const PaymentServicePlay::VippsOrder& order)
{
    return {{QStringLiteral("capturedAmount"), order.captured},
            {QStringLiteral("refundedAmount"), order.refunded},
            {QStringLiteral("remainingAmountToCapture"),
             order.reserved && !order.cancelled ? order.amount - order.captured : 0},
            {QStringLiteral("remainingAmountToRefund"), order.captured - order.refunded}};
}

// Id128 gives the 32 hex digits without braces or hyphens.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

// The status is passed in because the payment holds flags and no status of its own. The
// paymentReference is present only once the payment is paid, and createrefund later looks the
// payment up by it.
QJsonObject payment(const PaymentServicePlay::SwishPayment& p, const QString& status)
{
    QJsonObject result{{QStringLiteral("id"), p.id},
                       {QStringLiteral("payeePaymentReference"), p.localOrderId},
                       {QStringLiteral("payerAlias"), p.phoneNumber},
                       {QStringLiteral("amount"), p.amount},
                       {QStringLiteral("currency"), QStringLiteral("SEK")},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("dateCreated"), QStringLiteral("2024-05-01T10:00:00Z")}};
    if (p.paid)
        result.insert(QStringLiteral("paymentReference"), p.paymentReference);
    return result;
}

} // namespace

QByteArray PaymentServicePlay::answer(const QString&, const QString& path, const QUrlQuery& query,
                                      const QByteArray& body)
{
    // Klarna gets the whole path; the two handlers below get it with the prefix cut off.
    if (path.startsWith(QLatin1String("klarna/v3/")) ||
        path.startsWith(QLatin1String("klarnahostedpaymentpage/v1/")))
        return klarna.answer(path, query, body);
    // The prefix is nine characters long, so "vipps/v2/capturepayment" arrives as
    // "capturepayment". A changed prefix needs a changed number here, and likewise the 6 for
    // "swish/".
    if (path.startsWith(QLatin1String("vipps/v2/")))
        return vippsAnswer(path.mid(9), query);
    if (path.startsWith(QLatin1String("swish/")))
        return swishAnswer(path.mid(6), query);
    return vippsError(404, QStringLiteral("Ukjent operasjon"));
}

QByteArray PaymentServicePlay::vippsAnswer(const QString& operation, const QUrlQuery& query)
{
    const QString orderId = value(query, "orderId");
    // These are acknowledged without an envelope and before the order lookup, so the order need
    // not exist.
    if (operation.startsWith(QLatin1String("payments/")))
        return "{}";
    if (operation == QLatin1String("initiatepayment")) {
        VippsOrder order;
        order.amount = value(query, "amount").toInt();
        // Initiating again with the same orderId replaces the order, and with it the polls, the
        // captured and refunded sums and the flags.
        vipps.insert(orderId, order);
        return envelope(200,
                        {{QStringLiteral("orderId"), orderId},
                         {QStringLiteral("url"), QStringLiteral("https://vipps.invalid/") + orderId}},
                        "response", QJsonValue());
    }
    if (!vipps.contains(orderId))
        return vippsError(404, QStringLiteral("Transaksjonen ble ikke funnet"));
    // The reference changes the stored order itself. The check above has to come first, since
    // operator[] would create an empty order for an unknown id.
    VippsOrder& order = vipps[orderId];
    if (operation == QLatin1String("detailspayment")) {
        ++order.polls;
        // Approval is tried before refusal: with both settings at 2, the second poll reserves the
        // order and it can no longer be declined. A setting of 0 switches its answer off.
        if (vippsReserveAfterPolls > 0 && order.polls >= vippsReserveAfterPolls && !order.cancelled)
            order.reserved = true;
        // The log is rebuilt from the order's totals at each poll, so captures of 300 and 200 show
        // as one entry of 500.
        QJsonArray log{logEntry(0, order.amount)};
        // A refusal is kept as a cancellation, which blocks the reservation above: declined at
        // poll 2, an order due to be reserved at poll 3 stays cancelled.
        if (vippsDeclineAtPoll > 0 && order.polls >= vippsDeclineAtPoll && !order.reserved)
            order.cancelled = true;
        if (order.reserved)
            log.append(logEntry(1, order.amount));
        if (order.captured > 0)
            log.append(logEntry(3, order.captured, order.transactionId));
        if (order.refunded > 0)
            log.append(logEntry(4, order.refunded, order.transactionId + QStringLiteral("R")));
        if (order.cancelled)
            log.append(logEntry(5, order.amount));
        return envelope(200,
                        {{QStringLiteral("orderId"), orderId},
                         {QStringLiteral("transactionLogHistory"), log},
                         {QStringLiteral("transactionSummary"), summary(order)}},
                        "response", QJsonValue());
    }
    // A missing or non-numeric amount becomes 0. Cancelling does not use it.
    const int amount = value(query, "amount").toInt();
    // The summary is computed when this is called, so an operation must change the order first for
    // the reply to show the new sums.
    const auto transaction = [&](int status, int moved, const QString& id) {
        return envelope(200,
                        {{QStringLiteral("orderId"), orderId},
                         {QStringLiteral("transactionInfo"),
                          QJsonObject{{QStringLiteral("amount"), moved},
                                      {QStringLiteral("status"), status},
                                      {QStringLiteral("timeStamp"), QStringLiteral("2024-05-01T10:00:00Z")},
                                      {QStringLiteral("transactionId"), id},
                                      {QStringLiteral("transactionText"), value(query, "transactionText")}}},
                         {QStringLiteral("transactionSummary"), summary(order)}},
                        "response", QJsonValue());
    };
    if (operation == QLatin1String("cancelpayment")) {
        // Even a partial capture rules out cancelling. An order not yet reserved can be cancelled,
        // and cancelling twice succeeds both times.
        if (order.captured > 0)
            return vippsError(400, QStringLiteral("Betalingen er allerede gjennomført"));
        order.cancelled = true;
        return transaction(0, order.amount, QString());
    }
    if (operation == QLatin1String("capturepayment")) {
        // Partial captures add up to at most the reserved amount: with 600 of 1000 captured, 400
        // more is accepted and 401 refused.
        if (!order.reserved || order.cancelled || amount > order.amount - order.captured)
            return vippsError(400, QStringLiteral("Betalingen er ikke reservert"));
        order.captured += amount;
        // The id is "5" and the last nine characters of the order id, or the whole id when it is
        // shorter: "200000012345" gives "5000012345". Later captures of the order therefore get
        // the same id.
        order.transactionId = QStringLiteral("5") + orderId.right(9);
        return transaction(0, amount, order.transactionId);
    }
    if (operation == QLatin1String("refundpayment")) {
        // With 500 captured and 200 refunded, up to 300 can still be refunded. The test for 0 also
        // refuses a refund of amount 0 when nothing was captured.
        if (order.captured == 0 || amount > order.captured - order.refunded)
            return vippsError(404, QStringLiteral("Transaksjonen ble ikke funnet"));
        order.refunded += amount;
        return transaction(0, amount, order.transactionId + QStringLiteral("R"));
    }
    return vippsError(404, QStringLiteral("Ukjent operasjon"));
}

QByteArray PaymentServicePlay::swishAnswer(const QString& operation, const QUrlQuery& query)
{
    // Swish errors are a plain string in the envelope, where Vipps has an array.
    const auto failed = [](int status, const QString& text) {
        return envelope(status, {}, "result", QJsonValue(text));
    };
    if (operation.startsWith(QLatin1String("callback/")))
        return "{}";
    if (operation == QLatin1String("createpayment")) {
        SwishPayment p;
        p.id = newId();
        p.amount = value(query, "amount").toDouble();
        p.phoneNumber = value(query, "phoneNumber");
        p.localOrderId = value(query, "localOrderId");
        swish.insert(p.id, p);
        return envelope(200, payment(p, QStringLiteral("CREATED")), "result", QJsonValue());
    }
    if (operation == QLatin1String("createrefund")) {
        const QString original = value(query, "originalPaymentReference");
        // The map is keyed by payment id and the refund names the paymentReference, so the
        // payments are searched one by one. Only paid ones count, as the reference is given at
        // payment. as_const keeps the loop from detaching the map.
        for (const SwishPayment& p : std::as_const(swish)) {
            if (p.paid && p.paymentReference == original) {
                const QJsonObject refund{{QStringLiteral("id"), newId()},
                                         {QStringLiteral("originalPaymentReference"), original},
                                         {QStringLiteral("payerAlias"), p.phoneNumber},
                                         {QStringLiteral("amount"), value(query, "amount").toDouble()},
                                         {QStringLiteral("currency"), value(query, "currency")},
                                         {QStringLiteral("message"), value(query, "message")},
                                         {QStringLiteral("status"), QStringLiteral("DEBITED")},
                                         {QStringLiteral("additionalInformation"), QStringLiteral("test")}};
                // The whole object is kept under its own id, so getrefund returns exactly what was
                // answered here.
                swishRefunds.insert(refund.value(QStringLiteral("id")).toString(), refund);
                return envelope(200, refund, "result", QJsonValue());
            }
        }
        return failed(404, QStringLiteral("Betalingen ble ikke funnet"));
    }
    if (operation == QLatin1String("getrefund")) {
        const QString id = value(query, "refundInstructionUUID");
        if (!swishRefunds.contains(id))
            return failed(404, QStringLiteral("Refusjonen ble ikke funnet"));
        return envelope(200, swishRefunds.value(id), "result", QJsonValue());
    }
    // The remaining operations name an existing payment, so an unknown id is reported before the
    // operation's name is looked at.
    const QString id = value(query, "paymentInstructionUUID");
    if (!swish.contains(id))
        return failed(404, QStringLiteral("Betalingen ble ikke funnet"));
    SwishPayment& p = swish[id];
    if (operation == QLatin1String("cancelpayment")) {
        if (p.paid)
            return failed(400, QStringLiteral("Betalingen er allerede gjennomført"));
        p.cancelled = true;
        return envelope(200, payment(p, QStringLiteral("CANCELLED")), "result", QJsonValue());
    }
    if (operation == QLatin1String("detailspayment")) {
        ++p.polls;
        QString status = QStringLiteral("CREATED");
        // The order of the cases decides: cancelled, then declined, then paid. With both settings
        // at 1 the payment is declined, the reverse of Vipps. With swishDeclineAtPoll at 2 and
        // swishPaidAfterPolls at 1, the first poll pays it and it is never declined.
        if (p.cancelled) {
            status = QStringLiteral("CANCELLED");
        } else if (swishDeclineAtPoll > 0 && p.polls >= swishDeclineAtPoll && !p.paid) {
            status = QStringLiteral("DECLINED");
        } else if (p.paid || (swishPaidAfterPolls > 0 && p.polls >= swishPaidAfterPolls)) {
            // The reference is made once, at the poll that pays; later polls must repeat it so
            // that a refund can find the payment.
            if (!p.paid)
                p.paymentReference = newId();
            p.paid = true;
            status = QStringLiteral("PAID");
        }
        return envelope(200, payment(p, status), "result", QJsonValue());
    }
    return failed(404, QStringLiteral("Ukjent operasjon"));
}
