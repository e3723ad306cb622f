#pragma once

#include <QString>

#include <functional>
#include <optional>

// One key row of a keyboard layout as it is stored.
struct KeyboardKeyRow
{
    int tag = 0;
    QString value;
    QString valueShift;
    QString valueAlt;
    QString valueShiftAlt;
    QString valueAltGr;
    QString valueShiftAltGr;
    bool visible = true;
};

// Where the full keyboard finds its layouts (the shop database on a till). Both reads raise an
// Exception when the store cannot be read.
class KeyboardLayoutSource
{
public:
    virtual ~KeyboardLayoutSource() = default;

    // The caption of the layout's space key; none when the layout does not exist.
    virtual std::optional<QString> spaceKeyCaption(int keyboardId) = 0;
    // Hands over the layout's key rows one by one, in the order they are read.
    virtual void readKeys(int keyboardId, const std::function<void(const KeyboardKeyRow&)>& onRow) = 0;
};
