/*
 * Builds one QAction per designed action and keeps a copy of each state beside it. Captions are
 * set at construction; visibility, enabled state and tag reach the actions only when Apply runs.
 */
#include "frame/mainwindow/MainWindowActions.h"

#include <QAction>
#include <QWidget>

MainWindowActions::MainWindowActions(QWidget& owner)
    : states_(ActionSwitches::Designed())
{
    for (auto state = states_.cbegin(); state != states_.cend(); ++state) {
        auto* action = new QAction(state->caption, &owner);
        action->setObjectName(state.key());
        owner.addAction(action);
        actions_.insert(state.key(), action);
    }
}

void MainWindowActions::Apply(const ActionStates& states)
{
    for (auto state = states.cbegin(); state != states.cend(); ++state) {
        QAction* action = Find(state.key());
        // A name outside the designed list is skipped before the insert below, so States() never
        // gains a key without an action.
        if (!action)
            continue;
        action->setText(state->caption);
        action->setVisible(state->visible);
        action->setEnabled(state->enabled);
        action->setData(state->tag);
        states_.insert(state.key(), state.value());
    }
}

void MainWindowActions::OnTriggered(const QString& name, std::function<void()> handler)
{
    // The action is also the connection's context, so the handler goes when it does; a second call
    // adds a handler and keeps the first.
    if (QAction* action = Find(name))
        QObject::connect(action, &QAction::triggered, action, [handler = std::move(handler)] { handler(); });
}

QAction* MainWindowActions::Find(const QString& name) const
{
    return actions_.value(name, nullptr);
}
