#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QStringList>

// The stand-in back office as a real process on 127.0.0.1, seen from a test. Its control port answers
// plain blocking requests, so a test can use it while its own event loop is not running.
class BackOfficePeer
{
public:
    struct TlsListener
    {
        QString name;
        QString certificateFile;
        QString keyFile;
        QString protocol; // empty, "tls1.2" or "tls1.3"
    };

    BackOfficePeer() = default;
    ~BackOfficePeer();
    BackOfficePeer(const BackOfficePeer&) = delete;
    BackOfficePeer& operator=(const BackOfficePeer&) = delete;

    // Starts the server with the credentials every service request must carry, and waits until it
    // listens.
    bool start(const QString& user, const QString& password, const QList<TlsListener>& tls = {});
    void stop();

    // "http://127.0.0.1:<port>/", "https://127.0.0.1:<port>/" of a TLS listener.
    QString baseUrl() const;
    QString httpsBaseUrl(const QString& listener) const;
    quint16 httpPort() const { return httpPort_; }

    // Every service request so far: listener, method, path, query, target, headers (lower-case names),
    // body.
    QJsonArray requests();
    // {"route": "Status/GetStatus" or "*", "status": 200, "body": "...", "contentType": "...",
    //  "bodyEncoding": "latin1" (UTF-8 otherwise), "delayMs": 0,
    //  "action": "answer" | "drop" | "hang" | "trickle" | "stream" | "endless" | "keep"}; "keep" takes the
    //  request as if nothing were told (the booking is made) and holds its answer for good.
    bool setReply(const QJsonObject& reply);
    // The body bytes that "stream" and "endless" replies have handed to their connections since the reset;
    // -1 when the control port does not answer.
    qint64 streamedBytes();
    // The order book: from now on ShopOrder/Create keeps each receipt and ShopOrder/Query answers from those
    // kept; add puts receipts in as if they had been created.
    bool keepOrders(const QJsonArray& add = {});
    // The receipts kept, in order of arrival.
    QJsonArray orders();
    // Product orders held from now on: "ProductOrder/Query" finds them by "productOrderId" (all without it),
    // "ProductOrder/UpdateStatus" effects and "ProductOrder/Invoice" invoices them,
    // "ProductOrder/CreateFromPOS" adds one; a told reply still wins. Holding none starts an empty book.
    bool holdProductOrders(const QJsonArray& orders);
    // The product orders held, as changed since.
    QJsonArray productOrders();
    // Forgets requests, told replies and kept orders, and takes connections again.
    bool reset();
    // The plain service port refuses connections until reset or accept.
    bool refuse();
    // The plain service port takes connections again, all else as it was.
    bool accept();

private:
    bool control(const QByteArray& method, const QString& path, const QByteArray& body, QByteArray* reply);
    bool waitForLine(const QByteArray& prefix, int timeoutMs, QByteArray* found);

    QProcess process_;
    QByteArray pending_;
    quint16 controlPort_ = 0;
    quint16 httpPort_ = 0;
    QMap<QString, quint16> tlsPorts_;
};
