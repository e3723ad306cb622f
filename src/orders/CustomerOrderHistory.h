#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// The change history a customer order carries in its free data object.
class CustomerOrderHistory
{
public:
    // The data with one more change entry, stamped with the local time and the clerk; its other members
    // stay as they are.
    static QJsonObject WithChange(QJsonObject data, const QDateTime& at, const QString& An_Id,
                                  const QString& change);
};
