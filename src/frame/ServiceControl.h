#pragma once

#include <QMetaType>
#include <QString>

// The states of a system service; the numbers are those the service routines have always reported.
enum class ServiceStatus
{
    Unknown = 0, // no such service, or it cannot be asked
    Stopped = 1,
    StartPending = 2,
    StopPending = 3,
    Running = 4,
    Paused = 7
};
Q_DECLARE_METATYPE(ServiceStatus)

// Queries, starts and stops a system service (the database server, its job agent).
class ServiceControl
{
public:
    virtual ~ServiceControl() = default;

    virtual ServiceStatus status(const QString& name) = 0;
    // True when the request was accepted; the service may still be on its way.
    virtual bool start(const QString& name) = 0;
    virtual bool stop(const QString& name) = 0;

    // Unit names the service manager accepts; anything else is never passed on.
    static bool isValidServiceName(const QString& name);
};

// systemd through `systemctl`; start and stop return once the job is queued, as a service manager does.
class SystemdServiceControl final : public ServiceControl
{
public:
    explicit SystemdServiceControl(QString systemctl = QStringLiteral("systemctl"));

    ServiceStatus status(const QString& name) override;
    bool start(const QString& name) override;
    bool stop(const QString& name) override;

private:
    bool request(const QString& verb, const QString& name) const;

    QString systemctl_;
};
