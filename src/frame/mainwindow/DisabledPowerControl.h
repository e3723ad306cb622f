#pragma once

#include "frame/log/Logger.h"
#include "frame/PowerControl.h"

// For a till under test or in a demonstration: restart and power-off requests are logged, never carried out.
class DisabledPowerControl final : public PowerControl
{
public:
    bool ShutDownWindows() override { return refuse(QStringLiteral("power-off")); }
    bool RestartWindows() override { return refuse(QStringLiteral("restart")); }

private:
    static bool refuse(const QString& request)
    {
        Logger().LogWarning(
            QStringLiteral("The system {Request} was not carried out: power control is switched off"),
            {request});
        return false;
    }
};
