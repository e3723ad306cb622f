/*
 * Works out the main window's size, judging width and height apart, so one can come from the ini
 * file and the other from the screen.
 */
#include "frame/mainwindow/MainWindowGeometry.h"

#include "frame/config/IniAccess.h"

namespace {

constexpr int narrowestWidth = 800;
constexpr int lowestHeight = 600;

} // namespace

MainWindowGeometry MainWindowGeometry::From(const IniAccess& ini, const QSize& designed, const QSize& screen)
{
    const QString appearance = QStringLiteral("Appearance");
    int width = ini.ReadInteger(appearance, QStringLiteral("ApplicationWidth"), designed.width());
    if (width < narrowestWidth)
        width = screen.width();
    int height = ini.ReadInteger(appearance, QStringLiteral("ApplicationHeight"), designed.height());
    if (height < lowestHeight)
        height = screen.height();
    // Tested after the replacement above: a configured 640 on a screen 1280 wide becomes 1280 and
    // stretches.
    return {QSize(width, height), width >= narrowestWidth};
}
