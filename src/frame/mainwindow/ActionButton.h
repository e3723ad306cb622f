#pragma once

#include <functional>
#include <QPointer>
#include <QPushButton>

class QAction;

// A touch button that stands for an action: its caption, enabled state and visibility follow the action,
// and a click triggers it.
class ActionButton final : public QPushButton
{
    Q_OBJECT

public:
    ActionButton(const QString& objectName, QAction* action, QWidget* parent);

    // The button takes another action, as the toggle of the function groups does.
    void SetAction(QAction* action);

    // Visible only while the action is visible and this holds as well (a layout rule may hide it).
    void SetShownAlso(bool shown);
    // Visibility from the action by a rule of its own (e.g. "visible exactly when enabled").
    void SetVisibleRule(std::function<bool(const QAction&)> rule);

private:
    void follow();

    QPointer<QAction> action_;
    QMetaObject::Connection changed_;
    std::function<bool(const QAction&)> visibleRule_;
    bool shownAlso_ = true;
};
