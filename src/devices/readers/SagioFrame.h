#pragma once

#include <QByteArray>

// One frame of the purse reader's line, in either direction: 01 10 02, the command, the sequence number,
// the data's length, the data and a check byte that brings the sum of all bytes to 0 modulo 256.
namespace SagioFrame {

QByteArray build(quint8 command, quint8 sequence, const QByteArray& data = {});
// True when the bytes are one whole frame whose length and check byte agree.
bool isValid(const QByteArray& frame);
// The 32-bit two's-complement amount, least significant byte first.
QByteArray amount(qint32 ore);
qint32 amountAt(const QByteArray& frame, int offset);

} // namespace SagioFrame
