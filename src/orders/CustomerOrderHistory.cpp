/*
 * Adds one entry to the list of changes kept under "LumoraPosSiSHistory" in an order's data. The
 * data and the history object are each copied and the list is rebuilt, so the new entry goes into
 * the copies and the caller gets the result back.
 */
#include "orders/CustomerOrderHistory.h"

namespace {

ApiJsonObjectPtr copyOf(const ApiJsonObjectPtr& object)
{
    return object ? std::make_shared<ApiJsonObject>(*object) : ApiJsonObject::create();
}

// Null both when the member is missing and when it is not an object; copyOf then starts an empty
// history.
ApiJsonObjectPtr objectMember(const ApiJsonObject& object, const QString& name)
{
    const ApiJsonValue* member = object.find(name);
    return member && member->type() == ApiJsonValue::Type::Object ? member->toObject() : nullptr;
}

} // namespace

ApiJsonObjectPtr CustomerOrderHistory::WithChange(const ApiJsonObjectPtr& data, const QDateTime& at,
                                                  const QString& An_Id, const QString& change)
{
    const QString historyKey = QStringLiteral("LumoraPosSiSHistory");
    const QString changesKey = QStringLiteral("Changes");
    ApiJsonObjectPtr result = copyOf(data);
    ApiJsonObjectPtr history = copyOf(objectMember(*result, historyKey));
    auto changes = ApiJsonArray::create();
    // Earlier entries keep their order and the new one goes last. A "Changes" that is not an array
    // is replaced.
    if (const ApiJsonValue* before = history->find(changesKey);
        before && before->type() == ApiJsonValue::Type::Array)
        for (const ApiJsonValue& entry : before->toArray()->items())
            changes->append(entry);
    auto entry = ApiJsonObject::create();
    entry->add(QStringLiteral("Time"),
               ApiJsonValue::string(at.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    entry->add(QStringLiteral("EmployeeId"), ApiJsonValue::string(An_Id));
    entry->add(QStringLiteral("Change"), ApiJsonValue::string(change));
    changes->append(ApiJsonValue::object(entry));
    history->set(changesKey, ApiJsonValue::array(changes));
    result->set(historyKey, ApiJsonValue::object(history));
    return result;
}
