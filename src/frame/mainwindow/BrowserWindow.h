#pragma once

// The main window's browser window, created on first use and then kept hidden.
class IBrowserWindow
{
public:
    virtual ~IBrowserWindow() = default;
    // Frees the browser window when it exists, then the browser engine.
    virtual void CloseBrowser() = 0;
};
