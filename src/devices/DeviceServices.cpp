/*
 * Supplies the default waits, one that blocks the thread and one that keeps events flowing, and
 * reports to a window and a log that may each be absent.
 */
#include "devices/DeviceServices.h"

#include "frame/log/TextLog.h"
#include "frame/Prompter.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

void DeviceServices::systemPause(int milliseconds)
{
    QThread::msleep(std::max(milliseconds, 0));
}

void DeviceServices::systemPumpEvents(int milliseconds)
{
    // Even 0 ms enters the loop, since quit comes from a timer.
    QEventLoop loop;
    QTimer::singleShot(std::max(milliseconds, 0), &loop, &QEventLoop::quit);
    loop.exec();
}

void DeviceServices::message(const QString& text) const
{
    if (prompter)
        prompter->showMessage(text, TMsgDlgType::mtConfirmation);
    log(text);
}

void DeviceServices::log(const QString& text) const
{
    if (textLog)
        textLog->AddToLogFile(text);
}
