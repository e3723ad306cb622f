/*
 * Reads two switches from the ini once, at construction, and applies them when hours are formatted
 * and typed times checked; both are off when the ini does not set them.
 */
#include "timeclock/TimeLogRules.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Functions.h"

TimeLogRules::TimeLogRules(const IniAccess& ini)
    : hundredMinutesPerHour_(
          ini.ReadBool(QStringLiteral("TimeLog"), QStringLiteral("HundredMinutesPerHour"), false))
    , anyMinute_(
          ini.ReadBool(QStringLiteral("TimeLog"), QStringLiteral("AllowCorrectedTimeIncudingMinutes"), false))
{}

QString TimeLogRules::HoursText(std::chrono::milliseconds duration, bool emptyForZero) const
{
    return Functions::HoursText(emptyForZero, hundredMinutesPerHour_, duration);
}

void TimeLogRules::CheckQuarterHour(const QString& timeText) const
{
    // With any minute allowed, the text is not examined at all.
    if (!anyMinute_ && !Functions::IsQuarterHour(timeText))
        throw Exception(QStringLiteral("Tidspunkt må avrundes til hele kvarter"));
}
