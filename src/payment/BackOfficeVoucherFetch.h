#pragma once

#include "frame/db/DataLink.h"
#include "payment/VoucherLookup.h"

#include <functional>
#include <QObject>
#include <QSet>

// The look-up's request to the back office for a voucher the till does not know: a worker writes the command
// ("SEND_GAVEKORT" with the GA_ID, "SEND_TILGODELAPP" with the TG_ID) for each internal customer of the
// shop's department into InternkundeKasseKommando, and the back office then sends the voucher to the shop
// database. One worker per voucher at a time; its errors go to the text log.
class BackOfficeVoucherFetch final : public QObject, public IVoucherFetch
{
    Q_OBJECT

public:
    BackOfficeVoucherFetch(db::DataLink shop, QString lumoraUdl, std::function<void(const QString&)> textLog);
    ~BackOfficeVoucherFetch() override;

    bool IsRunning(VoucherKind kind, const QString& number) const override;
    void Start(VoucherKind kind, const QString& number, const QString& description) override;

    // The command rows of one request, on the worker's own connections; raises on failure.
    static void WriteCommand(const db::DataLink& shop, const db::DataLink& backOffice, VoucherKind kind,
                             const QString& number);

Q_SIGNALS:
    // A request has ended (its errors are logged).
    void finished(const QString& description);

private:
    static QString key(VoucherKind kind, const QString& number);

    db::DataLink shop_;
    QString lumoraUdl_;
    std::function<void(const QString&)> textLog_;
    QSet<QString> running_;
    QList<QThread*> threads_;
};
