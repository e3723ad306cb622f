#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <QLocale>
#include <QString>
#include <QStringList>

// The fixed-width pieces of a 41-column receipt-printer line. Amounts carry the till's decimal separator.
namespace PrintFormat {

inline constexpr int Width = 41;

// "%-N.Ns": cut to N and filled with blanks on the right.
QString left(const QString& text, int width);
// "%N.Ns": cut to N and filled with blanks on the left.
QString rightCut(const QString& text, int width);
// "%N.2f" of an amount: right-aligned, never cut.
QString amount(Money value, int width, const QLocale& locale);
// "%N.Df" of a quantity.
QString quantity(Quantity value, int width, int decimals, const QLocale& locale);
// The main window's "0.00".
QString floatFormat(Money value, const QLocale& locale);
QString percent(Percent value, const QLocale& locale);
// The fewest decimals that are exact, with the till's separator.
QString shortest(Money value, const QLocale& locale);
inline QString repeat(QChar c, int count = Width)
{
    return QString(count, c);
}
// Wrapped at the column after a blank, hyphen or tab, never inside single quotes; double quotes are kept
// from protecting text.
QStringList wrap(const QString& text, int column);
// The lines of a memo field.
QStringList memoLines(const QString& text);

inline const QString starLine = QStringLiteral("* * * * * * * * * * * * * * * * * * * *");

} // namespace PrintFormat
