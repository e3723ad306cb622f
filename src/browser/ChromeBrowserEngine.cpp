/*
 * Opens the till's two kinds of browser window, both with the main window as parent. The Chromium
 * window works on the profile kept by CefLoader, so callers should ask Started first; the other
 * window uses no profile.
 */
#include "browser/ChromeBrowserEngine.h"

#include "browser/CefLoader.h"
#include "browser/ChromeBrowserFrm.h"
#include "browser/WebBrowser.h"
#include "frame/ui/MainWindowLink.h"

ChromeBrowserEngine::ChromeBrowserEngine(TLogger& logger)
    : logger_(logger)
{}

bool ChromeBrowserEngine::Started() const
{
    return CefLoader::GlobalCEFApp() != nullptr;
}

std::unique_ptr<IChromeBrowserFrm>
ChromeBrowserEngine::CreateChromeBrowserFrm(const ChromeBrowserOptions& options, const QRect& geometry)
{
    auto window = std::make_unique<TChromeBrowserFrm>(CefLoader::GlobalCEFApp(), options,
                                                      BridgeOrigins(options.ownAddresses),
                                                      MainWindowLink::window(), logger_);
    window->setGeometry(geometry);
    return window;
}

void ChromeBrowserEngine::ExecuteWebBrowser(const ChromeBrowserOptions& options, const QString& address)
{
    // The window lives only as long as this call.
    TfrmWebBrowser window(options, MainWindowLink::window());
    window.Execute(address);
}
