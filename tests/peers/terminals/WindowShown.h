#pragma once

#include <functional>
#include <QEvent>
#include <QTimer>
#include <QWidget>

// Runs the action once, from the modal loop of the window that was just shown, so a test acts on a
// window that a driver shows and waits in.
inline void whenShown(QWidget& window, std::function<void()> action)
{
    struct ShowFilter final : QObject
    {
        std::function<void()> action;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && action) {
                QTimer::singleShot(0, watched, std::exchange(action, {}));
                deleteLater();
            }
            return false;
        }
    };
    auto* filter = new ShowFilter;
    filter->action = std::move(action);
    filter->setParent(&window);
    window.installEventFilter(filter);
}
