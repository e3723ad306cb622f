/*
 * Drives systemd by running systemctl and reading its exit code and output. A status query asks
 * for three properties, splits the output into a name-to-value table and maps that table to a
 * ServiceStatus. Start and stop share request, which differs only in the verb. All of these check
 * the name first, so an invalid one never starts a process.
 */
#include "frame/ServiceControl.h"

#include "frame/SystemCommand.h"

#include <QHash>
#include <QRegularExpression>

bool ServiceControl::isValidServiceName(const QString& name)
{
    // One to 255 characters, and the first may be neither a dot nor a hyphen, so a name can't look
    // like an option.
    static const QRegularExpression unitName(
        QRegularExpression::anchoredPattern(QStringLiteral(R"([A-Za-z0-9_:@\\][A-Za-z0-9_:@.\\-]{0,254})")));
    return unitName.match(name).hasMatch();
}

SystemdServiceControl::SystemdServiceControl(QString systemctl)
    : systemctl_(std::move(systemctl))
{}

namespace {

QHash<QString, QString> parseProperties(const QByteArray& output)
{
    QHash<QString, QString> properties;
    const auto lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" (-1) or without a name before it (0). Only the first "=" splits,
        // so a value may contain more of them.
        if (equals > 0)
            properties.insert(line.left(equals), line.mid(equals + 1).trimmed());
    }
    return properties;
}

ServiceStatus statusFrom(const QHash<QString, QString>& properties)
{
    // systemctl show can succeed for a unit that does not exist and report LoadState=not-found, so
    // the exit code alone does not settle this.
    if (properties.value(QStringLiteral("LoadState")) != QLatin1String("loaded"))
        return ServiceStatus::Unknown;
    // Must come before ActiveState, because a frozen unit can still report itself as active.
    if (properties.value(QStringLiteral("FreezerState")) == QLatin1String("frozen"))
        return ServiceStatus::Paused;
    const QString active = properties.value(QStringLiteral("ActiveState"));
    if (active == QLatin1String("active") || active == QLatin1String("reloading"))
        return ServiceStatus::Running;
    if (active == QLatin1String("inactive") || active == QLatin1String("failed"))
        return ServiceStatus::Stopped;
    if (active == QLatin1String("activating"))
        return ServiceStatus::StartPending;
    if (active == QLatin1String("deactivating"))
        return ServiceStatus::StopPending;
    return ServiceStatus::Unknown;
}

} // namespace

ServiceStatus SystemdServiceControl::status(const QString& name)
{
    if (!isValidServiceName(name))
        return ServiceStatus::Unknown;
    const SystemCommand::Result result = SystemCommand::run(
        systemctl_, {QStringLiteral("show"), QStringLiteral("--property=LoadState,ActiveState,FreezerState"),
                     QStringLiteral("--"), name});
    if (!result.succeeded())
        return ServiceStatus::Unknown;
    return statusFrom(parseProperties(result.output));
}

bool SystemdServiceControl::start(const QString& name)
{
    return request(QStringLiteral("start"), name);
}

bool SystemdServiceControl::stop(const QString& name)
{
    return request(QStringLiteral("stop"), name);
}

bool SystemdServiceControl::request(const QString& verb, const QString& name) const
{
    if (!isValidServiceName(name))
        return false;
    // With --no-block, success means the job was queued, not that the service has changed state;
    // status tells that later.
    return SystemCommand::run(systemctl_, {verb, QStringLiteral("--no-block"), QStringLiteral("--"), name})
        .succeeded();
}
