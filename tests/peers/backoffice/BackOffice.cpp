/*
 * Serves the requests of one or more listeners from shared state: told replies, kept receipts,
 * saved records and a product order book. A request is recorded first, then checked for its
 * credentials, and only then given a reply. A told reply of its route goes before the books, and
 * fixture files come last. The chosen action decides how the reply leaves: at once, after a delay,
 * byte by byte, as a stream or not at all. Replies still under way are driven by timers and socket
 * signals, so the code relies on a running event loop.
 */
#include "BackOffice.h"

#include <algorithm>
#include <memory>

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options:
        return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch:
        return QStringLiteral("PATCH");
    default:
        return QStringLiteral("OTHER");
    }
}

// Writes a complete reply in the order HTTP needs: status line, headers, body. The length is the
// body's count of bytes, which lets the client find the end of the answer while the connection
// stays open. The challenge header goes only with the refusal of a request that lacks the right
// credentials.
void answer(QHttpServerResponder& responder, const BackOffice::Reply& reply, bool challenge)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (challenge)
        responder.writeHeader("WWW-Authenticate", "Basic realm=\"Lumora\"");
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

} // namespace

// The header value to expect is built once, as basic authentication encodes it: user "a" with
// password "b" gives "Basic YTpi", the Base64 form of "a:b".
BackOffice::BackOffice(QString fixturesDir, QString user, QString password)
    : fixturesDir_(std::move(fixturesDir))
    , expectedAuthorization_("Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64())
{}

// Takes the object back to its state after construction, except for waiting_: responders held for
// open connections stay there. The fixture folder and the credentials are constant and survive
// too.
void BackOffice::reset()
{
    replies_.clear();
    records_ = QJsonArray();
    streamedBytes_ = 0;
    // Keeping is off again after a reset, so a test that needs the order book has to turn it on
    // anew.
    keepOrders_ = false;
    orders_ = QJsonArray();
    saved_.clear();
    productOrders_.clear();
}

void BackOffice::addOrders(const QJsonArray& orders)
{
    for (const QJsonValue& order : orders)
        orders_.append(order);
}

// Returns false when the request is not one for the order book, with the reply untouched, so that
// the caller can look elsewhere. On true only the body has been set; status and content type keep
// the defaults of Reply, 200 and JSON.
bool BackOffice::answerFromOrders(const QString& operation, const QByteArray& body, Reply* reply,
                                  bool evenWhenTold)
{
    if (!keepOrders_ ||
        (!evenWhenTold && (replies_.contains(operation) || replies_.contains(QStringLiteral("*")))))
        return false;
    // A body that is no JSON object becomes an empty object here. A create then stores an empty
    // record, and a receipt query without filters finds every receipt.
    const QJsonObject request = QJsonDocument::fromJson(body).object();
    if (operation == QLatin1String("ShopOrder/Create")) {
        orders_.append(request);
        reply->body = QJsonDocument(request).toJson(QJsonDocument::Compact);
        return true;
    }
    // The other records of the till are saved as sent, and their queries find them by number.
    static const QStringList saves{
        QStringLiteral("ShopReconciliation/Create"), QStringLiteral("ShopHours/Create"),
        QStringLiteral("PosGiftcard/SaveFromPos"), QStringLiteral("PosVoucher/SaveFromPos")};
    if (saves.contains(operation)) {
        // The key is the part before the slash, so what "ShopHours/Create" saves is found by
        // "ShopHours/Query". Records are appended, not replaced: the same id saved twice is found
        // twice.
        saved_[operation.section(QLatin1Char('/'), 0, 0)].append(request);
        reply->body = QJsonDocument(request).toJson(QJsonDocument::Compact);
        return true;
    }
    // Maps each query to the name under which its answer carries the found records.
    const QHash<QString, QString> queries{
        {QStringLiteral("ShopReconciliation/Query"), QStringLiteral("shopReconciliations")},
        {QStringLiteral("ShopHours/Query"), QStringLiteral("shopHours")}};
    if (queries.contains(operation)) {
        QJsonArray found;
        // A controller with nothing saved yields an empty array, and the answer then holds an
        // empty list rather than an error. Values are compared with their JSON type, so the number
        // 5 does not find the text "5".
        for (const QJsonValue& held : saved_.value(operation.section(QLatin1Char('/'), 0, 0)))
            if (held.toObject().value(QStringLiteral("id")) == request.value(QStringLiteral("id")))
                found.append(held);
        reply->body =
            QJsonDocument(QJsonObject{{queries.value(operation), found}}).toJson(QJsonDocument::Compact);
        return true;
    }
    if (operation == QLatin1String("ShopOrder/QueryReturns")) {
        // The returns made against a receipt name it among their links to earlier receipts.
        QJsonArray found;
        for (const QJsonValue& order : orders_) {
            for (const QJsonValue& link :
                 order.toObject().value(QStringLiteral("shopOrderReturnCollection")).toArray()) {
                const QJsonObject l = link.toObject();
                // Both ids have to agree, so a receipt with the same number from another cash
                // point is not taken for the original.
                if (l.value(QStringLiteral("originalOrderId")) == request.value(QStringLiteral("orderId")) &&
                    l.value(QStringLiteral("originalCashPointId")) ==
                        request.value(QStringLiteral("cashPointId"))) {
                    found.append(order);
                    // One matching link is enough; going on would list a return several times when
                    // more than one of its links names the same receipt.
                    break;
                }
            }
        }
        reply->body =
            QJsonDocument(QJsonObject{{QStringLiteral("shopOrders"), found}}).toJson(QJsonDocument::Compact);
        return true;
    }
    if (operation != QLatin1String("ShopOrder/Query"))
        return false;
    // Each filter of the query counts only when it was sent.
    QJsonArray found;
    for (const QJsonValue& order : orders_) {
        const QJsonObject o = order.toObject();
        // Takes the name in the query and the name in the receipt apart, since they can differ:
        // "mobilePhone" is compared with "phone". A query of {"departmentId": 3} finds all
        // receipts of department 3, and adding "cashPointId": 1 narrows them to that cash point. A
        // filter sent as null still counts and does not match a receipt that lacks the key.
        const auto matches = [&](const char* filter, const char* key) {
            const QString name = QString::fromLatin1(filter);
            return !request.contains(name) || request.value(name) == o.value(QString::fromLatin1(key));
        };
        if (matches("orderId", "id") && matches("departmentId", "departmentId") &&
            matches("cashPointId", "cashPointId") && matches("barCode", "barCode") &&
            matches("mobilePhone", "phone"))
            found.append(o);
    }
    reply->body =
        QJsonDocument(QJsonObject{{QStringLiteral("shopOrders"), found}}).toJson(QJsonDocument::Compact);
    return true;
}

// Reads a told reply from JSON and returns false for a missing route or an unknown action. The
// outputs may be partly filled by then, so they are to be used only on true. With just a route and
// "status": 503, the result is an immediate answer of 503 with an empty body.
bool BackOffice::parseReply(const QJsonObject& json, QString* route, Reply* reply)
{
    *route = json.value(QStringLiteral("route")).toString();
    const QString action = json.value(QStringLiteral("action")).toString(QStringLiteral("answer"));
    if (route->isEmpty())
        return false;
    if (action == QLatin1String("drop"))
        reply->action = Reply::Action::Drop;
    else if (action == QLatin1String("hang"))
        reply->action = Reply::Action::Hang;
    else if (action == QLatin1String("trickle"))
        reply->action = Reply::Action::Trickle;
    else if (action == QLatin1String("stream"))
        reply->action = Reply::Action::Stream;
    else if (action == QLatin1String("endless"))
        reply->action = Reply::Action::Endless;
    else if (action == QLatin1String("keep"))
        reply->action = Reply::Action::Keep;
    else if (action != QLatin1String("answer"))
        return false;
    reply->status = json.value(QStringLiteral("status")).toInt(200);
    const QString body = json.value(QStringLiteral("body")).toString();
    // Latin-1 lets a test send bytes that are not valid UTF-8: "é" leaves as the single byte E9
    // instead of C3 A9.
    reply->body = json.value(QStringLiteral("bodyEncoding")).toString() == QLatin1String("latin1")
                      ? body.toLatin1()
                      : body.toUtf8();
    if (json.contains(QStringLiteral("contentType")))
        reply->contentType = json.value(QStringLiteral("contentType")).toString().toUtf8();
    reply->delayMs = json.value(QStringLiteral("delayMs")).toInt(0);
    return true;
}

// Compares the whole header value, byte for byte. A request without the header gives an empty
// value, which cannot match because the expected one starts with "Basic ".
bool BackOffice::authorized(const QHttpServerRequest& request) const
{
    return request.value("Authorization") == expectedAuthorization_;
}

BackOffice::Reply BackOffice::replyFor(const QString& route) const
{
    // A value in the path ("Test/WithGreeting/a+b") answers as its operation, the controller and action.
    const QString operation = route.section(QLatin1Char('/'), 0, 1);
    // The most specific name wins: first the full route with its value, then controller and
    // action, then the reply for all routes.
    for (const QString& name : {route, operation, QStringLiteral("*")}) {
        if (replies_.contains(name))
            return replies_.value(name);
    }

    // Fixture names are plain path segments; nothing outside the fixture folder is ever read.
    static const QRegularExpression safeRoute(QStringLiteral("^[A-Za-z0-9_-]+/[A-Za-z0-9_-]+$"));
    Reply reply;
    QFile fixture(fixturesDir_ + QLatin1Char('/') + operation + QStringLiteral(".json"));
    // The name is tested before the file is opened, and the order matters: a route that fails the
    // pattern never reaches the file system. It gets the same empty 404 as a fixture that cannot
    // be opened.
    if (!safeRoute.match(operation).hasMatch() || !fixture.open(QIODevice::ReadOnly)) {
        reply.status = 404;
        return reply;
    }
    // Line breaks at the end of a fixture file are not part of the answer.
    reply.body = fixture.readAll().trimmed();
    return reply;
}

// Stores the request as it arrived, including those refused later for their credentials. Path and
// query stay percent-encoded, so a test can check the exact encoding the client chose.
void BackOffice::record(const QHttpServerRequest& request, const QString& listener)
{
    QJsonObject headers;
    // Names are put in lower case so that tests can look them up whatever the client wrote. When a
    // header comes more than once, the last value stays.
    for (const auto& [name, value] : request.headers())
        headers.insert(QString::fromLatin1(name).toLower(), QString::fromLatin1(value));
    const QUrl url = request.url();
    const QString query = url.query(QUrl::FullyEncoded);
    const QString path = url.path(QUrl::FullyEncoded);
    records_.append(QJsonObject{
        {QStringLiteral("listener"), listener},
        {QStringLiteral("method"), methodName(request.method())},
        {QStringLiteral("path"), path},
        {QStringLiteral("query"), query},
        {QStringLiteral("target"), url.hasQuery() ? path + QLatin1Char('?') + query : path},
        {QStringLiteral("headers"), headers},
        {QStringLiteral("body"), QString::fromUtf8(request.body())},
    });
}

void BackOffice::handleService(const QHttpServerRequest& request, QHttpServerResponder&& responder,
                               const QString& listener)
{
    record(request, listener);
    // The refusal comes before any book is asked, so a request without the right credentials
    // stores nothing.
    if (!authorized(request)) {
        Reply refusal;
        refusal.status = 401;
        refusal.contentType = "text/plain";
        answer(responder, refusal, true);
        return;
    }
    const QString route = request.url().path().mid(1);
    const QString operation = route.section(QLatin1Char('/'), 0, 1);
    Reply reply;
    const QString toldRoute = replies_.contains(route) ? route : operation;
    // A route told to keep counts as not told below, so the books handle the request and store
    // what it brings.
    const bool keep = replies_.contains(toldRoute) && replies_.value(toldRoute).action == Reply::Action::Keep;
    const bool told = replies_.contains(toldRoute) && !keep;
    const bool fromBook = !told && productOrders_.isHeld() &&
                          productOrders_.answer(route, QUrlQuery(request.url()), request.body(), &reply.body);
    // The fallbacks run from left to right, and replyFor overwrites the whole reply, its action
    // and delay included. It is reached when neither book has an answer.
    if (!fromBook && !answerFromOrders(route, request.body(), &reply, keep))
        reply = replyFor(route);
    // The booking is made; its answer is held until the client gives up.
    if (keep)
        reply.action = Reply::Action::Hang;
    // Fetched before the responder is moved away below. The pointer turns null when the socket is
    // deleted, which the later callbacks check.
    QPointer<QTcpSocket> socket = responder.socket();
    switch (reply.action) {
    case Reply::Action::Drop:
        // Queued so that the connection is cut only after this handler has returned, not while the
        // server is still working on the request.
        QMetaObject::invokeMethod(
            socket,
            [socket] {
                if (socket)
                    socket->abort();
            },
            Qt::QueuedConnection);
        return;
    case Reply::Action::Hang:
        waiting_.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
        return;
    case Reply::Action::Trickle:
        trickle(std::move(responder), reply);
        return;
    case Reply::Action::Stream:
    case Reply::Action::Endless:
        stream(std::move(responder), reply);
        return;
    case Reply::Action::Answer:
    case Reply::Action::Keep:
        break;
    }
    if (reply.delayMs <= 0) {
        answer(responder, reply, false);
        return;
    }
    // The responder can be moved but not copied; the shared pointer lets the timer's callback own
    // it.
    auto delayed = std::make_shared<QHttpServerResponder>(std::move(responder));
    QTimer::singleShot(reply.delayMs, Qt::PreciseTimer, this, [delayed, socket, reply] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            answer(*delayed, reply, false);
    });
}

// Announces the full length at once and then writes the body past the responder, straight to the
// socket. With "abc" and a delay of 50, the client reads a length of 3 and gets one byte after
// about 50, 100 and 150 ms; the fourth timeout ends the timer.
void BackOffice::trickle(QHttpServerResponder&& responder, const Reply& reply)
{
    QPointer<QTcpSocket> socket = responder.socket();
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(QByteArray());
    waiting_.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
    auto* timer = new QTimer(this);
    // Shared because the callback's own captures are constant, while the position has to advance
    // from one timeout to the next.
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, socket, sent, body = reply.body] {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState || *sent >= body.size()) {
            timer->deleteLater();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    // At least 1 ms, since a timer of 0 would fire on every pass of the event loop.
    timer->start(std::max(reply.delayMs, 1));
}

// Sends no length, so the end of the connection is the only end of the body; the close header
// tells the client so.
void BackOffice::stream(QHttpServerResponder&& responder, const Reply& reply)
{
    QPointer<QTcpSocket> socket = responder.socket();
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Connection", "close");
    responder.writeBody(QByteArray());
    waiting_.push_back(std::make_shared<QHttpServerResponder>(std::move(responder)));
    if (!socket || reply.body.isEmpty())
        return;
    const bool endless = reply.action == Reply::Action::Endless;
    // Small steps, each once the connection has taken the last, so the peer never holds much itself.
    const auto writeMore = [this, socket, endless, body = reply.body] {
        // The signal also comes for the header bytes and for parts of a body. Writing only when
        // the buffer is empty keeps at most one body in it, however slowly the client reads.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0)
            return;
        socket->write(body);
        streamedBytes_ += body.size();
        // Closes after the buffered bytes are sent. The socket leaves the connected state at once,
        // so later signals do not write the body a second time.
        if (!endless)
            socket->disconnectFromHost();
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, this, writeMore);
    // Starts the chain if the buffer is already empty; otherwise the signal for the header bytes
    // does.
    writeMore();
}
