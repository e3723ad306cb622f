#pragma once

#include "frame/actionhandlers/Unavailable.h"

#include <optional>
#include <QString>

// How a run of the time clock ended.
struct TimeClockResult
{
    bool result = false;
    // With a false result: the user asked to clock in another shop database.
    bool DatabaseChangeRequest = false;
    // The employee chosen in the window.
    QString FAn_Id;
};

// The windows of staff and time registration.
class IStaffWindows
{
public:
    virtual ~IStaffWindows() = default;

    // TfrmTimereg, modal; AAn_Id empty for no preset employee.
    virtual TimeClockResult ExecuteTimereg(const QString& AAn_Id, bool changeDatabaseEnabled) = 0;
    // TfrmVelgDatabase with that caption: the chosen data-link file, none when cancelled.
    virtual std::optional<QString> ExecuteVelgDatabase(const QString& caption) = 0;
    // TfrmTimeGodkjenning, modeless; does nothing while it is open.
    virtual void ExecuteTimeGodkjenning() = 0;
    // TfrmAnsatt, the employee register, modal.
    virtual void ExecuteAnsatt() = 0;
};

class UnavailableStaffWindows final : public IStaffWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    TimeClockResult ExecuteTimereg(const QString&, bool) override
    {
        tell();
        return {};
    }
    std::optional<QString> ExecuteVelgDatabase(const QString&) override
    {
        tell();
        return std::nullopt;
    }
    void ExecuteTimeGodkjenning() override { tell(); }
    void ExecuteAnsatt() override { tell(); }
};
