#pragma once

#include "sales/OrderPaymentDue.h"
#include "sales/PaymentScreenPort.h"

#include <QList>
#include <QString>

class ReceiptTables;

// Where the payment of a paid receipt stands while its save waits.
struct PaidReceiptResume
{
    QString step; // the step the payment goes on at
    bool paymentDue = false;
    PaymentScreenTotals totals;
    // Taken on back-office orders and not registered yet: the save writes them.
    QList<OrderPaymentDue> orderPayments;
};

// Keeps a paid receipt whose save failed, with its payments, in a file of its own until it is saved, so
// that neither closing the program nor its sudden end loses the money taken. The file is written whole or
// not at all.
class PaidReceiptKeeper
{
public:
    explicit PaidReceiptKeeper(QString folder);

    // False, with the reason in error, when the receipt could not be kept.
    bool Keep(ReceiptTables& tables, const PaidReceiptResume& resume, QString* error = nullptr);
    // The receipt numbers kept, lowest first.
    QList<qint64> Waiting() const;
    // Puts the kept receipt into the tables. A file that cannot be read is put aside under a name of its own
    // and raises with that name; the tables are left as they were.
    PaidReceiptResume Load(ReceiptTables& tables, qint64 orId) const;
    // The receipt was saved: its file goes.
    void Forget(qint64 orId);

    QString fileOf(qint64 orId) const;

private:
    static PaidReceiptResume read(ReceiptTables& tables, const QString& path);

    QString folder_;
};
