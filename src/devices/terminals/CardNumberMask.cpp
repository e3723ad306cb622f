/*
 * Replaces the middle of card numbers with asterisks, for a single number or for each long digit
 * run in a text.
 */
#include "devices/terminals/CardNumberMask.h"

#include <QRegularExpression>

namespace CardNumberMask {

QString mask(const QString& cardNumber)
{
    // 16 digits keep 6 + 4 around 6 asterisks, 8 keep the last 4, and 4 or fewer show none.
    const qsizetype n = cardNumber.size();
    const qsizetype tail = n > 4 ? 4 : 0;
    const qsizetype head = n > 10 ? 6 : 0;
    return cardNumber.left(head) + QString(n - head - tail, QLatin1Char('*')) + cardNumber.right(tail);
}

QString maskNumbersIn(const QString& text)
{
    static const QRegularExpression longDigitRun(QStringLiteral("\\d{12,}"));
    QString masked = text;
    QRegularExpressionMatchIterator matches = longDigitRun.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // The mask is as long as the number, so match positions taken from the unmasked text stay
        // valid.
        masked.replace(match.capturedStart(), match.capturedLength(), mask(match.captured()));
    }
    return masked;
}

} // namespace CardNumberMask
