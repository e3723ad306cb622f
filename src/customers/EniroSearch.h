#pragma once

#include "customers/VCard.h"

#include <optional>
#include <QList>
#include <QString>

// The phone-directory service ("InTouch"/"URL", "UserName", "Password"), asked by name or by number; it
// answers vCards. The account goes only over HTTPS with the certificate verified (plain HTTP only to a
// loopback address), so an address of another scheme is refused before anything is sent.
class TEniroSearch
{
public:
    TEniroSearch(QString url, QString password, QString userName);

    // Each raises on a refused address or a failed request; the cards of the last search stay then.
    void SearchByName(const QString& name);
    void SearchByNumber(const QString& number);

    int Count() const { return int(FListOfVCards.size()); }
    // The card at the index, each field reduced to the text after its first colon; none outside 0 to
    // Count() - 1.
    std::optional<VCard> GetVCard(int index) const;

    // "InTouch"/"URL" may carry the account: https, or http to a loopback address.
    static bool AllowedAddress(const QString& url);

private:
    void search(const char* criterion, const QString& value);

    const QString FeniroUrl;
    const QString FpassWord;
    const QString FuserName;
    QList<VCard> FListOfVCards;
};
