/*
 * Builds the product list for a handheld as fixed-width text and writes it to disk. Lines formats
 * the products through Line and sorts the result, and Write stores the finished lines.
 */
#include "stock/receipt/HandheldProductFile.h"

#include "frame/Exception.h"
#include "frame/Windows1252.h"
#include "stock/receipt/HandheldDataFile.h"

#include <algorithm>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace {

QString column(const QString& text, int width, bool rightAligned)
{
    // Cutting before padding makes the column exactly width characters, so the next one starts at
    // its place.
    const QString cut = text.left(width);
    return rightAligned ? cut.rightJustified(width) : cut.leftJustified(width);
}

} // namespace

QString HandheldProductFile::Line(const GoodsReceiptProducts::Product& product, bool Convert9DigitsToEan13)
{
    const QString number = Convert9DigitsToEan13 ? HandheldDataFile::ToEan13(product.Va_Id) : product.Va_Id;
    // A file for the device: its numbers never follow the till's locale.
    return column(number, 15, false) + column(product.Va_Navn.trimmed(), 30, false) +
           column(product.Price.toString(QLocale::c(), 2), 10, true);
}

QStringList HandheldProductFile::Lines(const QList<GoodsReceiptProducts::Product>& products,
                                       bool Convert9DigitsToEan13,
                                       const std::function<void(qsizetype done, qsizetype total)>& progress)
{
    QStringList lines;
    for (qsizetype index = 0; index < products.size(); ++index) {
        // 250 products report 0, 100 and 200; the end is not reported.
        if (progress && index % 100 == 0)
            progress(index, products.size());
        lines.append(Line(products.at(index), Convert9DigitsToEan13));
    }
    // Sorting compares text from the number column on, so 10 comes before 9.
    std::sort(lines.begin(), lines.end());
    return lines;
}

void HandheldProductFile::Write(const QString& fileName, const QStringList& lines)
{
    // QSaveFile writes to a temporary file and replaces the old one at commit, which also fails
    // when an earlier write did; hence the one check at the end.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(fileName));
    for (const QString& line : lines)
        file.write(Windows1252::encode(line) + "\r\n");
    if (!file.commit())
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(fileName));
}
