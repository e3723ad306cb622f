/*
 * Blocks the calling thread for a worker's pause; the count must not be negative, since it is cast
 * to unsigned.
 */
#include "services/WorkerClock.h"

#include <QThread>

void TSteadyWorkerClock::Sleep(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}
