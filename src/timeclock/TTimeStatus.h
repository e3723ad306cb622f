#pragma once

#include <QColor>

class TTimePanel;

// The status of a time bar and the colours it gives the bar, as the approval screen's legend shows them.
class TTimeStatus
{
public:
    explicit TTimeStatus(TTimePanel* timePanel)
        : TimePanel(timePanel)
    {}

    struct Colours
    {
        QColor background;
        QColor text;
    };
    // The legend's colours of a status; none for a value outside the legend, which leaves a bar's colours
    // as they are.
    static bool ColoursOf(int statusValue, Colours& colours);

    int StatusValue() const { return statusValue_; }
    void SetStatusValue(int value);

    TTimePanel* TimePanel;

private:
    int statusValue_ = 0;
};
