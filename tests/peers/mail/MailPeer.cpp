/*
 * Runs a Python mail server as a child process and exchanges mail with it through files in a
 * private folder. start prepares the folders, an optional certificate and the arguments, then
 * takes both ports from the line the script reports. Afterwards the spool folder shows what was
 * delivered and logged and takes the list of refused addresses, while the maildrop folder takes
 * mail to be fetched.
 */
#include "MailPeer.h"

#include "peers/backoffice/TestCertificateAuthority.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

MailPeer::MailPeer() = default;

MailPeer::~MailPeer() = default;

QString MailPeer::path(const QString& name) const
{
    return QDir(folder_.path()).filePath(name);
}

QString MailPeer::caFile() const
{
    return path(QStringLiteral("ca.crt"));
}

bool MailPeer::start(Encryption encryption)
{
    QDir(folder_.path()).mkpath(QStringLiteral("spool"));
    QDir(folder_.path()).mkpath(QStringLiteral("maildrop"));
    QStringList arguments = {QStringLiteral(LUMORA_MAIL_PEER_SCRIPT),
                             QStringLiteral("--spool"),
                             path(QStringLiteral("spool")),
                             QStringLiteral("--maildrop"),
                             path(QStringLiteral("maildrop")),
                             QStringLiteral("--user"),
                             QString::fromLatin1(User),
                             QStringLiteral("--password"),
                             QString::fromLatin1(Password)};
    // Without this branch the script gets neither --cert nor --key.
    if (encryption == Encryption::Offered) {
        TestCertificateAuthority authority(folder_.path());
        if (!authority.create() ||
            !authority.issue(QStringLiteral("mail"), QStringLiteral("IP:127.0.0.1,DNS:localhost"))) {
            error_ = QStringLiteral("openssl: ") + authority.error();
            return false;
        }
        arguments << QStringLiteral("--cert") << authority.certificateFile(QStringLiteral("mail"))
                  << QStringLiteral("--key") << authority.keyFile(QStringLiteral("mail"));
    }
    QByteArray ports;
    if (!server_.start(QStringLiteral("python3"), arguments, &ports)) {
        error_ = QStringLiteral("mailpeer.py: ") + server_.error();
        return false;
    }
    // The ports are the second and fourth words of the line. A missing or non-numeric word turns
    // into 0, which is reported as an error below.
    const QList<QByteArray> words = ports.split(' ');
    smtpPort_ = quint16(words.value(1).toUInt());
    popPort_ = quint16(words.value(3).toUInt());
    if (smtpPort_ == 0 || popPort_ == 0) {
        error_ = QStringLiteral("mailpeer.py said no ports");
        return false;
    }
    return true;
}

bool MailPeer::refuse(const QStringList& addresses)
{
    // The list replaces the old file only on commit, so a reader finds either the old list or the
    // complete new one. An empty list writes an empty file.
    QSaveFile file(path(QStringLiteral("spool/refuse.txt")));
    return file.open(QIODevice::WriteOnly) && file.write(addresses.join(QLatin1Char('\n')).toUtf8()) >= 0 &&
           file.commit();
}

QList<QByteArray> MailPeer::delivered() const
{
    QList<QByteArray> mails;
    const QDir spool(path(QStringLiteral("spool")));
    // Sorted by file name, so the order of the mails is that of their names. A file that cannot be
    // opened is left out.
    for (const QString& name : spool.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile file(spool.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            mails.append(file.readAll());
    }
    return mails;
}

void MailPeer::deposit(const QByteArray& mail)
{
    // Padding to four digits keeps name order equal to the order of deposit up to 9999: a count of
    // 7 gives "0007.eml".
    QFile file(path(QStringLiteral("maildrop/%1.eml").arg(++deposited_, 4, 10, QLatin1Char('0'))));
    if (file.open(QIODevice::WriteOnly))
        file.write(mail);
}

int MailPeer::maildropCount() const
{
    // Counts every regular file, whatever its ending.
    return int(QDir(path(QStringLiteral("maildrop"))).entryList(QDir::Files).size());
}

QStringList MailPeer::events() const
{
    QFile file(path(QStringLiteral("spool/events.log")));
    // No log file yet reads the same as a log without entries.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
