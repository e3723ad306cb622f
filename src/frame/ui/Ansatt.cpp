/*
 * Keeps a list of ids, each stamped with the injected clock's time when added, and searches it
 * from the front.
 */
#include "frame/ui/Ansatt.h"

TAnsattItem& TAnsatt::Add(const QString& An_Id)
{
    TAnsattItem& item = items_.emplace_back();
    item.An_Id = An_Id;
    item.InformedTime = clock_.now();
    return item;
}

const TAnsattItem* TAnsatt::FindByAnId(const QString& An_Id) const
{
    for (const TAnsattItem& item : items_) {
        if (item.An_Id == An_Id)
            return &item;
    }
    return nullptr;
}
