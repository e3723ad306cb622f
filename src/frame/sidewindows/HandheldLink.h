#pragma once

#include <functional>
#include <memory>
#include <QString>

class QWidget;

// The connection manager's notifications about the terminal in the cradle, by their numbers.
enum TDccManSinkEventType
{
    evtOnLogIpAddr = 0,
    evtOnLogTerminated = 1,
    evtOnLogActive = 2,
    evtOnLogInactive = 3,
    evtOnLogAnswered = 4,
    evtOnLogListen = 5,
    evtOnLogDisconnection = 6,
    evtOnLogError = 7
};

// The handheld link window: it hears the connection manager's events about the terminal in the cradle.
class IHandheldLink
{
public:
    // Told every notification with its kind and parameter (the address for evtOnLogIpAddr).
    using ActiveSyncEvent = std::function<void(int eventType, quint32 parameter)>;

    virtual ~IHandheldLink() = default;
    // A terminal is connected now.
    virtual bool Connected() const = 0;
    // The terminal's address in dotted form; kept after it disconnects.
    virtual QString ConnectedIpAddress() const = 0;
    // One handler at a time; an empty one clears it.
    virtual void SetOnActiveSyncEvent(ActiveSyncEvent onEvent) = 0;
    // The handler set now, so that a window that replaces it for a while can put it back.
    virtual ActiveSyncEvent GetOnActiveSyncEvent() const = 0;
    // Registers with the connection manager.
    virtual void Advice() = 0;
};

class IHandheldLinkFactory
{
public:
    virtual ~IHandheldLinkFactory() = default;
    virtual std::unique_ptr<IHandheldLink> Create(QWidget* owner) = 0;
};
