#pragma once

#include <QString>

#include <deque>

// One key of the full keyboard as its layout defines it: the text it types for each modifier state.
class TKeyItem
{
public:
    int Tag = 0;
    QString Value;
    QString ValueShift;
    QString ValueAlt;
    QString ValueShiftAlt;
    QString ValueAltGr;
    QString ValueShiftAltGr;
    bool Visible = true;

    // AltGr decides first (Alt does not count with it), then Shift+Alt, Alt, Shift, none.
    QString GetKeyValue(bool Shift, bool Alt, bool AltGr) const;
};

class TKeyCollection
{
public:
    TKeyItem& Add();
    int Count() const { return int(items_.size()); }

    // The first key with that tag; null when there is none.
    const TKeyItem* GetKeyItemByTag(int ATag) const;
    // That key's text for the modifiers; empty when there is no such key.
    QString GetValueByTag(int ATag, bool Shift, bool Alt, bool AltGr) const;

private:
    std::deque<TKeyItem> items_;
};
