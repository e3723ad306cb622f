/*
 * Turns a pending request flag into at most one sale start per timer tick.
 */
#pragma once

#include <functional>

// The 100 ms timer that opens the next sale after a completed or parked one ("General"/"AutoNewOrder").
class AutoNewOrderRule
{
public:
    struct Host
    {
        std::function<void()> enableRightPanel;
        std::function<bool()> mainWindowIsActive;
        std::function<void()> runSaleAction;
    };

    explicit AutoNewOrderRule(Host host)
        : host_(std::move(host))
    {}

    bool AutoNewOrderRequested() const { return requested_; }
    void SetAutoNewOrderRequested(bool requested) { requested_ = requested; }

    void timAutoNewOrderTimer()
    {
        if (!requested_)
            return;
        // Cleared before the callbacks, so a request made while they run waits for the next tick.
        // If the main window is not active, the panel is enabled but the request is used up
        // without a sale.
        requested_ = false;
        host_.enableRightPanel();
        if (host_.mainWindowIsActive())
            host_.runSaleAction();
    }

private:
    Host host_;
    bool requested_ = false;
};
