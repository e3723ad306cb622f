/*
 * Turns the text file of a handheld into entries of number and quantity, and converts nine-digit
 * product numbers to and from EAN-13 codes. ReadLines supplies the lines for Parse, which uses
 * FromEan13 when the conversion is on; ToEan13 does the reverse when products are written out for
 * the device.
 */
#include "stock/receipt/HandheldDataFile.h"

#include "frame/Exception.h"
#include "frame/Functions.h"

#include <QFile>
#include <QLocale>
#include <QTextStream>

namespace {

const Quantity largestQuantity = Quantity::fromUnits(999999);

} // namespace

QString HandheldDataFile::FromEan13(const QString& number)
{
    if (number.size() == 13 && number.startsWith(QLatin1String("10")) && Functions::IsNumeric(number))
        return number.mid(2, 9);
    return number;
}

// 123456789 becomes 101234567890 plus a check digit, and FromEan13 cuts the nine digits out again
// by position.
QString HandheldDataFile::ToEan13(const QString& number)
{
    if (number.size() != 9 || !Functions::IsNumeric(number))
        return number;
    const QString code = QStringLiteral("10") + number + QLatin1Char('0');
    return code + QString::number(Functions::GetEAN13CheckDigit(code + QLatin1Char(' ')));
}

QStringList HandheldDataFile::ReadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&file);
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

QList<HandheldDataFile::Entry> HandheldDataFile::Parse(const QStringList& lines, bool Convert9DigitsToEan13,
                                                       const std::function<void(const QString&)>& warn)
{
    QList<Entry> entries;
    for (const QString& line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 1)
            continue;
        QString number = line.left(comma);
        if (Convert9DigitsToEan13)
            number = FromEan13(number);
        number = number.trimmed();
        const QString quantityText = line.mid(comma + 1).trimmed();
        const std::optional<Quantity> read = Quantity::tryParse(quantityText, QLocale::c());
        // One bad quantity gives up the whole file: the entries read so far are not returned.
        if (!read)
            throw Exception(QStringLiteral("Varenr %1 har et ugyldig antall (%2) i filen fra terminalen")
                                .arg(number, quantityText));
        Quantity quantity = *read;
        // 999999 still passes, while 1000000 and -1000000 do not. The entry stays in the list with
        // 0, so the scanned number is not lost.
        if (quantity.abs() > largestQuantity) {
            if (warn)
                warn(QStringLiteral("Varenr %1 med antall %2 er muligens feil, og vil settes til 0")
                         .arg(number, quantityText));
            quantity = Quantity();
        }
        entries.append({number, quantity});
    }
    return entries;
}
