#pragma once

#include <QFont>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

// What every window borrows from the main window: its size, its font, the button geometry of the
// touch screen and the number format. The main window registers itself once it exists; until then
// (and in tests) the design values below hold.
namespace MainWindowLink {

struct ButtonGeometry
{
    int stdButtonHeight = 40;
    int stdButtonWidth = 49;
    int stdButtonVertSpace = 5;
    int stdButtonHorzSpace = 5;
};

void setWindow(QWidget* mainWindow);
QWidget* window();

// The main window's size whatever window asks; the primary screen's free area while none exists.
int windowWidth();
int windowHeight();

void setButtonGeometry(const ButtonGeometry& geometry);
const ButtonGeometry& buttonGeometry();

void setFloatFormat(const QString& format);
QString floatFormat();

// The font of a window before the main window's size and style are applied: 19 pixels high.
QFont designFont();

} // namespace MainWindowLink
