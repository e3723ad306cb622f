#pragma once

// The main window's browser window, created on first use and then kept hidden. It comes with the browser
// subsystem; until then there is none to close.
class IBrowserWindow
{
public:
    virtual ~IBrowserWindow() = default;
    // Frees the browser window when it exists, then the browser engine.
    virtual void CloseBrowser() = 0;
};

class NoBrowserWindow final : public IBrowserWindow
{
public:
    void CloseBrowser() override {}
};
