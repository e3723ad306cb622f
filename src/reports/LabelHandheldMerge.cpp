/*
 * Folds scans into the label list one by one, searching the list from the top each time, so a
 * repeated product also finds the line an earlier scan appended.
 */
#include "reports/LabelHandheldMerge.h"

void LabelHandheldMerge::Merge(QList<Line>& lines, const QList<LabelHandheldEntry>& entries,
                               const Progress& progress)
{
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const LabelHandheldEntry& entry = entries.at(index);
        const QString Va_Id = entry.Va_Id.trimmed();
        // An empty number starts past the end and skips the search, so unknown scans are never
        // added together.
        qsizetype row = Va_Id.isEmpty() ? lines.size() : 0;
        while (row < lines.size() && lines.at(row).label.productId.compare(Va_Id, Qt::CaseInsensitive) != 0)
            ++row;
        if (row < lines.size()) {
            lines[row].label.quantity += entry.Antall;
        } else {
            const QString name =
                Va_Id.isEmpty()
                    ? QStringLiteral("Ukjent vare. (Skannet varenr.: %1)").arg(entry.Terminal_Va_Id.trimmed())
                    : entry.Va_Navn;
            lines.append(Line{LabelLine{Va_Id, entry.Antall, std::nullopt}, name});
        }
        // With 25 entries this reports 40 and 80; 100 comes only when the count is a multiple of
        // ten.
        if (progress && (index + 1) % 10 == 0)
            progress(int((index + 1) * 100 / entries.size()));
    }
}
