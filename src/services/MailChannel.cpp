/*
 * Carries a mail session as text lines over one blocking socket: open() comes first, then
 * startTls() where the connection began plain, then readLine() and writeLine() as the protocol
 * asks. A wait that fails while connecting, encrypting, reading or writing throws an Exception
 * naming the server as the user wrote it.
 */
#include "services/MailChannel.h"

#include "frame/Exception.h"

namespace {

// 1,048,576 bytes; it bounds what is buffered while no line end has arrived.
constexpr qsizetype LongestLine = 1 << 20;

} // namespace

MailChannel::MailChannel(MailServerAddress address, int timeoutMilliseconds)
    : address_(std::move(address))
    , timeout_(timeoutMilliseconds)
{
    socket_.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

void MailChannel::open()
{
    socket_.connectToHost(address_.Host, address_.Port);
    if (!socket_.waitForConnected(timeout_))
        throw Exception(QStringLiteral("Ingen kontakt med e-postserveren %1: %2")
                            .arg(address_.Name, socket_.errorString()));
    if (address_.ImplicitTls)
        encrypt();
}

void MailChannel::startTls()
{
    encrypt();
}

void MailChannel::encrypt()
{
    // The certificate is checked against Host, as Name may still carry a port, like "host:587".
    socket_.setPeerVerifyName(address_.Host);
    socket_.startClientEncryption();
    if (!socket_.waitForEncrypted(timeout_))
        refuseUnencrypted();
}

void MailChannel::refuseUnencrypted() const
{
    throw Exception(QStringLiteral("Ingen sikker forbindelse til %1").arg(address_.Name));
}

QByteArray MailChannel::readLine()
{
    while (!socket_.canReadLine()) {
        // The timeout starts afresh with each arrival of data, so it limits silence, not the whole
        // line.
        if (socket_.bytesAvailable() > LongestLine || !socket_.waitForReadyRead(timeout_))
            throw Exception(QStringLiteral("E-postserveren %1 svarte ikke").arg(address_.Name));
    }
    QByteArray line = socket_.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

void MailChannel::writeLine(const QByteArray& line)
{
    socket_.write(line + "\r\n");
    // One wait may write just a part of the buffer, so it repeats until nothing is left.
    while (socket_.bytesToWrite() > 0) {
        if (!socket_.waitForBytesWritten(timeout_))
            throw Exception(
                QStringLiteral("Forbindelsen til e-postserveren %1 ble brutt").arg(address_.Name));
    }
}

void MailChannel::close()
{
    socket_.disconnectFromHost();
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        socket_.waitForDisconnected(timeout_);
}
