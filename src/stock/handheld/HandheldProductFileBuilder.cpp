#include "stock/handheld/HandheldProductFileBuilder.h"

#include "frame/Exception.h"
#include "stock/handheld/NineDigitEan13.h"

#include <algorithm>
#include <QLocale>
#include <QSaveFile>

namespace {

QString leftColumn(const QString& text, int width)
{
    return text.left(width).leftJustified(width);
}

QString rightColumn(const QString& text, int width)
{
    return text.left(width).rightJustified(width);
}

} // namespace

QString HandheldProductFileBuilder::Line(const Product& product, bool Convert9DigitsToEan13)
{
    const QString number = product.number.trimmed();
    // A file for the device: its numbers never follow the till's locale.
    return leftColumn(Convert9DigitsToEan13 ? NineDigitEan13::ToEan13(number) : number, 15) +
           leftColumn(product.name.trimmed(), 30) + rightColumn(product.price.toString(QLocale::c(), 2), 10);
}

QStringList HandheldProductFileBuilder::Lines(const QList<Product>& products, bool Convert9DigitsToEan13,
                                              const Progress& progress)
{
    QStringList lines;
    lines.reserve(products.size());
    for (const Product& product : products) {
        lines.append(Line(product, Convert9DigitsToEan13));
        if (progress && lines.size() % 100 == 0)
            progress(int(lines.size() * 100 / products.size()));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const QString& left, const QString& right) {
        return left.compare(right, Qt::CaseInsensitive) < 0;
    });
    return lines;
}

void HandheldProductFileBuilder::Write(const QString& fileName, const QStringList& lines,
                                       const HandheldCodePage& codePage)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(fileName));
    for (const QString& line : lines)
        file.write(codePage.encode(line) + "\r\n");
    if (!file.commit())
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(fileName));
}
