/*
 * Makes test certificates by running the openssl tool once per step. create() has to succeed
 * first, because sign() reads the authority's certificate and key from the folder. issue() and
 * issueClient() differ in the extensions they hand to sign(), and the client variant then packs a
 * bundle. Each step stops at the first failure, whose output is kept for error().
 */
#include "peers/backoffice/TestCertificateAuthority.h"

#include "support/HangGuard.h"

#include <QFile>
#include <QProcess>

TestCertificateAuthority::TestCertificateAuthority(QString folder)
    : folder_(std::move(folder))
{}

bool TestCertificateAuthority::create()
{
    // With -nodes the key is stored unencrypted, so later signing never stops to ask for a
    // passphrase.
    return openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                    QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                    QStringLiteral("-keyout"), folder_ + QStringLiteral("/ca.key"), QStringLiteral("-out"),
                    caCertificateFile(), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-subj"), QStringLiteral("/CN=Lumora Test CA"), QStringLiteral("-addext"),
                    QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                    QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

bool TestCertificateAuthority::issue(const QString& name, const QString& subjectAltNames)
{
    return sign(name, "subjectAltName=" + subjectAltNames.toUtf8() + "\nextendedKeyUsage=serverAuth\n");
}

bool TestCertificateAuthority::issueClient(const QString& name)
{
    // The bundle is packed from the certificate and key files that sign() writes, so the order of
    // the two calls matters.
    return sign(name, "extendedKeyUsage=clientAuth\n") &&
           openssl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-in"),
                    certificateFile(name), QStringLiteral("-inkey"), keyFile(name), QStringLiteral("-name"),
                    name, QStringLiteral("-passout"), QStringLiteral("pass:"), QStringLiteral("-out"),
                    bundleFile(name)});
}

bool TestCertificateAuthority::sign(const QString& name, const QByteArray& extensions)
{
    const QString request = folder_ + QLatin1Char('/') + name + QStringLiteral(".csr");
    const QString extensionsPath = folder_ + QLatin1Char('/') + name + QStringLiteral(".ext");
    QFile extensionFile(extensionsPath);
    if (!extensionFile.open(QIODevice::WriteOnly))
        return false;
    // The line is appended directly to the caller's text, which therefore has to end with a
    // newline.
    extensionFile.write(extensions + "basicConstraints=CA:FALSE\n");
    // Closing flushes the buffered text to disk before openssl reads the file.
    extensionFile.close();
    // The first command makes the key and the request, the second signs that request with the
    // authority's key. The extensions come from the file given to the second command.
    return openssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                    QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                    QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyFile(name),
                    QStringLiteral("-out"), request, QStringLiteral("-subj"),
                    QStringLiteral("/CN=") + name}) &&
           openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), request,
                    QStringLiteral("-CA"), caCertificateFile(), QStringLiteral("-CAkey"),
                    folder_ + QStringLiteral("/ca.key"), QStringLiteral("-CAcreateserial"),
                    QStringLiteral("-out"), certificateFile(name), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-extfile"), extensionsPath});
}

bool TestCertificateAuthority::openssl(const QStringList& arguments)
{
    QProcess process;
    // openssl reports errors on standard error; merging the channels lets readAll() pick them up.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    // waitForFinished() is also false when the program cannot be started or runs past the time
    // limit; the error text may then be empty. A later success does not clear an earlier error.
    if (!process.waitForFinished(HangGuardMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error_ = QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}
