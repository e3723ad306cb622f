/*
 * Formats a product number for display by walking the mask's places and taking the number's
 * characters in turn. Masks that leave the literals to the stored number return it unchanged.
 */
#include "sales/ProductNumberMask.h"

namespace {

bool isPlace(QChar c)
{
    return QStringLiteral("09#LlAaCc").contains(c);
}

bool isTypingDirective(QChar c)
{
    return c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('!');
}

} // namespace

namespace ProductNumberMask {

QString Format(const QString& mask, const QString& number)
{
    const QStringList fields = mask.split(QLatin1Char(';'));
    const QString places = fields.value(0);
    const bool literalsStored = fields.size() < 2 || fields.at(1).trimmed() != QStringLiteral("0");
    if (places.isEmpty() || literalsStored)
        return number;
    QString shown;
    int next = 0;
    // With the mask "00-000;0;_", "12345" shows as "12-345", "123" as "12-3" and two blanks, and
    // "1234567" as "12-34567".
    for (int i = 0; i < places.size(); ++i) {
        const QChar c = places.at(i);
        if (c == QLatin1Char('\\') && i + 1 < places.size())
            shown += places.at(++i);
        else if (isPlace(c))
            shown += next < number.size() ? number.at(next++) : QLatin1Char(' ');
        else if (!isTypingDirective(c))
            shown += c;
    }
    return shown + number.mid(next);
}

} // namespace ProductNumberMask
