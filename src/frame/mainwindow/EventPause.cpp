/*
 * Alternates event processing with short sleeps until the time is up.
 */
#include "frame/mainwindow/EventPause.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

void PauseWithEvents(int milliseconds)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        int(std::max<qint64>(1, deadline.remainingTime())));
        // processEvents returns as soon as nothing is pending, so without this sleep the loop
        // would keep a processor core busy.
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(0, deadline.remainingTime())));
    }
}
