#pragma once

#include "frame/actions/ActionSwitches.h"

#include <functional>
#include <QHash>
#include <QString>

class QAction;
class QWidget;

// The main window's action list: one QAction per designed action, named and captioned, whose visibility,
// enabled state and caption follow the switches.
class MainWindowActions
{
public:
    // The actions are children of owner and added to it, so their shortcuts work in that window.
    explicit MainWindowActions(QWidget& owner);

    void Apply(const ActionStates& states);
    // Runs handler, on the main window, each time the action triggers.
    void OnTriggered(const QString& name, std::function<void()> handler);

    // Null for a name that is not in the list.
    QAction* Find(const QString& name) const;
    const ActionStates& States() const { return states_; }

private:
    QHash<QString, QAction*> actions_;
    ActionStates states_;
};
