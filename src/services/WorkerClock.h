#pragma once

#include <QElapsedTimer>

// The time a long-running worker paces itself by: a monotonic count of milliseconds that does not wrap, and
// the sleep between its steps. Tests move it instead of waiting.
class TWorkerClock
{
public:
    virtual ~TWorkerClock() = default;
    virtual qint64 ElapsedMs() const = 0;
    // On the worker's own thread.
    virtual void Sleep(int milliseconds) = 0;
};

class TSteadyWorkerClock final : public TWorkerClock
{
public:
    TSteadyWorkerClock() { FStarted.start(); }
    qint64 ElapsedMs() const override { return FStarted.elapsed(); }
    void Sleep(int milliseconds) override;

private:
    QElapsedTimer FStarted;
};
