#pragma once

#include <functional>
#include <QApplication>
#include <QPointer>
#include <QTimer>

// Runs the action on the first modal window of its type that ready accepts (a window shown again in another
// state is told apart from its first showing), then closes it unless the action did.
template <typename Window>
void whenModalWhere(std::function<bool(Window*)> ready, std::function<void(Window*)> action)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, ready, action] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !ready(window))
            return;
        poll->stop();
        poll->deleteLater();
        QPointer<Window> shown(window);
        action(window);
        if (shown && shown->isVisible())
            shown->reject();
    });
    poll->start(5);
}

// Runs the action once a modal window of that class is the active one; a window it leaves open is closed,
// so a failed step never hangs the run.
template <typename Window> void whenModal(std::function<void(Window*)> action)
{
    whenModalWhere<Window>([](Window*) { return true; }, std::move(action));
}
