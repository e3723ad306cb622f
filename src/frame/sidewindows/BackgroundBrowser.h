#pragma once

#include <memory>
#include <QString>

class QWidget;

// A web-browser control for the main window's background page.
class IBackgroundBrowser
{
public:
    virtual ~IBackgroundBrowser() = default;
    virtual QWidget* Widget() = 0;
    // Loads the page from the server, never from a cache.
    virtual void NavigateWithoutCache(const QString& url) = 0;
};

class IBackgroundBrowserFactory
{
public:
    virtual ~IBackgroundBrowserFactory() = default;
    virtual std::unique_ptr<IBackgroundBrowser> Create(QWidget* parent) = 0;
};
