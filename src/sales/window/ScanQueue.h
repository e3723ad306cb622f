#pragma once

#include <functional>
#include <QQueue>
#include <QString>

// Codes from the scanner or the product field reach the lookup one at a time: a code that arrives while a
// lookup runs (its dialogs run their own event loop) waits and runs after it, in arrival order.
class ScanQueue
{
public:
    using Lookup = std::function<void(const QString& code)>;
    explicit ScanQueue(Lookup lookup);

    void codeArrived(const QString& code);
    bool busy() const { return busy_; }
    int waiting() const { return int(queue_.size()); }
    // Codes still waiting are dropped, as when the sale closes.
    void clear() { queue_.clear(); }

private:
    Lookup lookup_;
    QQueue<QString> queue_;
    bool busy_ = false;
};
