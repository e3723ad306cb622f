#pragma once

#include <QObject>
#include <QVariant>

// The integer every control of a window may carry for its window's own use (a key's number, a
// reason id, a "may take the focus" bit). Kept as the dynamic property "tag".
namespace Tag {

inline int of(const QObject* object)
{
    return object ? object->property("tag").toInt() : 0;
}

inline void set(QObject* object, int tag)
{
    object->setProperty("tag", tag);
}

} // namespace Tag
