#pragma once

#include "frame/ui/KeyboardLayoutSource.h"

#include <QMap>
#include <QVector>

// The five layouts as a new shop database holds them, kept in memory for widget tests that need no
// database. Tests may change a layout before the keyboard reads it.
class SeededKeyboardLayouts final : public KeyboardLayoutSource
{
public:
    SeededKeyboardLayouts();

    std::optional<QString> spaceKeyCaption(int keyboardId) override;
    void readKeys(int keyboardId, const std::function<void(const KeyboardKeyRow&)>& onRow) override;

    QMap<int, QString> spaceCaptions;
    QMap<int, QVector<KeyboardKeyRow>> keys;
    // Reading the keys of a layout fails after this many rows; -1 never.
    int failAfterRows = -1;
};
