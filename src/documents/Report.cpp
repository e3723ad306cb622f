/*
 * Loads the header and footer lines of a report template and prints them into a job. SetTemplate
 * must run before either print method, since both only replay the stored lines.
 */
#include "documents/Report.h"

#include "documents/PrintJob.h"
#include "documents/TemplateFile.h"

#include <QFileInfo>

namespace Report {

void TReport::SetTemplate(const QString& fileName)
{
    // The name is kept even when no such file exists.
    template_ = fileName;
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    const QStringList lines =
        TemplateFile::splitLines(TemplateFile::decodeByMark(TemplateFile::read(fileName)));
    ReportHeader = TemplateFile::ReadSection(lines, TemplateFile::headerMarker);
    ReportFooter = TemplateFile::ReadSection(lines, TemplateFile::footerMarker);
}

void TReport::PrintReportHeader(PrintJob& job) const
{
    for (const QString& line : ReportHeader)
        job.print(line);
}

void TReport::PrintReportFooter(PrintJob& job) const
{
    for (const QString& line : ReportFooter)
        job.print(line);
}

} // namespace Report
