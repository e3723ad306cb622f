#pragma once

#include "frame/sidewindows/HandheldLink.h"

#include <QObject>

// The hidden window that keeps the handheld's connection state from the connection manager's
// notifications. A notification only queues itself, so every change of state and every handler runs on
// the main thread, in the order the notifications came.
class TfrmActiveSync final : public QObject, public IHandheldLink
{
    Q_OBJECT

public:
    explicit TfrmActiveSync(QObject* owner = nullptr);

    bool Connected() const override { return fConnected; }
    QString ConnectedIpAddress() const override { return fConnectedIpAddress; }
    void SetOnActiveSyncEvent(ActiveSyncEvent onEvent) override { OnActiveSyncEvent = std::move(onEvent); }
    ActiveSyncEvent GetOnActiveSyncEvent() const override { return OnActiveSyncEvent; }
    // No connection manager runs on this platform; its notifications come through the sink calls below.
    void Advice() override {}

    // The connection manager's sink: each call queues its notification and returns at once.
    void OnLogIpAddr(quint32 address) { post(evtOnLogIpAddr, address); }
    void OnLogTerminated() { post(evtOnLogTerminated, 0); }
    void OnLogActive() { post(evtOnLogActive, 0); }
    void OnLogInactive() { post(evtOnLogInactive, 0); }
    void OnLogAnswered() { post(evtOnLogAnswered, 0); }
    void OnLogListen() { post(evtOnLogListen, 0); }
    void OnLogDisconnection() { post(evtOnLogDisconnection, 0); }
    void OnLogError() { post(evtOnLogError, 0); }

    // The address text of a notification's parameter: its bytes from the lowest, joined by ".".
    static QString AddressText(quint32 address);

private:
    void post(TDccManSinkEventType kind, quint32 parameter);
    void OnDccManSinkEvent(TDccManSinkEventType kind, quint32 parameter);

    bool fConnected = false;
    QString fConnectedIpAddress;
    ActiveSyncEvent OnActiveSyncEvent;
};

// The handheld links of the program: the hidden ActiveSync window.
class ActiveSyncLinks final : public IHandheldLinkFactory
{
public:
    std::unique_ptr<IHandheldLink> Create(QWidget* owner) override;
};
