#pragma once

#include <optional>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

// One field of a band, placed in points from the band's top left corner.
struct ReportCell
{
    qreal x = 0;
    qreal y = 0; // below the band's top, for a band of several rows
    qreal width = 0;
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    qreal pointSize = 9;
    bool underline = false;
    // A memo field: its text wraps within the width and the band grows to hold it.
    bool grows = false;
    // A picture in place of the text, drawn to the cell's size; most cells have none, so it costs them
    // nothing.
    std::optional<QImage> image;
    QColor color = Qt::black;
    // The text is an EAN-13 barcode font's text, drawn as its bars with the digits beneath.
    bool ean13Bars = false;

    // The cell's font at its size in points.
    QFont font() const;

    static ReportCell left(qreal x, qreal width, const QString& text, bool bold = false);
    static ReportCell right(qreal x, qreal width, const QString& text, bool bold = false);
    ReportCell& at(qreal top)
    {
        y = top;
        return *this;
    }
};

// A strip of a page: a title, a page header or footer, a group's header or footer, a detail row or the
// summary. Its height is the least it takes; growing cells can make it taller.
struct ReportBand
{
    qreal height = 14;
    QList<ReportCell> cells;

    ReportBand& add(ReportCell cell)
    {
        cells.append(std::move(cell));
        return *this;
    }
};
