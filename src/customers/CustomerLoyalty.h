#pragma once

#include <QString>
#include <QVariantMap>

// The loyalty programme as the customer windows reach it: the member information of "Vis info...", the
// customer data sent when a customer is chosen, and the enrolment of a new customer. Its controls are
// shown only while it is enabled.
class ICustomerLoyalty
{
public:
    virtual ~ICustomerLoyalty() = default;
    virtual bool Enabled() const = 0;
    virtual void ShowMemberInfo(const QString& phone) = 0;
    // Never fails the choice or the registration: errors stay inside.
    virtual void CustomerChosen(const QVariantMap& row) = 0;
    virtual void Enrol(const QVariantMap& customer) = 0;
};

// No loyalty programme in the till: nothing is shown, sent or enrolled.
class NoCustomerLoyalty final : public ICustomerLoyalty
{
public:
    bool Enabled() const override { return false; }
    void ShowMemberInfo(const QString&) override {}
    void CustomerChosen(const QVariantMap&) override {}
    void Enrol(const QVariantMap&) override {}
};
