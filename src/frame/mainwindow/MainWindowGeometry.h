#pragma once

#include <QSize>

class IniAccess;

// The main window's size from "Appearance": narrower than 800 or lower than 600 takes the whole screen
// in that direction; 800 or wider stretches the background picture.
struct MainWindowGeometry
{
    QSize size;
    bool stretchBackground = false;

    static MainWindowGeometry From(const IniAccess& ini, const QSize& designed, const QSize& screen);
};
