#pragma once

#include "devices/readers/PcscContext.h"

#include <atomic>
#include <QObject>
#include <QString>
#include <thread>

// Waits on its own thread, 250 ms at a time, for the smart-card service to report a change of one reader
// (or of the list of readers, through the service's plug-and-play pseudo reader). Every wait is reported
// on the thread the monitor was made on. It outlives a restart of the service.
class PcscStatusMonitor final : public QObject
{
    Q_OBJECT

public:
    // The pseudo reader whose state changes when a reader is attached or removed.
    static const char* const ReaderListChanges;

    // Raises ESmartCardEstablishContextException when the service cannot be reached.
    explicit PcscStatusMonitor(QString readerName, QObject* parent = nullptr);
    ~PcscStatusMonitor() override;

    // Begins the waits; connect to Waited first, as the first wait reports the reader's state at once.
    void start();

Q_SIGNALS:
    // changed: the reader's state changed (false: the wait timed out); eventState and atrLength as the
    // service reported them.
    void Waited(bool changed, quint32 eventState, quint32 atrLength);

private:
    void run();

    QString readerName_;
    // Its own: the service lets one context wait in only one call at a time.
    PcscContext context_;
    std::atomic_bool stopping_ = false;
    std::thread thread_;
};
