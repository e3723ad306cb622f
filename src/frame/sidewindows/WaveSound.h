#pragma once

#include "frame/sidewindows/NewOrderSound.h"

#include <memory>
#include <QString>

class QSoundEffect;

// One of the program's wave resources, loaded once and played from memory without waiting. A sound that
// is missing, or a machine without an audio device, stays silent.
class WaveSound final : public INewOrderSound
{
public:
    // "click_and_collect", "item_not_found".
    explicit WaveSound(const QString& resourceName);
    ~WaveSound() override;

    void Play() override;
    // The resource was found.
    bool HasSound() const { return effect_ != nullptr; }

private:
    std::unique_ptr<QSoundEffect> effect_;
};
