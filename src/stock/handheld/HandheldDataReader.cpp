#include "stock/handheld/HandheldDataReader.h"

#include "frame/Exception.h"
#include "stock/handheld/NineDigitEan13.h"

#include <QFile>
#include <QLocale>

namespace {

const Quantity largestHandheldQuantity = Quantity::fromUnits(999999);

} // namespace

HandheldDataReader::HandheldDataReader(const HandheldCodePage& codePage, bool Convert9DigitsToEan13,
                                       LineWithoutComma withoutComma)
    : codePage_(codePage)
    , convert_(Convert9DigitsToEan13)
    , withoutComma_(withoutComma)
{}

QList<HandheldDataReader::Line> HandheldDataReader::Read(const QString& fileName, const Warning& warn,
                                                         const Progress& progress) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese filen %1").arg(fileName));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Klarte ikke å lese filen %1").arg(fileName));
    return Parse(codePage_.decode(bytes), warn, progress);
}

QList<HandheldDataReader::Line> HandheldDataReader::Parse(const QString& text, const Warning& warn,
                                                          const Progress& progress) const
{
    QStringList rows = text.split(QLatin1Char('\n'));
    if (!rows.isEmpty() && rows.constLast().isEmpty())
        rows.removeLast();
    QList<Line> lines;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        if (progress && index % 10 == 0)
            progress(int(index * 100 / rows.size()));
        QString row = rows.at(index);
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        const qsizetype comma = row.indexOf(QLatin1Char(','));
        if (comma < 0 && withoutComma_ == LineWithoutComma::Fails)
            throw Exception(QStringLiteral("Feil i filen. Avbryter innlesing. Innhold: %1").arg(row));
        if (comma < 0)
            continue;
        QString number = row.left(comma);
        if (convert_)
            number = NineDigitEan13::FromEan13(number);
        number = number.trimmed();
        const QString quantityText = row.mid(comma + 1).trimmed();
        // The handheld writes a decimal point whatever the till's locale.
        const std::optional<Quantity> read = Quantity::tryParse(quantityText, QLocale::c());
        if (!read)
            throw Exception(QStringLiteral("Varenr %1 har et ugyldig antall (%2) i filen fra terminalen")
                                .arg(number, quantityText));
        Quantity quantity = *read;
        if (quantity.abs() > largestHandheldQuantity) {
            if (warn)
                warn(QStringLiteral("Varenr %1 med antall %2 er muligens feil, og vil settes til 0")
                         .arg(number, quantityText));
            quantity = Quantity();
        }
        lines.append({number, quantity});
    }
    return lines;
}
