#pragma once

#include "frame/fiscalsetup/SagioKort.h"

#include <functional>
#include <memory>

class IniAccess;
class QWidget;

// The main window's purse-card window: opened at start when "Sagio"/"Port" is above 0, stopped when the
// main window goes.
class SagioCardWindow
{
public:
    SagioCardWindow(ISagioKortFactory& factory, std::function<void(int milliseconds)> pauseWithEvents);
    ~SagioCardWindow();

    void Open(const IniAccess& configuration, QWidget* owner);
    // Null while there is none.
    ISagioKort* AfrmSagioKort() const { return window_.get(); }
    // The reader is suspended and the window closed before it is freed; the pause lets the reader's port
    // settle.
    void Stop();

private:
    ISagioKortFactory& factory_;
    std::function<void(int)> pauseWithEvents_;
    std::unique_ptr<ISagioKort> window_;
};
