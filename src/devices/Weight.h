#pragma once

#include "devices/ConfigSection.h"

#include <QObject>

class ByteTransport;
class THardware;

// The serial scale: asked with ENQ, it answers the weight in grams ended by RS.
class TWeight : public QObject
{
    Q_OBJECT
public:
    // Raises on bad port settings, after showing them.
    TWeight(THardware& owner, const QString& AConfigurationFileName, const QString& SectionKey);
    ~TWeight() override;

    int TimeOut() const { return TimeOut_; }
    bool Waiting() const { return Waiting_; }
    ByteTransport* CommPortDriver() const { return CommPortDriver_; }

    // Connects the port; false when it cannot (shown).
    bool Open();
    // The weight in kilograms; -1 without an answer in time, with a garbled answer or after Cancel.
    double PerformWeight();
    void Cancel() { Cancelled_ = true; }

private:
    void received(const QByteArray& bytes);

    THardware& owner_;
    ConfigSection Configuration_;
    ByteTransport* CommPortDriver_;
    QByteArray Buf_;
    bool Waiting_ = false;
    bool Cancelled_ = false;
    int TimeOut_ = 3000;
};
