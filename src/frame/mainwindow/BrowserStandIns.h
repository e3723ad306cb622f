/*
 * Supplies an empty widget where a browser page is expected; navigation does nothing.
 */
#pragma once

#include "frame/actions/BrowserEntries.h"
#include "frame/sidewindows/BackgroundBrowser.h"

#include <QPointer>
#include <QWidget>

// Without a web engine the background page stays blank.
class BlankBackgroundBrowser final : public IBackgroundBrowser
{
public:
    explicit BlankBackgroundBrowser(QWidget* parent)
        : widget_(new QWidget(parent))
    {}
    // The parent may delete the widget first. The QPointer is then null and the delete does
    // nothing, so the widget is not freed twice.
    ~BlankBackgroundBrowser() override { delete widget_.data(); }
    QWidget* Widget() override { return widget_; }
    void NavigateWithoutCache(const QString&) override {}

private:
    QPointer<QWidget> widget_;
};

class BlankBackgroundBrowsers final : public IBackgroundBrowserFactory
{
public:
    std::unique_ptr<IBackgroundBrowser> Create(QWidget* parent) override
    {
        return std::make_unique<BlankBackgroundBrowser>(parent);
    }
};
