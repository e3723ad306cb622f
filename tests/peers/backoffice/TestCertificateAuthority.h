#pragma once

#include <QString>
#include <QStringList>

// A certificate authority made for one test run with the openssl tool, and the server and client certificates
// it signs. Its files lie in the given folder: ca.crt, and <name>.crt with <name>.key for each certificate.
class TestCertificateAuthority
{
public:
    explicit TestCertificateAuthority(QString folder);

    bool create();
    // A server certificate for subject alternative names such as "IP:127.0.0.1,DNS:localhost".
    bool issue(const QString& name, const QString& subjectAltNames);
    // A client certificate whose subject's name is the name given, with its key also as <name>.p12, a
    // PKCS#12 bundle without a password, for stores that import keys only in that form.
    bool issueClient(const QString& name);

    QString caCertificateFile() const { return folder_ + QStringLiteral("/ca.crt"); }
    QString certificateFile(const QString& name) const
    {
        return folder_ + QLatin1Char('/') + name + QStringLiteral(".crt");
    }
    QString keyFile(const QString& name) const
    {
        return folder_ + QLatin1Char('/') + name + QStringLiteral(".key");
    }
    QString bundleFile(const QString& name) const
    {
        return folder_ + QLatin1Char('/') + name + QStringLiteral(".p12");
    }
    // What openssl said when a step failed.
    QString error() const { return error_; }

private:
    bool sign(const QString& name, const QByteArray& extensions);
    bool openssl(const QStringList& arguments);

    const QString folder_;
    QString error_;
};
