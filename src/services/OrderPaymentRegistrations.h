#pragma once

#include "frame/Clock.h"
#include "frame/Money.h"

#include <functional>
#include <QString>
#include <QVariantList>

class TLogger;

namespace db {
class Connection;
}

// A payment taken at the till on a back-office order (negative: paid back).
struct OrderPaymentRegistration
{
    qint64 Or_Id = 0; // the receipt
    int ProductOrderId = 0;
    Money Amount;
    QString Notes;
    // The till made the order as an offer from this receipt: it becomes an order before the payment is sent.
    bool ClearsOffer = false;
};

// The payments on back-office orders that the back office has still to confirm (ORDRE_LUMORA_BETALING).
// They are written in the sale's save and sent after its commit; one that fails stays and is sent again by
// the back-office worker until confirmed. Each attempt is claimed in the table before it is sent, so two
// senders never send the same one at once; an attempt whose outcome was never recorded (the program ended
// in between) is sent again once it is old, and that repeat is logged.
class OrderPaymentRegistrations
{
public:
    // Sends one; true once the back office confirmed it. A refusal may raise.
    using Send = std::function<bool(const OrderPaymentRegistration&)>;

    OrderPaymentRegistrations(db::Connection& shop, TLogger& logger,
                              const Clock& clock = SystemClock::instance());

    // The statement that writes one in the sale's save, and its values.
    static QString InsertSql();
    static QVariantList InsertValues(const OrderPaymentRegistration& registration, const QDateTime& at);
    // The statement that marks one as the payment of an offer the till made, and its values.
    static QString InsertOfferSql();
    static QVariantList InsertOfferValues(const OrderPaymentRegistration& registration);

    // Sends those not confirmed, of the receipt or of all receipts (Or_Id -1), oldest first; the number
    // still unconfirmed afterwards.
    int SendPending(const Send& send, qint64 Or_Id = -1);

    // An attempt without outcome counts as lost after this long.
    static constexpr int LostAttemptSeconds = 300;

private:
    bool claim(qint64 Or_Id, int ProductOrderId, int attempts);

    db::Connection& shop_;
    TLogger& logger_;
    const Clock& clock_;
};
