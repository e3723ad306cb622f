/*
 * Answers the start rules' questions from the database; a settings query without a row gives a
 * null value.
 */
#include "frame/actions/SaleStartRules.h"

#include "frame/data/Lookups.h"
#include "frame/data/MyQuery.h"

int ShopParkedOrders::ParkedOrderCount()
{
    return Functions::GetParkedOrderCount(connection_);
}

QVariant QuerySettingsRow::Value(const QString& column) const
{
    if (query_.IsEmpty())
        return {};
    return query_.FieldByName(column);
}
