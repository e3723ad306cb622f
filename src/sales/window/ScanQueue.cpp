/*
 * Runs scanned codes through one lookup, never nested.
 */
#include "sales/window/ScanQueue.h"

ScanQueue::ScanQueue(Lookup lookup)
    : lookup_(std::move(lookup))
{}

void ScanQueue::codeArrived(const QString& code)
{
    queue_.enqueue(code);
    if (busy_)
        return;
    busy_ = true;
    // Resets busy_ even when lookup_ throws; otherwise later codes would only queue.
    struct Done
    {
        bool& busy;
        ~Done() { busy = false; }
    } done{busy_};
    while (!queue_.isEmpty())
        lookup_(queue_.dequeue());
}
