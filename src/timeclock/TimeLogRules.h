#pragma once

#include <chrono>
#include <QString>

class IniAccess;

// The time-registration rules the ini's "TimeLog" section steers: hours shown as clock time or as decimal
// hours ("HundredMinutesPerHour"), and typed times held to quarter hours unless
// "AllowCorrectedTimeIncudingMinutes" lets any minute pass.
class TimeLogRules
{
public:
    explicit TimeLogRules(const IniAccess& ini);

    // "07:30", or "7,50" with decimal hours; empty for none when emptyForZero.
    QString HoursText(std::chrono::milliseconds duration, bool emptyForZero = false) const;
    // Raises "Tidspunkt må avrundes til hele kvarter" for a time text off the quarter hour.
    void CheckQuarterHour(const QString& timeText) const;

private:
    bool hundredMinutesPerHour_;
    bool anyMinute_;
};
