#pragma once

#include <functional>
#include <QEvent>
#include <QObject>

// The message by which the browser window hands the main window a shop-in-shop order number to pay.
class ShopInShopOrderEvent : public QEvent
{
public:
    static constexpr QEvent::Type Type = QEvent::Type(0x8C01);

    explicit ShopInShopOrderEvent(qint64 orderNumber)
        : QEvent(Type)
        , orderNumber_(orderNumber)
    {}
    qint64 OrderNumber() const { return orderNumber_; }

private:
    qint64 orderNumber_;
};

// Installed on the main window: starts the payment of each order number that arrives.
class ShopInShopOrderReceiver : public QObject
{
    Q_OBJECT
public:
    using Payment = std::function<void(qint64 orderNumber)>;

    explicit ShopInShopOrderReceiver(Payment payment, QObject* parent = nullptr);

    // Posts the message to the main window.
    static void Post(QObject* mainWindow, qint64 orderNumber);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Payment payment_;
};
