/*
 * Opens the target file itself, so that a failure can be raised with the file's own message, and
 * then has PagePainter draw the pages on a PDF writer.
 */
#include "reports/ReportPdf.h"

#include "frame/Exception.h"
#include "reports/PagePainter.h"
#include "reports/ReportDocument.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>

namespace ReportPdf {

void write(const ReportDocument& document, const QString& fileName)
{
    // Declared before the writer, so it is destroyed after it.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Kan ikke skrive filen %1: %2").arg(fileName, file.errorString()));
    QPdfWriter writer(&file);
    writer.setTitle(document.title());
    writer.setResolution(300);
    writer.setPageLayout(
        QPageLayout(QPageSize(document.pageSize(), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    PagePainter::print(document, writer, 1, document.pageCount());
}

} // namespace ReportPdf
