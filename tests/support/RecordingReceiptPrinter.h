/*
 * Takes the place of a receipt printer and appends what it is told to one list of strings, so a
 * test can compare text and commands together in their order.
 */
#pragma once

#include "frame/actions/ReceiptPrinter.h"

#include <QStringList>

// Every line and command the receipt printer received, in order; commands in angle brackets.
class RecordingReceiptPrinter final : public IReceiptPrinter
{
public:
    void Print(const QString& text) override { output << text; }
    void PrintAndFeed() override { output << QStringLiteral("<feed>"); }
    void PrintBitMap(const QString& fileName, int width) override
    {
        output << QStringLiteral("<bitmap %1 %2>").arg(fileName).arg(width);
    }
    void FlushBuffer() override { output << QStringLiteral("<flush>"); }
    void CutPaper() override { output << QStringLiteral("<cut>"); }
    void OpenDrawer(int drawer) override { output << QStringLiteral("<drawer %1>").arg(drawer); }

    // Grows for as long as the object lives; nothing in the class empties it.
    QStringList output;
};
