#pragma once

// The till's sounds: a wave held in memory, played without waiting.
class Sound
{
public:
    virtual ~Sound() = default;
    virtual void PlayItemNotFound() = 0;
};
