/*
 * Turns the text of a read command into bytes and a card's answer into its number.
 */
#include "devices/readers/SmartCardRead.h"

namespace SmartCardRead {

QByteArray commandBytes(const QString& readCommand)
{
    QByteArray digits;
    for (const QChar c : readCommand.toUpper())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            digits.append(char(c.unicode()));
    // "FFCA0" becomes FF CA 00; fromHex by itself would put the missing digit in front and shift
    // all the others.
    if (digits.size() % 2 != 0)
        digits.append('0');
    return QByteArray::fromHex(digits);
}

quint32 cardNumber(const QByteArray& answer)
{
    // Four number bytes and the status word; a shorter answer holds no whole number.
    if (answer.size() < 6 || quint8(answer.at(answer.size() - 2)) != 0x90 || quint8(answer.back()) != 0x00)
        throw ESmartCardNoDataException();
    // The answer 04 A1 B2 C3 90 00 gives 0xC3B2A104.
    quint32 number = 0;
    for (int i = 3; i >= 0; --i)
        number = (number << 8) | quint8(answer.at(i));
    return number;
}

} // namespace SmartCardRead
