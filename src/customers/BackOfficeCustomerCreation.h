#pragma once

#include "customers/NewCustomerFields.h"

#include <functional>
#include <QString>

namespace db {
class Connection;
}

// A new customer of the back-office database, on the window's own connection to it: through the back
// office's procedure LumoraPOSKundeOpprett when it has one, else by a batch of its own that numbers the
// customer from the series "KU_ID_TYPE_1" and copies the terms of the shop's owner customer.
class BackOfficeCustomerCreation
{
public:
    // department: the shop's IN_AVDNR; textLog: the main window's text log.
    BackOfficeCustomerCreation(db::Connection& backOffice, QString department,
                               std::function<void(const QString& line)> textLog);

    // The new customer's number; a refusal of the back office is raised with its text.
    int Create(const NewCustomerFields& fields);

    // The place of a postcode in the shop's own country; empty when unknown or blank.
    QString PlaceOf(const QString& postCode, const QString& country);
    // Stores a directory hit's place unless the back office has it; true when a row was stored.
    bool StorePlace(const QString& postCode, const QString& country, const QString& place);

private:
    bool hasProcedure();
    int createWithProcedure(const NewCustomerFields& fields);
    int createWithBatch(const NewCustomerFields& fields);
    QString notes() const;

    db::Connection& backOffice_;
    const QString department_;
    std::function<void(const QString&)> textLog_;
};
