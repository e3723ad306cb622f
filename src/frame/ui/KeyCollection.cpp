/*
 * Keeps the keys in the order they were added and finds a key's text by a linear search on its
 * tag, then by the modifiers.
 */
#include "frame/ui/KeyCollection.h"

QString TKeyItem::GetKeyValue(bool Shift, bool Alt, bool AltGr) const
{
    if (AltGr)
        return Shift ? ValueShiftAltGr : ValueAltGr;
    // Tested before the single modifiers, since either of them would also match this combination.
    if (Shift && Alt)
        return ValueShiftAlt;
    if (Alt)
        return ValueAlt;
    if (Shift)
        return ValueShift;
    return Value;
}

TKeyItem& TKeyCollection::Add()
{
    // Adding at the end of a deque leaves earlier references valid.
    return items_.emplace_back();
}

const TKeyItem* TKeyCollection::GetKeyItemByTag(int ATag) const
{
    for (const TKeyItem& item : items_) {
        if (item.Tag == ATag)
            return &item;
    }
    return nullptr;
}

QString TKeyCollection::GetValueByTag(int ATag, bool Shift, bool Alt, bool AltGr) const
{
    const TKeyItem* item = GetKeyItemByTag(ATag);
    return item ? item->GetKeyValue(Shift, Alt, AltGr) : QString();
}
