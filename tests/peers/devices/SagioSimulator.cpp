/*
 * Plays the card reader on a PtyDevice. Chunks from the line collect in a buffer until a whole
 * frame is there; each frame is recorded and then answered according to its command byte. The
 * public fields are read at the moment of answering, so a test can change them between commands.
 */
#include "SagioSimulator.h"

#include "PtyDevice.h"

namespace {

// Built here from the reader's own description, so that a fault in the till's frames shows.
QByteArray frameOf(quint8 command, quint8 sequence, const QByteArray& data)
{
    QByteArray frame("\x01\x10\x02", 3);
    frame.append(char(command)).append(char(sequence)).append(char(quint8(data.size()))).append(data);
    quint8 sum = 0;
    for (char byte : frame)
        sum = quint8(sum + quint8(byte));
    // Makes all bytes of the frame add up to 0 modulo 256. Command 0x06 with sequence 0 and no
    // data sums to 0x19, so the check byte is 0xE7.
    frame.append(char(quint8(0x100 - sum)));
    return frame;
}

QByteArray le32(qint32 value)
{
    QByteArray bytes;
    // Lowest byte first: 25000 is 0x61A8 and becomes A8 61 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((quint32(value) >> shift) & 0xFF));
    return bytes;
}

qint32 le32At(const QByteArray& frame, int offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(frame.at(offset + i));
    return qint32(value);
}

} // namespace

SagioSimulator::SagioSimulator(PtyDevice& line)
    : line_(line)
{
    connect(&line_, &PtyDevice::BytesArrived, this, &SagioSimulator::arrived);
}

QList<quint8> SagioSimulator::commands() const
{
    QList<quint8> codes;
    for (const QByteArray& frame : frames)
        codes.append(quint8(frame.at(3)));
    return codes;
}

void SagioSimulator::arrived(const QByteArray& bytes)
{
    pending_.append(bytes);
    // Byte 5 holds the data length; six bytes before the data and one check byte after it make the
    // 7. The first test keeps at(5) in range.
    while (pending_.size() > 5 && pending_.size() >= quint8(pending_.at(5)) + 7) {
        const qsizetype length = quint8(pending_.at(5)) + 7;
        const QByteArray frame = pending_.left(length);
        pending_.remove(0, length);
        frames.append(frame);
        answer(frame);
    }
}

void SagioSimulator::answer(const QByteArray& frame)
{
    const auto command = quint8(frame.at(3));
    quint8 sequence = quint8(frame.at(4));
    // Changed before the frame is built, so the check byte still fits and only the sequence is
    // wrong.
    if (wrongSequence.contains(command))
        sequence = quint8(sequence + 7);
    QByteArray data;
    quint8 code = command;
    switch (command) {
    case 0x03:
        data.append(char(cardStatus)).append(serial).append(le32(balance)).append(char(0));
        data.append(le32(0)).append(le32(0)).append(QByteArray(9, '\0'));
        break;
    case 0x02:
        data.append(char(0)).append(le32(limit)).append(le32(2)).append(le32(3)).append(QByteArray(1, '\0'));
        break;
    case 0x01:
        // Each purse command starts the list of statuses from its beginning, even a rejected one.
        statusIndex_ = 0;
        if (rejectPurse)
            code = 0x81;
        else
            balance -= le32At(frame, 14);
        break;
    case 0x06: {
        // With 1, 2, 0 the requests get 1, 2, 0, 0 and so on. An empty list gives index -1, for
        // which value() returns 0.
        const int status = transactionStatuses.value(qMin(statusIndex_, int(transactionStatuses.size()) - 1));
        ++statusIndex_;
        data.append(char(status));
        break;
    }
    case 0x05:
        data = QByteArray(5, '\0');
        break;
    case 0x0A:
        data = QByteArray(37, '\0');
        break;
    default:
        // Other commands stay in the record but get no reply.
        return;
    }
    QByteArray reply = frameOf(code, sequence, data);
    if (garbleCheckByte.contains(command))
        reply.back() = char(reply.back() + 1);
    if (answerTwice.contains(command))
        reply += reply;
    line_.Send(reply);
}
