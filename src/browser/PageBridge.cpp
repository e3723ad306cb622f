/*
 * Sorts the page's messages by name into order numbers and barcodes and acts on them through the
 * Host functions; other names are ignored.
 */
#include "browser/PageBridge.h"

#include "browser/BarcodeKeystrokes.h"
#include "frame/log/Logger.h"

PageBridge::PageBridge(Host host, TLogger& logger)
    : host_(std::move(host))
    , logger_(logger)
{}

void PageBridge::Reset()
{
    // -1 stands for no number, so the next one reported counts as new.
    fShopInhopOrderNumber = -1;
    fMessageSentShopInhopOrderNumber = -1;
}

void PageBridge::OnProcessMessage(const QString& name, const QString& text)
{
    if (name == QLatin1String("newShopInShopOrderNumber"))
        orderNumber(text);
    else if (name == QLatin1String("barcodeBridgeNotAvailable"))
        barcode(text);
}

void PageBridge::orderNumber(const QString& text)
{
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (!isNumber) {
        logger_.LogWarning(QStringLiteral("Klarte ikke å omforme {OrderNumber} til et nummer"), {text});
        return;
    }
    fShopInhopOrderNumber = number;
    if (number == -1 || number == fMessageSentShopInhopOrderNumber)
        return;
    // Remembered before the hand-over, so a page that reports 42 twice in a row causes one
    // hand-over. Reset forgets it.
    fMessageSentShopInhopOrderNumber = number;
    host_.leavePage();
    host_.handOver(number);
}

void PageBridge::barcode(const QString& text)
{
    if (text.isEmpty())
        return;
    if (!BarcodeKeystrokes::Type(text, host_.focusedField()))
        logger_.LogWarning(QStringLiteral("Klarte ikke å sende strekkode %s til tastaturet")
                               .replace(QLatin1String("%s"), text));
}
