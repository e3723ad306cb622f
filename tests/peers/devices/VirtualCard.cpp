/*
 * Connects to a slot's port as a client and serves it from a thread. Messages travel both ways as
 * a two-byte length followed by that many bytes. The socket is valid exactly while the thread
 * needs joining, which is what takeOff relies on; only the received bytes are shared under a lock.
 */
#include "VirtualCard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A contactless card's answer to reset (a Mifare Classic 1K as such readers present it).
const QByteArray cardAtr = QByteArray::fromHex("3B8F8001804F0CA000000306030001000000006A");
constexpr char getAtr = 0x04;

// A stream may deliver a message in pieces, so it reads on until size bytes are there. False means
// the connection ended or failed.
bool readAll(int socket, char* into, size_t size)
{
    while (size > 0) {
        const ssize_t got = ::recv(socket, into, size, 0);
        if (got <= 0)
            return false;
        into += got;
        size -= size_t(got);
    }
    return true;
}

void sendFramed(int socket, const QByteArray& message)
{
    // The length goes out high byte first: a 20-byte message follows 00 14.
    const quint16 length = htons(quint16(message.size()));
    QByteArray frame(reinterpret_cast<const char*>(&length), 2);
    frame += message;
    ::send(socket, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL);
}

} // namespace

VirtualCard::VirtualCard(QByteArray answer)
    : answer_(std::move(answer))
{}

VirtualCard::~VirtualCard()
{
    takeOff();
}

bool VirtualCard::layOn(quint16 port)
{
    // A card still on a slot is taken off first, since assigning to a thread that is still
    // joinable ends the program.
    takeOff();
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_);
        socket_ = -1;
        return false;
    }
    thread_ = std::thread([this] { answer(); });
    return true;
}

void VirtualCard::takeOff()
{
    if (socket_ < 0)
        return;
    ::shutdown(socket_, SHUT_RDWR);
    // The shutdown wakes the thread from its blocking read. Closing waits for the join, so the
    // thread never reads from a number already given to another descriptor.
    thread_.join();
    ::close(socket_);
    socket_ = -1;
}

QByteArray VirtualCard::received() const
{
    const std::lock_guard lock(receivedLock_);
    return received_;
}

void VirtualCard::answer()
{
    for (;;) {
        quint16 length = 0;
        if (!readAll(socket_, reinterpret_cast<char*>(&length), 2))
            return;
        QByteArray message(ntohs(length), Qt::Uninitialized);
        if (!readAll(socket_, message.data(), size_t(message.size())))
            return;
        // One byte is the reader's power, reset or answer-to-reset request; only the last wants a reply.
        if (message.size() == 1) {
            if (message.at(0) == getAtr)
                sendFramed(socket_, cardAtr);
            continue;
        }
        {
            // Recorded before the reply is sent, so whoever has seen the answer finds the command
            // in received().
            const std::lock_guard lock(receivedLock_);
            received_ += message;
        }
        sendFramed(socket_, answer_);
    }
}
