#pragma once

#include "devices/readers/SmartCardException.h"

#include <QByteArray>
#include <QString>

// The read command of a contactless reader and the card number in the card's answer.
namespace SmartCardRead {

// Hexadecimal text to bytes: case and anything but 0-9 and A-F ignored, an odd digit count padded with "0".
QByteArray commandBytes(const QString& readCommand);
// The first four bytes of the answer, least significant first; raises ESmartCardNoDataException when the
// answer is too short or its status word is not 90 00.
quint32 cardNumber(const QByteArray& answer);

} // namespace SmartCardRead
