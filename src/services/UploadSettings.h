#pragma once

#include "frame/Clock.h"

#include <functional>
#include <QString>

// What every kind of the upload pass is given by its thread.
struct TUploadSettings
{
    // The till number, sent as the CashPointId of every message.
    QString CashPointId;
    // How long each back-office request is waited for.
    int RequestWaitMs = 30000;
    // Asked after each row; true ends the kind with the row in hand finished.
    std::function<bool()> IsCancelled;

    // The time the records of what was sent are kept by.
    const Clock* RecordClock = &SystemClock::instance();

    bool Cancelled() const { return IsCancelled && IsCancelled(); }
};
