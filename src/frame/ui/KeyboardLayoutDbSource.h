#pragma once

#include "frame/ui/KeyboardLayoutSource.h"

namespace db {
class Connection;
}

// The keyboard layouts of the shop database (tables Keyboard and KeyboardKey).
class KeyboardLayoutDbSource final : public KeyboardLayoutSource
{
public:
    explicit KeyboardLayoutDbSource(db::Connection& connection)
        : connection_(connection)
    {}

    std::optional<QString> spaceKeyCaption(int keyboardId) override;
    void readKeys(int keyboardId, const std::function<void(const KeyboardKeyRow&)>& onRow) override;

private:
    db::Connection& connection_;
};
