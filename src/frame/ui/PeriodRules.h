#pragma once

#include "frame/Clock.h"

#include <QDate>
#include <QString>

// What a chosen period must be: from no later than to, and to no later than today.
class PeriodRules
{
public:
    explicit PeriodRules(const Clock& clock = SystemClock::instance())
        : clock_(clock)
    {}

    // "%d dager er valgt" with the days from the first to the second date, both counted.
    static QString daysText(const QDate& from, const QDate& to);
    // Why the period cannot be taken; empty when it can.
    QString refusal(const QDate& from, const QDate& to) const;

private:
    const Clock& clock_;
};
