#pragma once

#include "frame/sidewindows/BackgroundBrowser.h"

// The background page in Qt WebEngine, in a profile of its own that keeps no cache.
class WebEngineBackgroundBrowserFactory final : public IBackgroundBrowserFactory
{
public:
    std::unique_ptr<IBackgroundBrowser> Create(QWidget* parent) override;
};
