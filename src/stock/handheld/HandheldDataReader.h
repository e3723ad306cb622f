#pragma once

#include "frame/Quantity.h"
#include "stock/handheld/HandheldCodePage.h"

#include <functional>
#include <QList>
#include <QString>

// The handheld's data file: one scan per line, the scanned number, a comma and the quantity with a decimal
// point. A line without a comma is skipped, or fails the whole file where the reader is told so; a line that
// begins with its comma has an empty number.
class HandheldDataReader
{
public:
    enum class LineWithoutComma
    {
        Skipped,
        // Raises "Feil i filen. Avbryter innlesing. Innhold: <line>".
        Fails
    };
    struct Line
    {
        QString Terminal_Va_Id;
        Quantity Antall;
    };
    using Warning = std::function<void(const QString& text)>;
    // Told on the lines 0, 10, 20... of the file, counting the skipped ones.
    using Progress = std::function<void(int percent)>;

    HandheldDataReader(const HandheldCodePage& codePage, bool Convert9DigitsToEan13,
                       LineWithoutComma withoutComma = LineWithoutComma::Skipped);

    // The whole file is read before a line is given back, so that a file that fails part-way gives nothing
    // to merge. Raises for a file that cannot be read and for a quantity that is not a number.
    QList<Line> Read(const QString& fileName, const Warning& warn, const Progress& progress = {}) const;
    QList<Line> Parse(const QString& text, const Warning& warn, const Progress& progress = {}) const;

private:
    HandheldCodePage codePage_;
    bool convert_;
    LineWithoutComma withoutComma_;
};
