#pragma once

#include <functional>
#include <QString>

class QWidget;
class TLogger;

// The Chromium window's side of the bridge: a shop-in-shop order number reported by the page is handed to
// the main window once per number and load; a barcode is typed into the focused field.
class PageBridge
{
public:
    struct Host
    {
        // Leaves the page (posted, so it runs after the current event).
        std::function<void()> leavePage;
        // Posts the number to the main window.
        std::function<void(qint64 orderNumber)> handOver;
        // The field with the keyboard focus.
        std::function<QWidget*()> focusedField;
    };

    PageBridge(Host host, TLogger& logger);

    // A main-frame load ended well: numbers shown again are handed over again.
    void Reset();
    void OnProcessMessage(const QString& name, const QString& text);

    qint64 fShopInhopOrderNumber = -1;
    qint64 fMessageSentShopInhopOrderNumber = -1;

private:
    void orderNumber(const QString& text);
    void barcode(const QString& text);

    Host host_;
    TLogger& logger_;
};
