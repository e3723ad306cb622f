#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One card of the vCard format (versions 2.1 and 3.0), with what the phone directory gives: the name, the
// addresses, the telephone entries with their type sets and the e-mail addresses.
struct VCard
{
    struct Address
    {
        QString PostOfficeBox, StreetAddress, Locality, PostalCode;
    };
    struct Telephone
    {
        QSet<QString> Types; // lower case: "home", "pref", "work", "cell", "fax", ...
        QString Number;
    };

    QString FamilyName, GivenName;
    QList<Address> Addresses;
    QList<Telephone> Telephones;
    QStringList Emails;

    // The cards of a reply, each from "BEGIN:VCARD" through "END:VCARD"; text outside them is passed over.
    // A value is read in the character set its property names (ISO-8859-1 or UTF-8, the default).
    static QList<VCard> ReadAll(const QByteArray& reply);
};
