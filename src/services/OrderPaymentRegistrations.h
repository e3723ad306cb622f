#pragma once

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/Money.h"

#include <functional>
#include <QString>
#include <QVariantList>

class TLogger;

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

// The payments on back-office orders that the back office has still to confirm: each written in the sale's
// save (ORDRE_LUMORA_BETALING with its record in LUMORA_OPERASJON) and sent after its commit by the sale,
// else by the back-office worker. An attempt is recorded as sent before it leaves; one whose answer never
// came is not sent again before the back office is asked whether the order holds it (a payment, not void, of
// that amount beyond those it held before the first attempt: payments carry no receipt number).
class OrderPaymentRegistrations
{
public:
    // How the back office is reached.
    struct Peer
    {
        // The payments of the registration's amount, not void, that its order holds; raises when the back
        // office cannot tell.
        std::function<int(const OrderPaymentRegistration&)> PaymentsOfAmount;
        // Sends one; true once the back office confirmed it. A refusal may raise.
        std::function<bool(const OrderPaymentRegistration&)> Send;
    };

    OrderPaymentRegistrations(db::Connection& shop, TLogger& logger,
                              const Clock& clock = SystemClock::instance());

    static const QString Operation;
    // The record's reference: "<receipt>/<order>".
    static QString Reference(qint64 Or_Id, int ProductOrderId);

    // The statements that write one in the sale's save: the payment and its record.
    static QString InsertSql();
    static QVariantList InsertValues(const OrderPaymentRegistration& registration, const QDateTime& at);
    static db::GroupedStatement RecordStatement(const OrderPaymentRegistration& registration,
                                                const QDateTime& at);
    // The statement that marks one as the payment of an offer the till made, and its values.
    static QString InsertOfferSql();
    static QVariantList InsertOfferValues(const OrderPaymentRegistration& registration);

    // Sends or asks about those not confirmed, of the receipt or of all receipts (Or_Id -1), oldest first;
    // the number still unconfirmed afterwards.
    int SendPending(const Peer& peer, qint64 Or_Id = -1);

private:
    void attempt(const Peer& peer, const OrderPaymentRegistration& registration);

    db::Connection& shop_;
    TLogger& logger_;
    const Clock& clock_;
};
