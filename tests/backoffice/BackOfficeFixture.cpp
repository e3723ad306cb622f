#include "BackOfficeFixture.h"

#include <QCoreApplication>
#include <QSslConfiguration>
#include <QThread>

bool BackOfficeFixture::start(bool withTls)
{
    QList<BackOfficePeer::TlsListener> listeners;
    if (withTls) {
        authority_ = std::make_unique<TestCertificateAuthority>(folder_.path());
        if (!authority_->create() ||
            !authority_->issue(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1,DNS:localhost")) ||
            !authority_->issue(QStringLiteral("wronghost"), QStringLiteral("DNS:wrong.example"))) {
            failure_ = QStringLiteral("openssl: ") + authority_->error();
            return false;
        }
        // Files go by certificate name, not listener name, so "tls13" and "tls12" both present the
        // "good" certificate.
        const auto listener = [this](const QString& name, const QString& certificate,
                                     const QString& protocol) {
            return BackOfficePeer::TlsListener{name, authority_->certificateFile(certificate),
                                               authority_->keyFile(certificate), protocol};
        };
        listeners = {listener(QStringLiteral("good"), QStringLiteral("good"), QString()),
                     listener(QStringLiteral("wronghost"), QStringLiteral("wronghost"), QString()),
                     listener(QStringLiteral("tls13"), QStringLiteral("good"), QStringLiteral("tls1.3")),
                     listener(QStringLiteral("tls12"), QStringLiteral("good"), QStringLiteral("tls1.2"))};
        trustTestAuthority(true, authority_->caCertificateFile());
    }
    if (!peer_.start(user(), password(), listeners)) {
        failure_ = QStringLiteral("the stand-in back office did not start");
        return false;
    }
    return true;
}

TapiClientSettings BackOfficeFixture::settings(const QString& baseUrl) const
{
    TapiClientSettings settings;
    // Only a null address selects the peer's own; an empty but non-null one is used as given.
    settings.BaseUrl = baseUrl.isNull() ? peer_.baseUrl() : baseUrl;
    settings.Username = user();
    settings.Password = password();
    // The copied shared pointer keeps the log alive for a client that outlives the fixture.
    // clearLog() resets the same object, so settings handed out earlier still fill it.
    settings.Log = [log = log_](const QString& line) {
        log->lines.append(line);
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            log->onMainThreadOnly = false;
    };
    return settings;
}

void BackOfficeFixture::trustTestAuthority(bool trusted, const QString& caFile)
{
    // Captured once, at the first call, before this function changes anything. Each call starts
    // again from it, so authorities do not pile up.
    static const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
    QSslConfiguration configuration = original;
    if (trusted)
        configuration.addCaCertificates(caFile);
    QSslConfiguration::setDefaultConfiguration(configuration);
}
