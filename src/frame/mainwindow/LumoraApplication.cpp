/*
 * Passes events on to Qt and catches standard exceptions that come out of the delivery: they go to
 * the error handler, or on to the caller while none is set.
 */
#include "frame/mainwindow/LumoraApplication.h"

#include "frame/Exception.h"

#include <QWidget>

LumoraApplication::LumoraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{}

bool LumoraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (!handler_)
            throw;
        try {
            handler_(error, receiver);
        } catch (const std::exception&) {
            // The handler's own failure must not take the event loop down.
        }
    }
    // Reached only after a handled exception; the event then counts as not processed.
    return false;
}

QString LumoraApplication::ActiveWindowClassName()
{
    const QWidget* active = QApplication::activeWindow();
    return active ? QString::fromLatin1(active->metaObject()->className()) : QString();
}

#include "moc_LumoraApplication.cpp"
