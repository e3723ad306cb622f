#pragma once

#include "frame/actionhandlers/Unavailable.h"

// The windows of the messaging subsystem.
class IMessagingWindows
{
public:
    virtual ~IMessagingWindows() = default;

    // TfrmMailMain: the mail, modal.
    virtual void ExecuteMailMain() = 0;
};

class UnavailableMessagingWindows final : public IMessagingWindows, private UnavailableWindows
{
public:
    using UnavailableWindows::UnavailableWindows;

    void ExecuteMailMain() override { tell(); }
};
