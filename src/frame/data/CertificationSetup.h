#pragma once

#include <QString>

class IApiFacade;

// What the data module hands the fiscal rules after connecting: the back-office facade and the shop's
// identity from the settings row.
class ICertificationSetup
{
public:
    virtual ~ICertificationSetup() = default;

    // Called once, when the facade has been created.
    virtual void SetApi(IApiFacade* api) = 0;
    // After every connect, each value trimmed.
    virtual void SetShopIdentity(const QString& departmentId, const QString& posId,
                                 const QString& organisationNumber) = 0;
};
