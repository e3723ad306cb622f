#pragma once

#include <QString>
#include <QVariantList>
#include <QVector>

// The template function MAKEEAN13: a product number of 12 or 13 digits as the text of an EAN-13 barcode
// font, and the bars that text stands for, since the page engine draws them itself.
namespace Ean13Text {

inline const QString Name = QStringLiteral("MAKEEAN13");

// Raises with the function's message when it does not get one text, or the text is no EAN-13 number.
QString evaluate(const QVariantList& arguments);

// The routine behind it: 12 digits, or 13 with a right check digit; raises otherwise.
QString fromDigits(const QString& digits);

// The 95 modules of the symbol, true for a bar, and the first digit printed left of it; empty when the
// text is not one that fromDigits() writes.
struct Bars
{
    QVector<bool> modules;
    QChar firstDigit;
    QString leftDigits;
    QString rightDigits;
};
Bars barsOf(const QString& text);

} // namespace Ean13Text
