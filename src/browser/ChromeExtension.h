#pragma once

#include "browser/BridgeOrigins.h"

#include <QObject>
#include <QString>

class QWebChannel;
class QWebEnginePage;

// The page's end of the bridge: the two functions of `myextension`, reached through the page's web channel.
// Each call of a page becomes one process message with its text.
class TChromeExtensionHandler : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE void sendresulttobrowser(const QString& text);
    Q_INVOKABLE void barcodeBridgeNotAvailable(const QString& text);

Q_SIGNALS:
    // "newShopInShopOrderNumber" or "barcodeBridgeNotAvailable", with the page's text.
    void processMessage(const QString& name, const QString& text);
};

// Gives the pages of one browser `myextension`: a script in the page's own world defines it for documents of
// an allowed origin only and hands each text call to a script in the till's world, which holds the web
// channel, queues the calls made before the channel is ready and checks the origin once more.
namespace ChromeExtension {

void Install(QWebEnginePage& page, const BridgeOrigins& origins, TChromeExtensionHandler& handler);

} // namespace ChromeExtension
