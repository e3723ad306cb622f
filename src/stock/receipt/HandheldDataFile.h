#pragma once

#include "frame/Quantity.h"

#include <functional>
#include <QList>
#include <QString>
#include <QStringList>

// The handheld's data file: one scanned number and its quantity per line, "number,quantity" with a decimal
// point. With the nine-digit conversion, the EAN-13 code "10" + nine digits + two digits is the nine-digit
// product number again.
class HandheldDataFile
{
public:
    struct Entry
    {
        QString Terminal_Va_Id;
        Quantity Antall;
    };

    // Reads the lines; a line whose first comma does not stand after its first character is skipped. A
    // quantity above 999999 either way is told through warn and read as 0. Raises for a quantity that is
    // not a number.
    static QList<Entry> Parse(const QStringList& lines, bool Convert9DigitsToEan13,
                              const std::function<void(const QString& warning)>& warn);
    // The file's text lines; none for a file that is not there.
    static QStringList ReadLines(const QString& fileName);
    // The nine-digit number a "10"-code stands for, else the number itself.
    static QString FromEan13(const QString& number);
    // The code a nine-digit product number travels to the handheld as, else the number itself.
    static QString ToEan13(const QString& number);
};
