/*
 * Records a receipt as a list of steps and later replays it on a printer or writes its text to a
 * file. The building methods only append, so nothing reaches a device until playOn runs. Both
 * outputs come from the same steps, but the file keeps just the text lines.
 */
#include "documents/PrintJob.h"

#include "devices/Hardware.h"

#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "frame/WholeFile.h"
#include "frame/Windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

void PrintJob::setAlign(TAlignment align)
{
    Step step(Kind::Align);
    step.align = align;
    steps_.append(step);
}

void PrintJob::printBarcode(const QString& code, bool printHRI, int height, QChar type)
{
    Step step(Kind::Barcode, code, printHRI, height);
    step.barcodeType = type;
    steps_.append(step);
}

// The width travels in Step's number field, the same one a barcode uses for its height.
void PrintJob::printBitmap(const QString& fileName, int width)
{
    steps_.append(Step(Kind::Bitmap, fileName, false, width));
}

// Styles, barcodes, pictures, feeds and cuts are left out; an empty line is a Line step too and
// stays as an empty string.
QStringList PrintJob::lines() const
{
    QStringList result;
    for (const Step& step : steps_) {
        if (step.kind == Kind::Line)
            result.append(step.text);
    }
    return result;
}

QByteArray PrintJob::fileText() const
{
    QByteArray text;
    for (const QString& line : lines())
        text += Windows1252::encode(line) + "\r\n";
    return text;
}

// The folder is made first, since the file cannot be written without it. The detailed cause goes
// to the log, while the exception carries the shorter reason.
void PrintJob::save(const QString& fileName) const
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Kan ikke opprette PrintJob fil. Katalogen %1 finnes ikke")
                            .arg(QDir::toNativeSeparators(folder)));
    // Whole or absent, so a copy never reprints a file cut short.
    WholeFile::Failure failure;
    if (!WholeFile::write(fileName, fileText(), &failure)) {
        Logger().LogError(QStringLiteral("PrintJob {FileName}: {Error}"),
                          {TLogValue(fileName), TLogValue(failure.detail)});
        throw Exception(
            QStringLiteral("Kan ikke skrive PrintJob filen %1 (%2)").arg(fileName, failure.reason));
    }
}

bool PrintJob::playOn(TReceiptPrinter& printer) const
{
    // The old fault is cleared before the first step, so the result speaks for this run only.
    printer.Hardware().NewRequest();
    printer.ClearWriteFault();
    for (const Step& step : steps_) {
        switch (step.kind) {
        case Kind::Line:
            printer.Print(step.text);
            break;
        case Kind::Align:
            printer.SetAlign(step.align);
            break;
        case Kind::DoubleStrike:
            printer.SetDoubleStrike(step.on);
            break;
        case Kind::DoubleHigh:
            printer.SetDoubleHigh(step.on);
            break;
        case Kind::IncludeLogo:
            printer.SetIncludeLogo(step.on);
            break;
        case Kind::Barcode:
            printer.PrintBarcode(step.text, step.on, step.number, step.barcodeType);
            break;
        case Kind::Bitmap:
            printer.PrintBitMap(step.text, step.number);
            break;
        case Kind::Feed:
            printer.PrintAndFeed();
            break;
        case Kind::Cut:
            printer.CutPaper();
            break;
        case Kind::Flush:
            printer.FlushBuffer();
            break;
        // The braces end the guard's scope right after the kick, so a disabled printer is disabled
        // again before the next step is played. Without them the restore would wait until the
        // whole switch was left.
        case Kind::OpenDrawer: {
            const bool disabled = printer.Disabled();
            const auto restore = qScopeGuard([&] { printer.SetDisabled(disabled); });
            printer.SetDisabled(false);
            printer.OpenDrawer();
            break;
        }
        }
    }
    return !printer.WriteFault();
}
