#pragma once

#include "frame/Money.h"
#include "stock/handheld/HandheldCodePage.h"

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

// The product file the handheld looks its scans up in: number, name and price in columns of 15, 30 and 10
// characters, lines sorted without regard to case and ended by CR LF.
class HandheldProductFileBuilder
{
public:
    struct Product
    {
        QString number;
        QString name;
        Money price;
    };
    // Told after every hundredth line.
    using Progress = std::function<void(int percent)>;

    static QString Line(const Product& product, bool Convert9DigitsToEan13);
    static QStringList Lines(const QList<Product>& products, bool Convert9DigitsToEan13,
                             const Progress& progress = {});
    // Replaces the file whole or not at all; raises when it cannot be written.
    static void Write(const QString& fileName, const QStringList& lines, const HandheldCodePage& codePage);
};
