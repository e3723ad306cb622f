#pragma once

#include "backoffice/client/ApiClientSettings.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "peers/backoffice/TestCertificateAuthority.h"

#include <memory>

#include <QStringList>
#include <QTemporaryDir>

// The stand-in back office of the client tests on 127.0.0.1, optionally with TLS listeners whose
// certificates come from a test authority that this process trusts: "good" (127.0.0.1), "wronghost"
// (another host name), "tls13" (the good certificate, TLS 1.3 only), "tls12" (TLS 1.2 only).
class BackOfficeFixture
{
public:
    static QString user() { return QStringLiteral("12_3"); }
    static QString password() { return QStringLiteral("hemmelig"); }

    // False with failure() telling why.
    bool start(bool withTls);
    QString failure() const { return failure_; }

    BackOfficePeer& peer() { return peer_; }

    // Settings for the plain listener (or the given base address) whose log lines this fixture keeps.
    TapiClientSettings settings(const QString& baseUrl = QString()) const;
    QStringList logLines() const { return log_->lines; }
    // Whether every log line came on the main thread.
    bool loggedOnMainThreadOnly() const { return log_->onMainThreadOnly; }
    void clearLog() { *log_ = Log(); }

    // Lets this process trust only the system's authorities again, and the test authority once more.
    static void trustTestAuthority(bool trusted, const QString& caFile);
    QString caFile() const { return authority_ ? authority_->caCertificateFile() : QString(); }

private:
    struct Log
    {
        QStringList lines;
        bool onMainThreadOnly = true;
    };

    BackOfficePeer peer_;
    QTemporaryDir folder_;
    std::unique_ptr<TestCertificateAuthority> authority_;
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
    QString failure_;
};
