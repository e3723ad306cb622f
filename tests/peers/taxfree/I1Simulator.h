#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// Global Blue's I1 component on 127.0.0.1 as the till's line reaches it: each call is answered with the
// reply scripted for its method, the component's print file written first when one is scripted, and
// recorded.
class I1Simulator : public QObject
{
    Q_OBJECT

public:
    I1Simulator();

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    // The reply to every later call of the method; failure: the component raises with the text.
    void answer(const QString& method, const QString& replyXml);
    void fail(const QString& method, const QString& text);
    // Each issue, reissue and reprint writes these lines to the print file first.
    void writesPrintFile(const QString& fileName, const QByteArray& text);

    // The calls received: method and request text.
    QList<QPair<QString, QString>> calls;

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, QByteArray> replies_;
    QString printFile_;
    QByteArray printText_;
};

// A reply of the component: the response element with its code, message and, when given, document id.
QString I1Reply(const QString& response, const QString& code, const QString& message,
                const QString& docId = QString());
