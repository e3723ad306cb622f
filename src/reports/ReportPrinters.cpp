/*
 * Answers from Qt's print support, and hands out a high-resolution A4 printer whose name is set
 * only when one is given.
 */
#include "reports/ReportPrinters.h"

#include <QPrinter>
#include <QPrinterInfo>

QStringList SystemReportPrinters::names() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemReportPrinters::defaultName() const
{
    return QPrinterInfo::defaultPrinterName();
}

std::unique_ptr<QPagedPaintDevice> SystemReportPrinters::open(const QString& name)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!name.isEmpty())
        printer->setPrinterName(name);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}
