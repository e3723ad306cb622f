#pragma once

#include "timeclock/DatabaseItem.h"

#include <memory>
#include <QStringList>
#include <vector>

class Clock;
class IniAccess;

// The shop databases one time clock serves ("Timelog"/"MultipleDatabaseUDLFiles"), the till's own first.
class TDatabaseCollection
{
public:
    explicit TDatabaseCollection(const Clock& clock);

    // The configured data-link files, upper-cased, with "LUMORAPOS.UDL" first when it is not named.
    static QStringList UDLFileList(const IniAccess& ini);

    // One item per configured file, found in the folder.
    void BuildList(const IniAccess& ini, const QString& folder);
    const std::vector<std::unique_ptr<TDatabaseItem>>& Items() const { return items_; }

    // Reads where the employee stands in every database.
    void SetAn_Id(const QString& An_Id);
    // The data-link file (as found) of the first database the employee is stamped in, else the till's own.
    QString CurrentUDLFile() const;

    // Clocks the employee out of every other database, given by its connection string, the employee is
    // stamped in. Each database is tried; the first failure is raised once all were.
    void ClockOutOthers(const QString& ConnectionString);

private:
    const Clock& clock_;
    std::vector<std::unique_ptr<TDatabaseItem>> items_;
};
