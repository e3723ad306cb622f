/*
 * Registers open windows and lists them by kind, dropping closed ones at each lookup.
 */
#include "frame/actionhandlers/ReusedWindows.h"

#include <algorithm>

void ReusedWindows::Add(const QString& kind, IModelessWindow& window)
{
    entries_.push_back({kind, &window, QPointer<QObject>(&window.Lifetime())});
}

QList<IModelessWindow*> ReusedWindows::Open(const QString& kind)
{
    // Must come first: once the lifetime object is gone, the raw window pointer may dangle.
    std::erase_if(entries_, [](const Entry& entry) { return entry.lifetime.isNull(); });
    QList<IModelessWindow*> open;
    for (const Entry& entry : entries_) {
        if (entry.kind == kind)
            open.append(entry.window);
    }
    return open;
}
