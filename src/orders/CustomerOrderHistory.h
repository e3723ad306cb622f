#pragma once

#include "backoffice/model/ApiJson.h"

#include <QDateTime>
#include <QString>

// The change history a customer order carries in its free data object.
class CustomerOrderHistory
{
public:
    // A copy of the data (an empty object for none) with one more change entry, stamped with the local time
    // and the clerk; the data given is left as it was, and its other members stay as they are.
    static ApiJsonObjectPtr WithChange(const ApiJsonObjectPtr& data, const QDateTime& at,
                                       const QString& An_Id, const QString& change);
};
