#pragma once

#include <QString>

// What the action rules ask of the main window itself.
class IMainWindowServices
{
public:
    virtual ~IMainWindowServices() = default;

    // actiHideFunctionGroups: the group box closes on its first page.
    virtual void HideFunctionGroups() = 0;
    // The automatic logout starts afresh: no logout time remembered.
    virtual void ResetLastLogoutTime() = 0;
    // The main window's action of that name is enabled / visible (e.g. "actiEkspedere").
    virtual bool ActionEnabled(const QString& action) const = 0;
    virtual bool ActionVisible(const QString& action) const = 0;
    // Runs the action as its button would.
    virtual void RunAction(const QString& action) = 0;
};
