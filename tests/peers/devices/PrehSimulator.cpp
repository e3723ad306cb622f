/*
 * Collects incoming bytes in pending_ and takes complete commands off its front, answering or
 * recording each.
 */
#include "PrehSimulator.h"

#include "PtyDevice.h"

PrehSimulator::PrehSimulator(PtyDevice& line)
    : line_(line)
{
    connect(&line_, &PtyDevice::BytesArrived, this, &PrehSimulator::arrived);
}

void PrehSimulator::arrived(const QByteArray& bytes)
{
    pending_.append(bytes);
    while (!pending_.isEmpty()) {
        const auto first = quint8(pending_.at(0));
        if (first == 0xEF) {
            // A command may arrive in pieces; the incomplete rest waits for the next call.
            if (pending_.size() < 2)
                return;
            const auto command = quint8(pending_.at(1));
            pending_.remove(0, 2);
            QByteArray reply(1, char(0xFA));
            if (command == 0x1A) {
                ++cardRequests;
                reply.append(card);
            }
            if (command == 0x20 && key != 0)
                reply.append(key);
            // The acknowledgement and any data after it go out as one block.
            line_.Send(reply);
        } else if (first == 0xEC) {
            const qsizetype end = pending_.indexOf('\0', 1);
            if (end < 0)
                return;
            const QByteArray text = pending_.mid(1, end - 1);
            pending_.remove(0, end + 1);
            // A text of the single byte 0x01 is consumed but not recorded.
            if (text != QByteArray("\x01", 1))
                texts.append(QString::fromLatin1(text));
        } else {
            // Dropping one unknown byte at a time lets parsing resume at the next known start
            // byte.
            pending_.remove(0, 1);
        }
    }
}
