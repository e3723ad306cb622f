/*
 * Wraps nine-digit numbers in a thirteen-digit code and unwraps them, handing other input back
 * unchanged.
 */
#include "stock/handheld/NineDigitEan13.h"

#include "frame/Functions.h"

QString NineDigitEan13::ToEan13(const QString& number)
{
    if (number.size() != 9 || !Functions::IsNumeric(number))
        return number;
    const QString code = QStringLiteral("10") + number + QLatin1Char('0');
    // 123456789 becomes 101234567890; the added space holds the check digit's place.
    return code + QString::number(Functions::GetEAN13CheckDigit(code + QLatin1Char(' ')));
}

QString NineDigitEan13::FromEan13(const QString& number)
{
    if (number.size() == 13 && number.startsWith(QLatin1String("10")) && Functions::IsNumeric(number))
        return number.mid(2, 9);
    return number;
}
