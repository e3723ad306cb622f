#pragma once

#include "devices/ReceiptPrinter.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One receipt-printer document as it is rendered: its lines with their styles, barcodes, pictures, feeds,
// the cut and the drawer kick, in order. The printer plays it; its text lines are the print file.
class PrintJob
{
public:
    enum class Kind
    {
        Line,
        Align,
        DoubleStrike,
        DoubleHigh,
        IncludeLogo,
        Barcode,
        Bitmap,
        Feed,
        Cut,
        Flush,
        OpenDrawer
    };

    struct Step
    {
        explicit Step(Kind k, QString t = {}, bool o = false, int n = 0)
            : kind(k)
            , text(std::move(t))
            , on(o)
            , number(n)
        {}

        Kind kind;
        QString text;
        bool on = false;
        int number = 0; // barcode height, picture width
        QChar barcodeType;
        TAlignment align = TAlignment::taLeftJustify;
    };

    void print(const QString& line) { steps_.append(Step(Kind::Line, line)); }
    void emptyLine() { print(QString()); }
    void setAlign(TAlignment align);
    void setDoubleStrike(bool on) { steps_.append(Step(Kind::DoubleStrike, {}, on)); }
    void setDoubleHigh(bool on) { steps_.append(Step(Kind::DoubleHigh, {}, on)); }
    void setIncludeLogo(bool on) { steps_.append(Step(Kind::IncludeLogo, {}, on)); }
    void printBarcode(const QString& code, bool printHRI, int height, QChar type);
    void printBitmap(const QString& fileName, int width);
    void printAndFeed() { steps_.append(Step(Kind::Feed)); }
    void cutPaper() { steps_.append(Step(Kind::Cut)); }
    void flushBuffer() { steps_.append(Step(Kind::Flush)); }
    void openDrawer() { steps_.append(Step(Kind::OpenDrawer)); }

    const QList<Step>& steps() const { return steps_; }
    bool isEmpty() const { return steps_.isEmpty(); }
    QStringList lines() const;
    // The print file: every line in Windows-1252, each ending in CR LF.
    QByteArray fileText() const;
    // Writes the print file whole or not at all, making its folder; raises "Kan ikke opprette PrintJob fil.
    // Katalogen %s finnes ikke" when the folder cannot be made, "Kan ikke skrive PrintJob filen %s (%s)"
    // else.
    void save(const QString& fileName) const;

    // Plays the job on the printer. The drawer opens even on a disabled printer; its Disabled state is
    // restored afterwards, also when the kick fails. A printer line that failed before is tried again;
    // false when some of the job did not reach the printer (the device manager has told the clerk).
    bool playOn(TReceiptPrinter& printer) const;

private:
    QList<Step> steps_;
};
