#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QHttpServerRequest;
class QHttpServerResponder;

// The stand-in back office behind every listener: checks basic authentication, records each request and
// answers from the fixture files (<fixtures>/<Controller>/<Action>.json) or from a reply it was told to
// give for a route.
class BackOffice : public QObject
{
public:
    // A route's told reply: its status and body after a delay, a connection closed without an answer, or
    // no answer at all.
    struct Reply
    {
        enum class Action
        {
            Answer,
            Drop,
            Hang
        };
        Action action = Action::Answer;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        int delayMs = 0;
    };

    BackOffice(QString fixturesDir, QString user, QString password);

    void handleService(const QHttpServerRequest& request, QHttpServerResponder&& responder,
                       const QString& listener);

    QJsonArray records() const { return records_; }
    void reset();
    // route "*" stands for every route without a reply of its own.
    void setReply(const QString& route, const Reply& reply) { replies_.insert(route, reply); }
    static bool parseReply(const QJsonObject& json, QString* route, Reply* reply);

private:
    bool authorized(const QHttpServerRequest& request) const;
    Reply replyFor(const QString& route) const;
    void record(const QHttpServerRequest& request, const QString& listener);

    const QString fixturesDir_;
    const QByteArray expectedAuthorization_;
    QHash<QString, Reply> replies_;
    QJsonArray records_;
    // Requests that never get an answer; their connections stay open until the client gives up.
    std::vector<std::shared_ptr<QHttpServerResponder>> waiting_;
};
