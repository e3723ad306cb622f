/*
 * Turns a print file with markup tags into receipt printer commands in two steps.
 * TranslatePrintTags must run first and rewrites the alignment, bold, inverse and image tags in
 * place; PrintJobOf then looks just for the break and barcode tags left over and prints other
 * lines as they stand.
 */
#include "returns/taxfree/GlobalBluePrint.h"

#include "documents/PrintJob.h"

namespace GlobalBluePrint {

namespace {

const QString ESC = QString(QChar(0x1B));
const QString GS = QString(QChar(0x1D));
const QString left = ESC + "a0";
const QString centre = ESC + "a1";

} // namespace

void TranslatePrintTags(QStringList& lines)
{
    for (QString& line : lines) {
        // The image command replaces the whole line, other text included. It then gets the left
        // command in front as well, but the centre command comes after that and wins.
        if (line.contains(QLatin1String("<IMG>")))
            line = centre + QChar(0x1C) + "p" + QChar(1) + "0";
        // Barcode lines get no alignment here, because PrintJobOf prints the centre command ahead
        // of them.
        if (!line.contains(QLatin1String("<CENTER>")) && !line.contains(QLatin1String("<BC>")))
            line.prepend(left);
        line.replace(QLatin1String("<CENTER>"), centre);
        line.remove(QLatin1String("</CENTER>"));
        line.replace(QLatin1String("<BOLD>"), ESC + "G1");
        line.replace(QLatin1String("</BOLD>"), ESC + "G0");
        line.replace(QLatin1String("<INVERSE>"), GS + "B1");
        line.replace(QLatin1String("</INVERSE>"), GS + "B0");
    }
}

PrintJob PrintJobOf(const QStringList& translated)
{
    PrintJob job;
    for (QString line : translated) {
        const QString upper = line.toUpper();
        if (upper.contains(QLatin1String("</TEAROFF>")) || upper.contains(QLatin1String("<TEAROFF>"))) {
            for (int i = 0; i < 4; ++i)
                job.emptyLine();
            job.cutPaper();
        } else if (upper.contains(QLatin1String("</SHOPCOPY>")) ||
                   upper.contains(QLatin1String("<SHOPCOPY>")))
            job.emptyLine();
        else if (line.contains(QLatin1String("<BC>"))) {
            job.print(centre);
            line.remove(line.indexOf(QLatin1String("<BC>")), 4);
            if (const qsizetype end = line.indexOf(QLatin1String("</BC>")); end >= 0)
                line.remove(end, 5);
            // The barcode data is sent without a length, so the zero character at the end is what
            // closes it.
            job.print(GS + "h" + QChar(0x64) + GS + "w" + QChar(2) + GS + "k" + QChar(5) + line + QChar(0));
        } else
            job.print(line);
    }
    for (int i = 0; i < 6; ++i)
        job.emptyLine();
    job.cutPaper();
    return job;
}

} // namespace GlobalBluePrint
