#pragma once

#include <QStringList>

class PrintJob;
class THardware;

namespace Report {

// The template of the customer- and web-order screens: the same sections as PosReport::TReport, read once
// by byte-order mark (the ANSI code page without one), printed without a logo.
class TReport
{
public:
    THardware* Hardware = nullptr;
    QStringList ReportHeader;
    QStringList ReportFooter;

    const QString& Template() const { return template_; }
    void SetTemplate(const QString& fileName);

    // Nothing for an empty header.
    void PrintReportHeader(PrintJob& job) const;
    void PrintReportFooter(PrintJob& job) const;

private:
    QString template_;
};

} // namespace Report
