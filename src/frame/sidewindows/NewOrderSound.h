#pragma once

// The sound that tells the shop a new click-and-collect order came in.
class INewOrderSound
{
public:
    virtual ~INewOrderSound() = default;
    virtual void Play() = 0;
};

// Until the till has its sounds: nothing is heard.
class SilentNewOrderSound final : public INewOrderSound
{
public:
    void Play() override {}
};
