#pragma once

#include "frame/Money.h"

#include <memory>
#include <optional>
#include <QString>

class QWidget;

// What a purse-card reader tells of the card in it; the amount is in hundredths.
struct TSagioGetCardInfoResponse
{
    int StatusCode = -1;
    QString fCardSerialNumber;
    qint64 fAmount1 = 0;
};

// One Sagio purse-card reader.
class ISagio
{
public:
    virtual ~ISagio() = default;

    virtual bool Busy() const = 0;
    virtual bool Available() const = 0;
    // A suspended reader stops polling the card.
    virtual void SetSuspended(bool suspended) = 0;
    virtual TSagioGetCardInfoResponse GetCardInformation() = 0;
    virtual void Close() = 0;
};

// The purse-card window ("Betale med smart kort") the devices provide: it polls its reader on a timer and
// serves the sales and payment screens.
class ISagioKort
{
public:
    virtual ~ISagioKort() = default;

    virtual ISagio& ASagio() = 0;
    // The ports of the two readers; 0 when absent.
    virtual int Sagio1Port() const = 0;
    virtual int Sagio2Port() const = 0;
    virtual bool OnlyOneSagio() const = 0;
    // What the card may still take; none when the card cannot be read.
    virtual std::optional<Money> GetRefillableAmount() = 0;
    // Stops the polling timer.
    virtual void StopTimer() = 0;
    virtual void CloseWindow() = 0;
};

class ISagioKortFactory
{
public:
    virtual ~ISagioKortFactory() = default;
    // Null when the till cannot drive a purse-card reader.
    virtual std::unique_ptr<ISagioKort> Create(QWidget* owner) = 0;
};

// This till has no purse-card driver: there is never a window, so no card is read.
class NoSagioKortFactory final : public ISagioKortFactory
{
public:
    std::unique_ptr<ISagioKort> Create(QWidget*) override { return nullptr; }
};
