#pragma once

#include <QDateTime>

// The time every time-dependent rule reads, so tests can move it.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    static const Clock& instance()
    {
        static const SystemClock clock;
        return clock;
    }
};
