#pragma once

#include "backoffice/model/CustomerQueryMessages.h"

#include <QString>
#include <QVariantMap>

// What the customer search makes of the text it was given: the mode the back-office API searches by, the
// request it sends, and the number and name pattern of a database search.
namespace CustomerSearchText {

enum class Mode
{
    Name,
    CustomerNo,
    Mobile,
    Email,
    DiscountCardId
};

// The mode the text asks for in API mode; the member number is only ever chosen by hand.
Mode ModeFor(const QString& text);

// The API's customer query for the text in the mode. A customer number that is not a whole number within
// the integer range raises, before anything is sent. aliasTypeId below 0 asks for no alias.
IapiCustomerQueryRequest ApiRequest(Mode mode, const QString& text, int aliasTypeId);

// A database search: the customer number the trimmed text is (0 when it is not a whole number) and the
// name pattern, "%" in front unless the name must begin with the text.
struct DatabaseCriteria
{
    qint64 number = 0;
    QString pattern;
};
DatabaseCriteria DatabaseSearch(const QString& text, bool mustBeginWith);

// The result-table row of one customer of the API's reply; a customer without a name raises.
QVariantMap RowOf(const TapiCustomerDto& customer, int aliasTypeId);

} // namespace CustomerSearchText
