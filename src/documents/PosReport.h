#pragma once

#include <QStringConverter>
#include <QStringList>

class PrintJob;
class THardware;
class TLogger;
class TReceiptPrinter;

namespace PosReport {

// The shop's own head and foot of a receipt-printer document: the sections "[REPORTHEADER]" and
// "[REPORTFOOTER]" of a plain text file under Report\, read when the template is named.
class TReport
{
public:
    explicit TReport(TLogger* log = nullptr);

    bool IncludeLogoInHeader = true;
    // Set both before Template: the file is read when Template is written.
    QStringConverter::Encoding Encoding = QStringConverter::Utf8;
    bool UseEncoding = true;
    QStringList ReportHeader;
    QStringList ReportFooter;

    THardware* Hardware() const { return hardware_; }
    // Also takes the device manager's receipt printer when none is set yet.
    void SetHardware(THardware* hardware);
    TReceiptPrinter* ReceiptPrinter() const { return receiptPrinter_; }
    void SetReceiptPrinter(TReceiptPrinter* printer) { receiptPrinter_ = printer; }

    const QString& Template() const { return template_; }
    // A missing file keeps both sections as they were; a file that cannot be read raises.
    void SetTemplate(const QString& fileName);

    // The header lines, the logo asked for with the first; one empty line when the header is empty.
    void PrintReportHeader(PrintJob& job) const;
    void PrintReportFooter(PrintJob& job) const;

private:
    void LoadTemplate();

    TLogger* log_;
    THardware* hardware_ = nullptr;
    TReceiptPrinter* receiptPrinter_ = nullptr;
    QString template_;
};

} // namespace PosReport
