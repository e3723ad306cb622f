/*
 * Holds one shared record of what windows take from the main window, with setters to fill it and
 * getters that fall back to defaults.
 */
#include "frame/ui/MainWindowLink.h"

#include <QApplication>
#include <QScreen>

namespace MainWindowLink {

namespace {
struct State
{
    // Becomes null by itself when the window is destroyed, so the size functions then go back to
    // the screen.
    QPointer<QWidget> window;
    ButtonGeometry geometry;
    QString floatFormat = QStringLiteral("0.00");
};

State& state()
{
    static State s;
    return s;
}

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1024, 768);
}
} // namespace

void setWindow(QWidget* mainWindow)
{
    state().window = mainWindow;
}

QWidget* window()
{
    return state().window.data();
}

int windowWidth()
{
    return window() ? window()->width() : screenSize().width();
}

int windowHeight()
{
    return window() ? window()->height() : screenSize().height();
}

void setButtonGeometry(const ButtonGeometry& geometry)
{
    state().geometry = geometry;
}

const ButtonGeometry& buttonGeometry()
{
    // Refers to the shared record, so a later setButtonGeometry shows through a reference still
    // held.
    return state().geometry;
}

void setFloatFormat(const QString& format)
{
    state().floatFormat = format;
}

QString floatFormat()
{
    return state().floatFormat;
}

QFont designFont()
{
    QFont font = QApplication::font();
    // Setting pixels clears the point size, which then reads as -1.
    font.setPixelSize(19);
    return font;
}

} // namespace MainWindowLink
