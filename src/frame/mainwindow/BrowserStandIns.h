#pragma once

#include "frame/actions/BrowserEntries.h"

// Until the browser windows are part of the program, pages open nowhere.
class NoBrowserHost final : public IBrowserHost
{
public:
    bool EmbeddedEngineStarted() const override { return false; }
    void OpenEmbedded(const QString&) override {}
    void RunSystemBrowser() override {}
};

// Until the current-user frame is part of the program, nobody is logged in to the back office.
class NoWebLogin final : public IWebLogin
{
public:
    bool LoginActionEnabled() const override { return false; }
    void RunLoginAction() override {}
    QString Token() override { return {}; }
    bool LoggedIn() const override { return false; }
    std::optional<QString> InternalCustomerId() override { return std::nullopt; }
};
