/*
 * Carries text from a web page to the program through two script worlds. A call on
 * window.myextension becomes a DOM event, the script in the application world hears it and passes
 * it over the web channel, and TChromeExtensionHandler turns it into processMessage. Install sets
 * up the channel and the scripts for one page. The function and event names are repeated in both
 * scripts and in the handler, so they must change together.
 */
#include "browser/ChromeExtension.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

// PageBridge::OnProcessMessage compares against these same texts, so a change here must be made
// there too.
const QString orderNumberMessage = QStringLiteral("newShopInShopOrderNumber");
const QString barcodeMessage = QStringLiteral("barcodeBridgeNotAvailable");

// The page's world: only the text of a call crosses over, as a DOM event; anything else is dropped and the
// call yields undefined.
const char pageWorldSource[] = R"JS(
(function() {
  var allowed = %1;
  if (allowed.indexOf(window.location.origin) < 0)
    return;
  function relay(name) {
    return function(a) {
      if (typeof a === 'string')
        document.dispatchEvent(new CustomEvent('lumora-bridge-' + name, { detail: a }));
      return undefined;
    };
  }
  window.myextension = {
    sendresulttobrowser: relay('sendresulttobrowser'),
    barcodeBridgeNotAvailable: relay('barcodeBridgeNotAvailable')
  };
})();
)JS";

// Other scripts of the page can send these DOM events as well, so the detail's type is tested
// again here. A call made before the channel is ready waits as a pair such as
// ['sendresulttobrowser', '123'] and is replayed in order once bridge is set.
const char tillWorldSource[] = R"JS(
(function() {
  var allowed = %1;
  if (allowed.indexOf(window.location.origin) < 0)
    return;
  var bridge = null;
  var waiting = [];
  function deliver(name, text) {
    if (bridge)
      bridge[name](text);
    else
      waiting.push([name, text]);
  }
  ['sendresulttobrowser', 'barcodeBridgeNotAvailable'].forEach(function(name) {
    document.addEventListener('lumora-bridge-' + name, function(event) {
      if (typeof event.detail === 'string')
        deliver(name, event.detail);
    });
  });
  new QWebChannel(qt.webChannelTransport, function(channel) {
    bridge = channel.objects.myextension;
    waiting.forEach(function(call) { bridge[call[0]](call[1]); });
    waiting = [];
  });
})();
)JS";

QString webChannelLibrary()
{
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(library.readAll());
}

// Injection at document creation puts the scripts in place before the page's own code runs. They
// run in subframes too, where window.location is the frame's own, so each frame is tested by its
// own origin.
QWebEngineScript script(const QString& name, const QString& source, quint32 world)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    return script;
}

} // namespace

// The till's script calls this by its name over the channel, so renaming it breaks the call
// without a compile error.
void TChromeExtensionHandler::sendresulttobrowser(const QString& text)
{
    Q_EMIT processMessage(orderNumberMessage, text);
}

void TChromeExtensionHandler::barcodeBridgeNotAvailable(const QString& text)
{
    Q_EMIT processMessage(barcodeMessage, text);
}

namespace ChromeExtension {

void Install(QWebEnginePage& page, const BridgeOrigins& origins, TChromeExtensionHandler& handler)
{
    // A compact JSON array is also a valid JavaScript array, so it can replace %1 as it stands.
    // The list is fixed at this moment; origins added later do not reach scripts already
    // installed.
    const QString allowed = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(origins.Origins())).toJson(QJsonDocument::Compact));
    // The page owns the channel, but the channel does not own the handler.
    auto* channel = new QWebChannel(&page);
    channel->registerObject(QStringLiteral("myextension"), &handler);
    page.setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    // The library goes in ahead of the bridge script, which uses QWebChannel as soon as it runs.
    QWebEngineScriptCollection& scripts = page.scripts();
    scripts.insert(
        script(QStringLiteral("lumora-webchannel"), webChannelLibrary(), QWebEngineScript::ApplicationWorld));
    scripts.insert(script(QStringLiteral("lumora-bridge"), QString::fromLatin1(tillWorldSource).arg(allowed),
                          QWebEngineScript::ApplicationWorld));
    scripts.insert(script(QStringLiteral("myextension"), QString::fromLatin1(pageWorldSource).arg(allowed),
                          QWebEngineScript::MainWorld));
}

} // namespace ChromeExtension

#include "moc_ChromeExtension.cpp"
