#pragma once

class QPagedPaintDevice;
class QPainter;
class QRectF;
class ReportDocument;
struct ReportPage;

// Draws report pages: the same drawing for the screen, a printer and a PDF file.
namespace PagePainter {

// One page into the target rectangle of the painter's device, scaled from points.
void paint(QPainter& painter, const ReportDocument& document, int pageIndex, const QRectF& target);

// Pages first to last (1-based, both included) onto a printer or PDF writer, each on a sheet of its own.
void print(const ReportDocument& document, QPagedPaintDevice& device, int firstPage, int lastPage);

} // namespace PagePainter
