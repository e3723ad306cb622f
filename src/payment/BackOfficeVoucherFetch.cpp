#include "payment/BackOfficeVoucherFetch.h"

#include "frame/db/Connection.h"

#include <QThread>

BackOfficeVoucherFetch::BackOfficeVoucherFetch(db::DataLink shop, QString lumoraUdl,
                                               std::function<void(const QString&)> textLog)
    : shop_(std::move(shop))
    , lumoraUdl_(std::move(lumoraUdl))
    , textLog_(std::move(textLog))
{}

BackOfficeVoucherFetch::~BackOfficeVoucherFetch()
{
    for (QThread* thread : std::as_const(threads_)) {
        thread->wait();
        delete thread;
    }
}

QString BackOfficeVoucherFetch::key(VoucherKind kind, const QString& number)
{
    return (kind == VoucherKind::GiftCard ? QStringLiteral("GA:") : QStringLiteral("TG:")) + number.trimmed();
}

bool BackOfficeVoucherFetch::IsRunning(VoucherKind kind, const QString& number) const
{
    return running_.contains(key(kind, number));
}

void BackOfficeVoucherFetch::WriteCommand(const db::DataLink& shop, const db::DataLink& backOffice,
                                          VoucherKind kind, const QString& number)
{
    db::Connection shopConnection(shop);
    const db::Rows settings =
        shopConnection.query(QStringLiteral("SELECT in_avdnr, in_kassenr FROM innstillinger"));
    if (settings.isEmpty())
        throw Exception(QStringLiteral("Finner ikke innstillingene til kassen"));
    const QString department = settings.value(0, QStringLiteral("in_avdnr")).toString().trimmed();
    const QString till = settings.value(0, QStringLiteral("in_kassenr")).toString().trimmed();
    db::Connection backOfficeConnection(backOffice);
    backOfficeConnection.exec(
        QStringLiteral("INSERT INTO InternkundeKasseKommando (Ikkk_Ikk_Ik_Ku_ID, Ikkk_Ikk_Kassenummer, "
                       "Ikkk_Kommando, Ikkk_Id1) SELECT ik_ku_id, ?, ?, ? FROM internkunde WHERE "
                       "ik_avdelingsnummer = ?"),
        {till,
         kind == VoucherKind::GiftCard ? QStringLiteral("SEND_GAVEKORT") : QStringLiteral("SEND_TILGODELAPP"),
         number.trimmed(), department});
}

void BackOfficeVoucherFetch::Start(VoucherKind kind, const QString& number, const QString& description)
{
    const QString id = key(kind, number);
    running_.insert(id);
    auto error = std::make_shared<QString>();
    QThread* thread = QThread::create([shop = shop_, udl = lumoraUdl_, kind, number, error] {
        try {
            WriteCommand(shop, db::DataLink::read(udl), kind, number);
        } catch (const Exception& e) {
            *error = e.message();
        }
    });
    threads_.append(thread);
    connect(thread, &QThread::finished, this, [this, thread, id, description, error] {
        running_.remove(id);
        threads_.removeOne(thread);
        thread->deleteLater();
        if (textLog_) {
            if (!error->isEmpty())
                textLog_(*error);
            textLog_(QStringLiteral("Fullført: %1").arg(description));
        }
        Q_EMIT finished(description);
    });
    thread->start();
}

#include "moc_BackOfficeVoucherFetch.cpp"
