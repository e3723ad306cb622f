/*
 * Carries each notification through Qt's event queue, then updates the connection state before
 * calling the handler, so a handler that asks for the state sees the new one.
 */
#include "frame/sidewindows/ActiveSync.h"

#include <QMetaObject>

TfrmActiveSync::TfrmActiveSync(QObject* owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("frmActiveSync"));
}

QString TfrmActiveSync::AddressText(quint32 address)
{
    // The lowest byte comes first: 0x0100A8C0 gives 192.168.0.1.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address & 0xff)
        .arg((address >> 8) & 0xff)
        .arg((address >> 16) & 0xff)
        .arg((address >> 24) & 0xff);
}

void TfrmActiveSync::post(TDccManSinkEventType kind, quint32 parameter)
{
    // With this object as context, Qt drops calls still queued when it is destroyed.
    QMetaObject::invokeMethod(
        this, [this, kind, parameter] { OnDccManSinkEvent(kind, parameter); }, Qt::QueuedConnection);
}

void TfrmActiveSync::OnDccManSinkEvent(TDccManSinkEventType kind, quint32 parameter)
{
    if (kind == evtOnLogIpAddr) {
        fConnectedIpAddress = AddressText(parameter);
        fConnected = true;
    } else if (kind == evtOnLogDisconnection) {
        // The last address is kept after a disconnection; only the flag changes.
        fConnected = false;
    }
    if (OnActiveSyncEvent)
        OnActiveSyncEvent(kind, parameter);
}

std::unique_ptr<IHandheldLink> ActiveSyncLinks::Create(QWidget* owner)
{
    return std::make_unique<TfrmActiveSync>(owner);
}

#include "moc_ActiveSync.cpp"
