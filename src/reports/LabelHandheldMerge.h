#pragma once

#include "reports/LabelTable.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>

// A scan of the handheld and the product it stands for, as the label list takes it.
struct LabelHandheldEntry
{
    QString Terminal_Va_Id;
    QString Va_Id; // empty: no product or alias has the number
    QString Va_Navn;
    double Antall = 0;
};

// The handheld's scans into the label list: a product already in the list gets the scanned quantity added
// to its line, any other scan a line of its own. A number no product knows keeps a line of its own too.
class LabelHandheldMerge
{
public:
    struct Line
    {
        LabelLine label;
        QString name;
    };
    // After every tenth entry: the percentage done.
    using Progress = std::function<void(int percent)>;

    static void Merge(QList<Line>& lines, const QList<LabelHandheldEntry>& entries,
                      const Progress& progress = {});
};
