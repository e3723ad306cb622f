/*
 * Builds and checks the purse reader's frames and converts amounts to and from their four bytes.
 * build and isValid use the same check byte rule, so a built frame passes isValid as long as its
 * data fits the one-byte length.
 */
#include "devices/readers/SagioFrame.h"

namespace {

quint8 checkByte(const QByteArray& bytes, qsizetype count)
{
    quint8 sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum = quint8(sum + quint8(bytes.at(i)));
    // A sum of 0x13 gives 0xED, which brings the total to 0x100; a sum of 0 gives 0.
    return quint8(0x100 - sum);
}

constexpr int HeaderLength = 6;

} // namespace

namespace SagioFrame {

QByteArray build(quint8 command, quint8 sequence, const QByteArray& data)
{
    QByteArray frame;
    frame.append(char(0x01)).append(char(0x10)).append(char(0x02));
    frame.append(char(command)).append(char(sequence)).append(char(quint8(data.size())));
    frame.append(data);
    frame.append(char(checkByte(frame, frame.size())));
    return frame;
}

bool isValid(const QByteArray& frame)
{
    // The size is tested first because at(5) needs six bytes.
    if (frame.size() < HeaderLength + 1 || frame.size() != quint8(frame.at(5)) + HeaderLength + 1)
        return false;
    return checkByte(frame, frame.size() - 1) == quint8(frame.back());
}

QByteArray amount(qint32 ore)
{
    const auto value = quint32(ore);
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
    return bytes;
}

qint32 amountAt(const QByteArray& frame, int offset)
{
    quint32 value = 0;
    // Bytes 10 27 00 00 give 0x2710, that is 10000 øre.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(frame.at(offset + i));
    return qint32(value);
}

} // namespace SagioFrame
