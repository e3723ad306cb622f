/*
 * Holds the finished pages and turns them back into plain text, grouping cells by where they
 * landed, not by the band they came from.
 */
#include "reports/ReportDocument.h"

#include <algorithm>
#include <QMap>

ReportDocument::ReportDocument(QString title, QSizeF pageSize, QList<ReportPage> pages)
    : title_(std::move(title))
    , pageSize_(pageSize)
    , pages_(std::move(pages))
{}

QStringList ReportDocument::pageText(int index) const
{
    // Rows by their top to a tenth of a point, so cells of one band share a line.
    QMap<qint64, QList<const PlacedCell*>> rows;
    // Tops of 35.98 and 36.02 both give the key 360 and share a line, while 36.06 gives 361. The
    // map keeps its keys in ascending order, which puts the lines from top to bottom.
    for (const PlacedCell& placed : pages_.at(index).cells)
        if (!placed.cell.text.isEmpty())
            rows[qRound64(placed.rect.top() * 10)].append(&placed);
    QStringList lines;
    for (auto& row : rows) {
        // Stable, so cells with the same left edge keep the order they were placed in.
        std::stable_sort(row.begin(), row.end(), [](const PlacedCell* a, const PlacedCell* b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList texts;
        for (const PlacedCell* placed : row)
            texts.append(placed->cell.text);
        lines.append(texts.join(QStringLiteral(" | ")));
    }
    return lines;
}

QString ReportDocument::text() const
{
    QString out;
    for (int i = 0; i < pageCount(); ++i) {
        out += QStringLiteral("=== Side %1 ===\n").arg(i + 1);
        for (const QString& line : pageText(i))
            out += line + QLatin1Char('\n');
    }
    return out;
}
