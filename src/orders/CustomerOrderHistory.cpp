#include "orders/CustomerOrderHistory.h"

#include <QJsonArray>

QJsonObject CustomerOrderHistory::WithChange(QJsonObject data, const QDateTime& at, const QString& An_Id,
                                             const QString& change)
{
    const QString historyKey = QStringLiteral("LumoraPosSiSHistory");
    const QString changesKey = QStringLiteral("Changes");
    QJsonObject history = data.value(historyKey).toObject();
    QJsonArray changes = history.value(changesKey).toArray();
    changes.append(QJsonObject{
        {QStringLiteral("Time"), at.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))},
        {QStringLiteral("EmployeeId"), An_Id},
        {QStringLiteral("Change"), change}});
    history.insert(changesKey, changes);
    data.insert(historyKey, history);
    return data;
}
