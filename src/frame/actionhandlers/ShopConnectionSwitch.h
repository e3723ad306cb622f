#pragma once

#include <QString>

// The data module's connection to the shop database, switched to another shop's database for a while.
class IShopConnectionSwitch
{
public:
    virtual ~IShopConnectionSwitch() = default;

    virtual QString ConnectionString() const = 0;
    // Closes the connection, gives it the connection string and opens it; raises when it cannot open.
    virtual void Reconnect(const QString& connectionString) = 0;
};
