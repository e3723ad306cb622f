/*
 * Keeps a push button in step with a QAction: a change signal, a new action or a new rule runs
 * follow, which sets caption, enabled state and visibility afresh.
 */
#include "frame/mainwindow/ActionButton.h"

#include <QAction>

ActionButton::ActionButton(const QString& objectName, QAction* action, QWidget* parent)
    : QPushButton(parent)
    , visibleRule_([](const QAction& bound) { return bound.isVisible(); })
{
    setObjectName(objectName);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        // The QPointer turns null when the action is deleted, so a later click does nothing.
        if (action_)
            action_->trigger();
    });
    SetAction(action);
}

void ActionButton::SetAction(QAction* action)
{
    // Otherwise the previous action's changes would still run follow. On the first call there is
    // no connection and this has no effect.
    disconnect(changed_);
    action_ = action;
    if (action_)
        changed_ = connect(action_, &QAction::changed, this, &ActionButton::follow);
    follow();
}

void ActionButton::SetShownAlso(bool shown)
{
    shownAlso_ = shown;
    follow();
}

void ActionButton::SetVisibleRule(std::function<bool(const QAction&)> rule)
{
    visibleRule_ = std::move(rule);
    follow();
}

void ActionButton::follow()
{
    if (!action_) {
        hide();
        return;
    }
    setText(action_->text());
    setEnabled(action_->isEnabled());
    setVisible(shownAlso_ && visibleRule_(*action_));
}

#include "moc_ActionButton.cpp"
