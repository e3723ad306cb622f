/*
 * Translates a status number into a background and a text colour and hands them to the bar that
 * the status belongs to.
 */
#include "timeclock/TTimeStatus.h"

#include "timeclock/TTimePanel.h"

#include <QPalette>

bool TTimeStatus::ColoursOf(int statusValue, Colours& colours)
{
    const QColor windowText = QPalette().color(QPalette::WindowText);
    // Tested first and as a range, so 16, 18 and 24 all turn grey whatever their lower bits say.
    if (statusValue >= 16)
        colours = {QColor(0x9E9E9E), Qt::white};
    else if (statusValue == 0)
        colours = {QColor(0xA4A4FF), windowText};
    else if (statusValue == 1)
        colours = {QColor(0xFFFF66), windowText};
    else if (statusValue == 2 || statusValue == 4)
        colours = {QColor(0x8CFF8C), windowText};
    else if (statusValue == 8)
        colours = {QColor(0xFF5959), Qt::black};
    else
        return false;
    return true;
}

void TTimeStatus::SetStatusValue(int value)
{
    statusValue_ = value;
    Colours colours;
    if (TimePanel && ColoursOf(value, colours))
        TimePanel->SetColours(colours.background, colours.text);
}
