#pragma once

// A sound of the till: a new click-and-collect order came in, a product was not found.
class INewOrderSound
{
public:
    virtual ~INewOrderSound() = default;
    virtual void Play() = 0;
};

// Nothing is heard (tests, and a till without the panel).
class SilentNewOrderSound final : public INewOrderSound
{
public:
    void Play() override {}
};
