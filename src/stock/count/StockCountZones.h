#pragma once

#include <QString>

// The zones of a stock count as a list text: zone numbers joined by "," without blanks, empty for none.
class StockCountZones
{
public:
    // The column that keeps a line's zones holds this many characters.
    static constexpr int MaxLength = 150;

    // The zones of both lists, each once, sorted as text.
    static QString Union(const QString& zones, const QString& added);
    // Raises "Sonelisten kan ikke bli lengre enn 150 tegn" for a list its column cannot hold.
    static void CheckLength(const QString& zones);
};
