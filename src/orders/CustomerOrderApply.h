#pragma once

#include "backoffice/model/ProductOrderMessages.h"
#include "orders/CustomerOrderEditLine.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The customer order as it is sent after editing: a copy of the order read, whose lines are the editor's
// (lines deleted there are left out) and whose data carries one more change entry when the change text is
// not blank. The order read is left as it was, so a save that fails leaves no entry behind.
class CustomerOrderApply
{
public:
    static IapiProductOrderDto Changed(const TapiProductOrderDto& order,
                                       const QList<CustomerOrderEditLine>& lines, const QString& changes,
                                       const QString& An_Id, const QDateTime& now);
};
