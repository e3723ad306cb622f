#pragma once

#include "frame/Quantity.h"

#include <QList>
#include <QString>

// The workbench's lines as the employee left them, kept between openings: one line of text per line,
// the fields separated by tabs, the quantity with a decimal point.
class HandheldEditedLines
{
public:
    struct Line
    {
        QString Terminal_Va_Id;
        QString Va_Id;
        QString Va_Navn;
        Quantity Antall;
    };

    // Replaces the file whole or not at all; raises when it cannot be written.
    static void Save(const QString& fileName, const QList<Line>& lines);
    // Raises for a file that cannot be read or is not one of these files.
    static QList<Line> Load(const QString& fileName);
};
