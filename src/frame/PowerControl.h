#pragma once

#include <QString>

// Powers the till off or restarts it. The program owns one; tests always give it a stand-in.
class PowerControl
{
public:
    virtual ~PowerControl() = default;

    // True when the system accepted the request.
    virtual bool ShutDownWindows() = 0;
    virtual bool RestartWindows() = 0;
};

// Through systemd-logind: `systemctl poweroff` / `systemctl reboot`. Logind decides whether this user may.
class SystemdPowerControl final : public PowerControl
{
public:
    explicit SystemdPowerControl(QString systemctl = QStringLiteral("systemctl"));

    bool ShutDownWindows() override;
    bool RestartWindows() override;

private:
    bool request(const QString& verb) const;

    QString systemctl_;
};
