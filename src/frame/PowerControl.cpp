/*
 * Runs systemctl with poweroff or reboot as its one argument and returns whether that command
 * succeeded, not whether the machine has gone down.
 */
#include "frame/PowerControl.h"

#include "frame/SystemCommand.h"

SystemdPowerControl::SystemdPowerControl(QString systemctl)
    : systemctl_(std::move(systemctl))
{}

bool SystemdPowerControl::ShutDownWindows()
{
    return request(QStringLiteral("poweroff"));
}

bool SystemdPowerControl::RestartWindows()
{
    return request(QStringLiteral("reboot"));
}

bool SystemdPowerControl::request(const QString& verb) const
{
    return SystemCommand::run(systemctl_, {verb}).succeeded();
}
