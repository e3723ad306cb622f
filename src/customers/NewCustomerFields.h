#pragma once

#include <QString>

// What the clerk typed for a new customer, as the fields hold it.
struct NewCustomerFields
{
    QString Name, Address1, Address2, PostCode, City, Country = QStringLiteral("NO"), Email, Phone;
    QString VatNo, InvoiceReference, PeppolId, OrganizationNumber;
    QString OrganizationFormId; // empty: none chosen
};
