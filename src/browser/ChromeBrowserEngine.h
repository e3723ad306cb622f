#pragma once

#include "frame/mainwindow/MainWindowBrowsers.h"

class TLogger;

// The browser engine of the till: started at program start when its files lie beside the program. Its
// Chromium window hands order numbers to the main window. The system-browser window runs without it too.
class ChromeBrowserEngine final : public IBrowserEngine
{
public:
    explicit ChromeBrowserEngine(TLogger& logger);

    bool Started() const override;
    std::unique_ptr<IChromeBrowserFrm> CreateChromeBrowserFrm(const ChromeBrowserOptions& options,
                                                              const QRect& geometry) override;
    void ExecuteWebBrowser(const ChromeBrowserOptions& options, const QString& address) override;
    void Shutdown() override {}

private:
    TLogger& logger_;
};
