#pragma once

#include "sales/ParkingServices.h"

#include <functional>

class TCustomerDisplay;

// The customer display as parking shows on it; nothing shows on a till without one.
class CustomerDisplayParking final : public IParkingDisplay
{
public:
    explicit CustomerDisplayParking(std::function<TCustomerDisplay*()> display);

    void GetWelcomeMsg(QString& s1, QString& s2) const override;
    void DisplayText(const QString& s1, const QString& s2) override;
    void DisplayText(const QString& s1, const QString& s2, const QDateTime& DisplayTime) override;

private:
    TCustomerDisplay* display() const;

    std::function<TCustomerDisplay*()> display_;
};
