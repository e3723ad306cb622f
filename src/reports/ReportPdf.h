#pragma once

#include <QString>

class ReportDocument;

// Writes a report's pages as a PDF file, each sheet of the report's own page size; raises with the file's
// message when it cannot.
namespace ReportPdf {

void write(const ReportDocument& document, const QString& fileName);

} // namespace ReportPdf
