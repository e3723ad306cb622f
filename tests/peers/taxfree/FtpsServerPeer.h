#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// An implicit-TLS FTP server on 127.0.0.1 at a free port: Debian's vsftpd with its own folder, configuration
// and self-signed certificate (its own CA), taking anonymous uploads into the folder "IN".
class FtpsServerPeer
{
public:
    FtpsServerPeer();
    ~FtpsServerPeer();

    // False with the reason in error() when the server did not come up.
    bool start();
    QString error() const { return error_; }
    quint16 port() const { return port_; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // The certificate a till must trust to reach this server.
    QString caFile() const { return folder_.filePath(QStringLiteral("ca.crt")); }
    // The file as it arrived in "IN"; empty when it did not.
    QByteArray uploaded(const QString& name) const;
    QStringList uploadedNames() const;

private:
    QTemporaryDir folder_;
    QProcess server_;
    quint16 port_ = 0;
    QString error_;
};
