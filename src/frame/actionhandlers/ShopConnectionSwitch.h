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

// The connection string of a data-link file.
inline QString DataLinkConnectionString(const QString& udlFile)
{
    return QStringLiteral("FILE NAME=") + udlFile;
}

class TdmMainForm;

// The data module's connection, named by its data-link file.
class DataModuleConnectionSwitch final : public IShopConnectionSwitch
{
public:
    explicit DataModuleConnectionSwitch(TdmMainForm& dataModule)
        : dataModule_(dataModule)
    {}

    QString ConnectionString() const override;
    // Anything but a data-link file is refused: the connection string names nothing else here.
    void Reconnect(const QString& connectionString) override;

private:
    TdmMainForm& dataModule_;
};
