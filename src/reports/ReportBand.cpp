/*
 * Builds the common cells of a band from position, width and text; the other properties keep their
 * defaults until the caller sets them.
 */
#include "reports/ReportBand.h"

ReportCell ReportCell::left(qreal x, qreal width, const QString& text, bool bold)
{
    ReportCell cell;
    cell.x = x;
    cell.width = width;
    cell.text = text;
    cell.bold = bold;
    return cell;
}

ReportCell ReportCell::right(qreal x, qreal width, const QString& text, bool bold)
{
    ReportCell cell = left(x, width, text, bold);
    cell.align = Qt::AlignRight;
    return cell;
}

QFont ReportCell::font() const
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}
