#pragma once

#include <QString>

// Where the operator's FTPS server is and how the till logs in; the password comes from the ini file only.
struct FtpsTarget
{
    QString host; // "host" or "host:port"; 990 without a port
    QString user;
    QString password;
    QString folder;
    // A file of trusted roots beside the system's; empty: the system's roots alone.
    QString caFile;
};

// One file stored on an implicit-TLS FTP server: protected data channel, passive mode, the server's
// certificate and name verified. Raises with the transfer's error text; never names the password.
class FtpsUpload
{
public:
    explicit FtpsUpload(FtpsTarget target)
        : target_(std::move(target))
    {}
    void Store(const QString& fileName) const;
    // "host" or "host:port" as the ini gives it, with the implicit-TLS port 990 when it names none.
    static QString HostAndPort(const QString& host);

private:
    FtpsTarget target_;
};
