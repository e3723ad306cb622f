#pragma once

#include <functional>

// The payment screen disabled for one step of a tender, and enabled again however the step ends.
class ScreenDisabled
{
public:
    explicit ScreenDisabled(const std::function<void(bool)>& setEnabled)
        : setEnabled_(setEnabled)
    {
        if (setEnabled_)
            setEnabled_(false);
    }
    ~ScreenDisabled()
    {
        if (setEnabled_)
            setEnabled_(true);
    }
    ScreenDisabled(const ScreenDisabled&) = delete;
    ScreenDisabled& operator=(const ScreenDisabled&) = delete;

private:
    const std::function<void(bool)>& setEnabled_;
};
