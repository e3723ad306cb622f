#pragma once

#include "frame/Clock.h"

// A clock that stands still until the test moves it.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 3, 5), QTime(12, 0)))
        : now_(std::move(start))
    {}
    QDateTime now() const override { return now_; }
    void set(const QDateTime& moment) { now_ = moment; }
    void advanceSecs(qint64 seconds) { now_ = now_.addSecs(seconds); }
    void advanceMSecs(qint64 ms) { now_ = now_.addMSecs(ms); }

private:
    QDateTime now_;
};
