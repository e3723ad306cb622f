/*
 * Turns typed search text into an API request or database criteria, and an API customer into a
 * result row. In API mode ModeFor() can supply the mode that ApiRequest() needs. The alias type
 * given to ApiRequest() should also go to RowOf(), which picks the alias by it. The functions keep
 * no state between calls.
 */
#include "customers/CustomerSearchText.h"

#include "frame/Exception.h"

#include <limits>

namespace CustomerSearchText {

namespace {

// Accepts ASCII digits alone, so a sign, a space or digits of another script make the text a
// non-number; empty text is not a number either.
bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString textOf(const TNullable<QString>& value)
{
    return value.GetValueOrDefault(QString());
}

} // namespace

Mode ModeFor(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Mode::Name;
    if (text.contains(QLatin1Char('@')))
        return Mode::Email;
    // Eight digits are taken as a mobile number, any other count as a customer number: "12345678"
    // gives Mobile, "1234567" gives CustomerNo, and "+1234567" falls through to Name.
    if (allDigits(text))
        return text.size() == 8 ? Mode::Mobile : Mode::CustomerNo;
    return Mode::Name;
}

IapiCustomerQueryRequest ApiRequest(Mode mode, const QString& text, int aliasTypeId)
{
    auto request = std::make_shared<TapiCustomerQueryRequest>();
    switch (mode) {
    case Mode::CustomerNo: {
        bool whole = false;
        // Parsed as 64 bits so that the range test sees the real value: 3000000000 parses but is
        // refused. Letters, or more digits than 64 bits hold, leave whole false.
        const qint64 number = text.trimmed().toLongLong(&whole);
        if (!whole || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            throw Exception(QStringLiteral("'%1' er ikke et gyldig kundenummer").arg(text));
        request->CustomerIds = QList<int>{int(number)};
        break;
    }
    case Mode::Mobile:
        request->MobilePhone = text;
        break;
    case Mode::Email:
        request->EmailContains = text;
        break;
    case Mode::DiscountCardId:
        request->DiscountCardId = text;
        break;
    case Mode::Name:
        request->NameContains = text;
        break;
    }
    if (aliasTypeId >= 0) {
        request->CustomerAliasRequest = std::make_shared<TapiCustomerAliasRequest>();
        request->CustomerAliasRequest->CustomerAliasTypeIds = QList<int>{aliasTypeId};
    }
    return request;
}

DatabaseCriteria DatabaseSearch(const QString& text, bool mustBeginWith)
{
    const QString trimmed = text.trimmed();
    DatabaseCriteria criteria;
    if (allDigits(trimmed)) {
        bool fits = false;
        const qint64 number = trimmed.toLongLong(&fits);
        criteria.number = fits ? number : 0;
    }
    // "12" gives number 12 and the pattern "%12%", or "12%" when the name must begin with it. The
    // number comes from the trimmed text, the pattern from the text as given.
    criteria.pattern = (mustBeginWith ? QString() : QStringLiteral("%")) + text + QLatin1Char('%');
    return criteria;
}

QVariantMap RowOf(const TapiCustomerDto& customer, int aliasTypeId)
{
    QVariantMap row;
    row.insert(QStringLiteral("Ku_Id"), customer.Id);
    row.insert(QStringLiteral("Ku_Navn"), customer.Name.GetValue());
    row.insert(QStringLiteral("Ku_Status"),
               customer.Blocked ? QStringLiteral("SPERRET") : QStringLiteral("OK"));
    row.insert(QStringLiteral("Ku_Telefon"), textOf(customer.PhoneNumber));
    row.insert(QStringLiteral("Ku_Epost"), textOf(customer.EmailAddress));
    row.insert(QStringLiteral("Ku_Adresse1"), textOf(customer.PostStreet));
    row.insert(QStringLiteral("Ku_Adresse2"), textOf(customer.AddressInfo));
    row.insert(QStringLiteral("Ku_Po_Id"), textOf(customer.PostCode));
    row.insert(QStringLiteral("Ku_Po_Navn"), textOf(customer.PostCity));
    // No balance is taken from the API's customer; the null value keeps the column present in the
    // row.
    row.insert(QStringLiteral("Ku_Saldo"), QVariant());
    row.insert(QStringLiteral("Ku_Preview"), textOf(customer.PostStreet) + QLatin1Char(' ') +
                                                 textOf(customer.AddressInfo) + QLatin1Char(' ') +
                                                 textOf(customer.PostCode).trimmed() + QLatin1Char(' ') +
                                                 textOf(customer.PostCity).trimmed());
    row.insert(QStringLiteral("Ku_Mobil"), textOf(customer.MobilePhone));
    row.insert(QStringLiteral("Ku_Bb_Id"), textOf(customer.PaymentId));
    row.insert(QStringLiteral("Ku_Type"), customer.TypeId);
    QString alias;
    // The first alias of the wanted type that is not blank wins; null entries are skipped, and
    // without a match Kua_Id is an empty string.
    if (customer.CustomerAliases)
        for (const IapiCustomerAliasDto& entry : *customer.CustomerAliases)
            if (entry && entry->CustomerAliasTypeId == aliasTypeId &&
                !textOf(entry->Id).trimmed().isEmpty()) {
                alias = textOf(entry->Id);
                break;
            }
    row.insert(QStringLiteral("Kua_Id"), alias);
    row.insert(QStringLiteral("Ku_La_Id"), textOf(customer.CountryCode));
    return row;
}

} // namespace CustomerSearchText
