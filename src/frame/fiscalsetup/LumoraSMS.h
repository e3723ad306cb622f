#pragma once

#include <memory>
#include <QString>

class ISettingsRow;

// The back-office SMS sender of the till's department and till.
class TLumoraSMS
{
public:
    TLumoraSMS(QString DepartmentId, QString CashPointId)
        : fDepartmentId(std::move(DepartmentId))
        , fCashPointId(std::move(CashPointId))
    {}

    const QString fDepartmentId;
    const QString fCashPointId;
};

// The main window's one sender, made on first use with the settings row's IN_AVDNR and IN_KASSENR as they
// are stored.
class LumoraSMSProperty
{
public:
    // The row is read only the first time.
    TLumoraSMS& LumoraSMS(const ISettingsRow& settings);

private:
    std::unique_ptr<TLumoraSMS> sender_;
};
