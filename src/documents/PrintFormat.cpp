/*
 * Shapes text, amounts and quantities into padded pieces that callers join into receipt lines, and
 * splits long or multi-line text. The numeric helpers take their separators from the locale passed
 * in.
 */
#include "documents/PrintFormat.h"

namespace PrintFormat {

QString left(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString rightCut(const QString& text, int width)
{
    return text.left(width).rightJustified(width, QLatin1Char(' '));
}

QString amount(Money value, int width, const QLocale& locale)
{
    return value.toString(locale, 2).rightJustified(width, QLatin1Char(' '));
}

// Goes through Money to share its formatting: 1.5 is 1500 thousandths, hence 1,500,000 micros,
// printed with the wanted decimals.
QString quantity(Quantity value, int width, int decimals, const QLocale& locale)
{
    return Money::fromMicros(value.thousandths() * 1000)
        .toString(locale, decimals)
        .rightJustified(width, QLatin1Char(' '));
}

QString floatFormat(Money value, const QLocale& locale)
{
    return value.toString(locale, 2);
}

QString percent(Percent value, const QLocale& locale)
{
    return value.toString(locale, 2);
}

QString shortest(Money value, const QLocale& locale)
{
    QString text = value.toPlainString();
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

QStringList wrap(const QString& text, int column)
{
    const QChar section(0x00A7);
    QString work = text;
    for (QChar& c : work) {
        if (c == QLatin1Char('"'))
            c = section;
        else if (c == section)
            c = QLatin1Char('"');
    }
    QStringList pieces;
    qsizetype start = 0;
    qsizetype lastBreak = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < work.size(); ++i) {
        const QChar c = work.at(i);
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('\t')))
            lastBreak = i + 1;
        // Splits once the piece has outgrown the column and a break lies behind it. With column 5,
        // "abc def ghi" gives "abc ", "def " and "ghi". A word longer than the column stays whole,
        // so callers that need a fixed width must still cut the piece.
        if (i - start + 1 > column && lastBreak > start && lastBreak <= i) {
            pieces.append(work.mid(start, lastBreak - start));
            start = lastBreak;
        }
    }
    if (start < work.size() || pieces.isEmpty())
        pieces.append(work.mid(start));
    for (QString& piece : pieces) {
        for (QChar& c : piece) {
            if (c == section)
                c = QLatin1Char('"');
            else if (c == QLatin1Char('"'))
                c = section;
        }
    }
    return pieces;
}

// Only one trailing empty line is dropped; inner ones stay. "a", blank, "b" with a final line end
// gives three lines, and empty text gives none.
QStringList memoLines(const QString& text)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = normal.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace PrintFormat
