#pragma once

#include <QPoint>
#include <QSize>

class IniAccess;

// Where the five command buttons stand on the start screen: "Cmd"/"Cmd%dTopPos" and "Cmd%dLeftPos", each
// defaulting to the button's own place in the design, a row along the top of the picture.
class CommandButtonPlacement
{
public:
    static constexpr int Count = 5;

    static QSize ButtonSize() { return {100, 60}; }
    // number 1 to 5.
    static QPoint Designed(int number);
    static QPoint Place(const IniAccess& ini, int number);
};
