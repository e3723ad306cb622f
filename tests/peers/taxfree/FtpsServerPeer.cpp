/*
 * Runs a real vsftpd as a child process for tests. start() lays out a temporary folder, has a
 * certificate issued, writes the configuration and waits until the port takes a connection.
 * Uploaded files are then read straight from the disk, not over FTP. The destructor stops the
 * server while its temporary folder still exists.
 */
#include "FtpsServerPeer.h"

#include "peers/backoffice/TestCertificateAuthority.h"
#include "support/HangGuard.h"

#include <algorithm>

#include <pwd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <unistd.h>

namespace {

quint16 freePort()
{
    // Port 0 lets the system choose a free port. The probe gives it back when it goes out of
    // scope, so that vsftpd can bind it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

FtpsServerPeer::FtpsServerPeer() = default;

FtpsServerPeer::~FtpsServerPeer()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        // The server gets time to end by itself before it is killed. The last wait collects a
        // killed process and returns at once when it has already ended.
        if (!server_.waitForFinished(HangGuardMs))
            server_.kill();
        server_.waitForFinished(HangGuardMs);
    }
}

bool FtpsServerPeer::start()
{
    QDir folder(folder_.path());
    folder.mkpath(QStringLiteral("root/IN"));
    folder.mkpath(QStringLiteral("empty"));
    // Others may enter and read the root but not write to it: vsftpd refuses a chrooted session
    // whose root folder its user can write to. Uploads therefore go to the folder below.
    QFile::setPermissions(folder.filePath(QStringLiteral("root")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // The anonymous session writes as the server's ftp user; a server started without root privileges
    // runs as the test's own user and writes as it.
    const bool privileged = geteuid() == 0;
    if (const passwd* ftp = privileged ? getpwnam("ftp") : nullptr)
        if (chown(folder.filePath(QStringLiteral("root/IN")).toLocal8Bit().constData(), ftp->pw_uid,
                  ftp->pw_gid) != 0)
            error_ = QStringLiteral("the upload folder cannot be given to the ftp user");
    TestCertificateAuthority authority(folder_.path());
    // The certificate names both the address and localhost, so a client that checks the host
    // accepts either.
    if (!authority.create() ||
        !authority.issue(QStringLiteral("ftps"), QStringLiteral("IP:127.0.0.1,DNS:localhost"))) {
        error_ = QStringLiteral("openssl: ") + authority.error();
        return false;
    }
    port_ = freePort();
    // background=NO keeps vsftpd as the direct child, so QProcess can watch and stop it.
    // implicit_ssl starts TLS with the first byte, and require_ssl_reuse=NO accepts data
    // connections that do not resume the control connection's session.
    QString config =
        QStringLiteral("listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                       "background=NO\nanonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\n"
                       "anon_upload_enable=YES\nanon_other_write_enable=YES\nanon_root=%2\n"
                       "ssl_enable=YES\nimplicit_ssl=YES\nallow_anon_ssl=YES\n"
                       "force_anon_data_ssl=YES\nforce_anon_logins_ssl=YES\nrequire_ssl_reuse=NO\n"
                       "rsa_cert_file=%3\nrsa_private_key_file=%4\npasv_enable=YES\n"
                       "pasv_address=127.0.0.1\nseccomp_sandbox=NO\nisolate=NO\n"
                       "isolate_network=NO\nxferlog_enable=NO\nsecure_chroot_dir=%5\n")
            .arg(QString::number(port_), folder.filePath(QStringLiteral("root")),
                 authority.certificateFile(QStringLiteral("ftps")), authority.keyFile(QStringLiteral("ftps")),
                 folder.filePath(QStringLiteral("empty")));
    // Without this setting vsftpd insists on being started as root.
    if (!privileged)
        config += QStringLiteral("run_as_launching_user=YES\n");
    QFile file(folder.filePath(QStringLiteral("vsftpd.conf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return false;
    file.close();
    // Merged, the error output is part of what readAll() puts into error_ below.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(QStringLiteral("/usr/sbin/vsftpd"), {file.fileName()});
    if (!server_.waitForStarted(HangGuardMs)) {
        error_ = server_.errorString();
        return false;
    }
    // vsftpd says nothing when it listens: the port is tried until it takes a connection.
    const QDeadlineTimer deadline(HangGuardMs);
    // The loop also ends when the process exits, so a rejected configuration fails at once instead
    // of using up the whole time.
    while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(int(std::max<qint64>(1, deadline.remainingTime()))))
            return true;
        QThread::msleep(20);
    }
    error_ = QStringLiteral("vsftpd (exit %1): ").arg(server_.exitCode()) +
             QString::fromLocal8Bit(server_.readAll());
    return false;
}

QByteArray FtpsServerPeer::uploaded(const QString& name) const
{
    QFile file(QDir(folder_.path()).filePath(QStringLiteral("root/IN/") + name));
    // An empty upload and a missing one look the same here; uploadedNames() tells them apart.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FtpsServerPeer::uploadedNames() const
{
    // Sorted by name, not by arrival.
    return QDir(QDir(folder_.path()).filePath(QStringLiteral("root/IN"))).entryList(QDir::Files, QDir::Name);
}
