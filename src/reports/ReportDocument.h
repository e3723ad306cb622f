#pragma once

#include "reports/ReportBand.h"

#include <QRectF>
#include <QSizeF>
#include <QStringList>

// A cell where it landed on its page.
struct PlacedCell
{
    QRectF rect;
    ReportCell cell;
};

struct ReportPage
{
    QList<PlacedCell> cells;
};

// The finished pages of one report run, in points; what the preview shows, prints and writes as PDF.
class ReportDocument
{
public:
    ReportDocument() = default;
    ReportDocument(QString title, QSizeF pageSize, QList<ReportPage> pages);

    const QString& title() const { return title_; }
    QSizeF pageSize() const { return pageSize_; }
    int pageCount() const { return int(pages_.size()); }
    const ReportPage& page(int index) const { return pages_.at(index); }

    // The page's text, one line per row of cells from top to bottom, the cells of a row from left to
    // right joined by " | ": what a golden file holds.
    QStringList pageText(int index) const;
    // Every page's text, each page opened by a line "=== Side n ===".
    QString text() const;

private:
    QString title_;
    QSizeF pageSize_;
    QList<ReportPage> pages_;
};
