#pragma once

#include "stock/receipt/GoodsReceiptProducts.h"

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

// The product file the handheld looks products up in: number, name and price in columns of 15, 30 and 10
// characters, sorted as text.
class HandheldProductFile
{
public:
    static QString Line(const GoodsReceiptProducts::Product& product, bool Convert9DigitsToEan13);
    // Tells the progress before every hundredth product.
    static QStringList Lines(const QList<GoodsReceiptProducts::Product>& products, bool Convert9DigitsToEan13,
                             const std::function<void(qsizetype done, qsizetype total)>& progress = {});
    // Writes the lines; raises when the file cannot be written.
    static void Write(const QString& fileName, const QStringList& lines);
};
