/*
 * Reads the shop's header and footer lines from a template file and adds them to a print job.
 * Naming a template loads it at once into ReportHeader and ReportFooter, and the print methods
 * only replay those lists.
 */
#include "documents/PosReport.h"

#include "devices/Hardware.h"
#include "documents/PrintJob.h"
#include "documents/TemplateFile.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"

#include <QFileInfo>

namespace PosReport {

TReport::TReport(TLogger* log)
    : log_(log)
{}

void TReport::SetHardware(THardware* hardware)
{
    hardware_ = hardware;
    // A printer that was set earlier is kept; the device manager's is only a default.
    if (!receiptPrinter_ && hardware)
        receiptPrinter_ = hardware->ReceiptPrinter();
}

void TReport::SetTemplate(const QString& fileName)
{
    template_ = fileName;
    if (!fileName.isEmpty())
        LoadTemplate();
}

void TReport::LoadTemplate()
{
    if (!QFileInfo(template_).isFile())
        return;
    QString text;
    if (UseEncoding) {
        // An undecodable text is thrown inside the try so that it takes the same ANSI fallback as
        // any other failure here. The fallback reads the file again, so a file that cannot be read
        // raises from the handler.
        try {
            const std::optional<QString> decoded =
                TemplateFile::decodeStrict(TemplateFile::read(template_), Encoding);
            if (!decoded)
                throw Exception(QStringLiteral("Ugyldig tegn for tegnsettet i %1").arg(template_));
            text = *decoded;
        } catch (const std::exception& e) {
            const TLogValues args{TLogValue(template_)};
            if (log_)
                log_->LogError(
                    e,
                    QStringLiteral(
                        "Could not load template {FileName} in UTF-8. Will attempt to load in ANSI"),
                    args);
            text = TemplateFile::decodeAnsi(TemplateFile::read(template_));
            if (log_)
                log_->LogInformation(e, QStringLiteral("Successfully loaded template {FileName} in ANSI"),
                                     args);
        }
    } else {
        text = TemplateFile::decodeByMark(TemplateFile::read(template_));
    }
    const QStringList lines = TemplateFile::splitLines(text);
    ReportHeader = TemplateFile::ReadSection(lines, TemplateFile::headerMarker);
    ReportFooter = TemplateFile::ReadSection(lines, TemplateFile::footerMarker);
}

void TReport::PrintReportHeader(PrintJob& job) const
{
    // The logo flag is on only for the first printed line, or for the single empty line when there
    // is no header. The last reset covers that empty case.
    job.setIncludeLogo(IncludeLogoInHeader);
    bool first = true;
    for (const QString& line : ReportHeader) {
        job.print(line);
        if (first)
            job.setIncludeLogo(false);
        first = false;
    }
    if (ReportHeader.isEmpty())
        job.emptyLine();
    job.setIncludeLogo(false);
}

void TReport::PrintReportFooter(PrintJob& job) const
{
    for (const QString& line : ReportFooter)
        job.print(line);
}

} // namespace PosReport
