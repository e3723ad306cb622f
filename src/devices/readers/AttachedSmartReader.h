#pragma once

#include "devices/readers/PcscStatusMonitor.h"
#include "devices/readers/SmartCardState.h"

#include <QByteArray>
#include <QObject>

// One attached contactless reader: the card on it, its state as last reported, and the connection to the
// card from the first read until the card is taken off. Used on the main thread only.
class AttachedSmartReader final : public QObject
{
    Q_OBJECT

public:
    AttachedSmartReader(qintptr context, const QString& name, QObject* parent = nullptr);
    ~AttachedSmartReader() override;

    TSCCardState CardState() const { return state_; }
    // Raises ESmartCardConnectException.
    void Connect();
    // Raises ESmartCardReadException; the answer with its status word.
    QByteArray Transmit(const QByteArray& command);
    // Resets the card; what the service answers is of no use to the caller.
    void Reconnect();

Q_SIGNALS:
    void CardStateChanged(TSCCardState state);

private:
    void onWaited(bool changed, quint32 eventState, quint32 atrLength);
    void dropCard();

    qintptr context_;
    QByteArray name_;
    TSCCardState state_ = TSCCardState::sccsUnknown;
    qintptr card_ = 0;
    quint32 protocol_ = 0;
    PcscStatusMonitor monitor_;
};
