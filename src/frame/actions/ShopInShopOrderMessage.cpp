/*
 * Carries an order number to the main window through Qt's event queue. Post returns at once; the
 * payment starts when the event loop delivers the event, outside the poster's call.
 */
#include "frame/actions/ShopInShopOrderMessage.h"

#include <QCoreApplication>

ShopInShopOrderReceiver::ShopInShopOrderReceiver(Payment payment, QObject* parent)
    : QObject(parent)
    , payment_(std::move(payment))
{
    // Keeps the number free for this message alone.
    QEvent::registerEventType(ShopInShopOrderEvent::Type);
}

void ShopInShopOrderReceiver::Post(QObject* mainWindow, qint64 orderNumber)
{
    // The queue takes ownership and deletes the event, so it must come from new.
    QCoreApplication::postEvent(mainWindow, new ShopInShopOrderEvent(orderNumber));
}

bool ShopInShopOrderReceiver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != ShopInShopOrderEvent::Type)
        return QObject::eventFilter(watched, event);
    if (payment_)
        payment_(static_cast<ShopInShopOrderEvent*>(event)->OrderNumber());
    // True ends the delivery here, even without a payment callback.
    return true;
}

#include "moc_ShopInShopOrderMessage.cpp"
