#include "PrivatePcscd.h"

#include "support/HangGuard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QThread>
#include <winscard.h>

namespace {

const QString readerFamily = QStringLiteral("Lumora Test");

// Whether some socket of the machine listens on the port, as the kernel's tables say; asking by connecting
// would lay a card on the virtual reader.
bool listening(quint16 port)
{
    const QByteArray local = QByteArray::number(port, 16).toUpper().rightJustified(4, '0').prepend(':');
    for (const QString& table : {QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")}) {
        QFile sockets(table);
        if (!sockets.open(QIODevice::ReadOnly))
            continue;
        sockets.readLine();
        while (!sockets.atEnd()) {
            const QList<QByteArray> fields = sockets.readLine().simplified().split(' ');
            if (fields.size() > 3 && fields.at(1).endsWith(local) && fields.at(3) == "0A")
                return true;
        }
    }
    return false;
}

} // namespace

PrivatePcscd::PrivatePcscd()
    : firstPort_(freePortPair())
{
    const QDir dir(folder_.path());
    run_ = dir.filePath(QStringLiteral("run"));
    conf_ = dir.filePath(QStringLiteral("conf"));
    log_ = dir.filePath(QStringLiteral("pcscd.log"));
    dir.mkpath(run_);
    dir.mkpath(conf_);
    QFile conf(conf_ + QStringLiteral("/virtual-reader"));
    if (!conf.open(QIODevice::WriteOnly))
        return;
    conf.write(QStringLiteral("FRIENDLYNAME \"%1\"\nDEVICENAME /dev/null:%2\n"
                              "LIBPATH /usr/lib/pcsc/drivers/serial/libifdvpcd.so\n")
                   .arg(readerFamily)
                   .arg(firstPort_)
                   .toUtf8());
    conf.close();
    qputenv("PCSCLITE_CSOCK_NAME", QFile::encodeName(run_ + QStringLiteral("/pcscd.comm")));
    start();
}

PrivatePcscd::~PrivatePcscd()
{
    stop();
}

bool PrivatePcscd::start()
{
    stop();
    // What the service said when it ran before is not what it says now.
    QFile::remove(log_);
    daemon_.setProgram(QStringLiteral("unshare"));
    // The folder the service's clients look in is made only by its socket unit, which a machine without
    // a service manager never starts.
    daemon_.setArguments({QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                          QStringLiteral("mkdir -p /run/pcscd && mount --bind \"$0\" /run/pcscd && exec "
                                         "pcscd -f -i -c \"$1\" >\"$2\" 2>&1"),
                          run_, conf_, log_});
    daemon_.start();
    // The service says it is ready once the virtual reader waits for its cards; its socket may come a
    // moment after, and the reader's ports after that again.
    const QDeadlineTimer deadline(HangGuardMs);
    while (!deadline.hasExpired() && daemon_.state() != QProcess::NotRunning) {
        QFile said(log_);
        if (said.open(QIODevice::ReadOnly) && said.readAll().contains("daemon ready") &&
            QFileInfo::exists(run_ + QStringLiteral("/pcscd.comm")) && listening(cardPort(0)) &&
            listening(cardPort(1))) {
            started_ = true;
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

void PrivatePcscd::stop()
{
    started_ = false;
    if (daemon_.state() == QProcess::NotRunning)
        return;
    daemon_.terminate();
    if (!daemon_.waitForFinished(HangGuardMs)) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}

QString PrivatePcscd::readerName(int slot)
{
    return QStringLiteral("%1 00 %2").arg(readerFamily).arg(slot, 2, 10, QLatin1Char('0'));
}

bool PrivatePcscd::slotEmptied(int slot)
{
    SCARDCONTEXT context = 0;
    if (SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context) != SCARD_S_SUCCESS)
        return false;
    const QByteArray name = readerName(slot).toUtf8();
    SCARD_READERSTATE state{};
    state.szReader = name.constData();
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    const QDeadlineTimer deadline(HangGuardMs);
    bool empty = false;
    while (!empty && !deadline.hasExpired()) {
        if (SCardGetStatusChange(context, DWORD(deadline.remainingTime()), &state, 1) != SCARD_S_SUCCESS)
            break;
        empty = (state.dwEventState & SCARD_STATE_EMPTY) != 0;
        state.dwCurrentState = state.dwEventState & ~DWORD(SCARD_STATE_CHANGED);
    }
    SCardReleaseContext(context);
    return empty;
}

quint16 PrivatePcscd::freePortPair()
{
    // The reader's two slots listen on two neighbouring ports.
    for (;;) {
        QTcpServer first;
        QTcpServer second;
        if (first.listen(QHostAddress::Any, 0) && first.serverPort() < 65535 &&
            second.listen(QHostAddress::Any, quint16(first.serverPort() + 1)))
            return first.serverPort();
    }
}
