#pragma once

#include "backoffice/model/CustomerRecordMessages.h"
#include "customers/EniroSearchResult.h"
#include "customers/NewCustomerFields.h"

#include <optional>
#include <QList>
#include <QPair>
#include <QString>

class TapiWrapper;

// What the new-customer window asks of the back-office API; every call raises on an error or its time-out.
class INewCustomerApi
{
public:
    virtual ~INewCustomerApi() = default;
    virtual bool Available() const = 0;
    // Whether the back office found the Peppol id valid; none when it could not tell.
    virtual std::optional<bool> PeppolIdValid(const QString& peppolId) = 0;
    // The place of a postcode; empty when the back office knows none.
    virtual QString PostCity(const QString& postCode, const QString& country) = 0;
    // The organisational forms the till may offer, as id and name.
    virtual QList<QPair<QString, QString>> OrganizationForms(const QString& cashPointId) = 0;
    // The hits of the back office's directory search; none when it did not succeed.
    virtual std::optional<QList<EniroHit>> IntouchSearch(const QString& query) = 0;
    // Creates the customer; its number.
    virtual int Create(const TapiCustomerDto& customer) = 0;
    // The till's internal customer at the back office; 0 before it is known.
    virtual int PosInternalCustomerId() const = 0;
};

// The customer message of a new customer created through the API: texts in upper case, as the back office
// keeps them.
TapiCustomerDto NewCustomerMessage(const NewCustomerFields& fields, int internalCustomerId, int customerType);

// The program's back-office facade.
class WrapperNewCustomerApi final : public INewCustomerApi
{
public:
    explicit WrapperNewCustomerApi(TapiWrapper& api)
        : api_(api)
    {}
    bool Available() const override;
    std::optional<bool> PeppolIdValid(const QString& peppolId) override;
    QString PostCity(const QString& postCode, const QString& country) override;
    QList<QPair<QString, QString>> OrganizationForms(const QString& cashPointId) override;
    std::optional<QList<EniroHit>> IntouchSearch(const QString& query) override;
    int Create(const TapiCustomerDto& customer) override;
    int PosInternalCustomerId() const override;

private:
    TapiWrapper& api_;
};
