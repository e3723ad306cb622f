#include "sales/MifareTopUp.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/MifareAccount.h"
#include "sales/Ordre.h"

MifareTopUp::MifareTopUp(Ordre& sale, Prompter& prompter, const Clock& clock,
                         BackOfficeBookings::ConnectionFactory connect, QString lumoraUdl)
    : sale_(sale)
    , prompter_(prompter)
    , clock_(clock)
    , connect_(std::move(connect))
    , lumoraUdl_(std::move(lumoraUdl))
{}

void MifareTopUp::ProcessMifarePurchase()
{
    if (sale_.settings().IN_MIFARE_VA_ID.trimmed().isEmpty())
        return;
    const Money total = sale_.GetMifareTotal();
    if (total.isZero())
        return;
    const QDateTime started = clock_.now();
    const auto failed = [this](const Exception& e) {
        prompter_.showMessage(
            QStringLiteral("Klarte ikke å koble til Lumora konto. Feil: %1").arg(e.message()),
            TMsgDlgType::mtError);
    };
    std::unique_ptr<db::Connection> backOffice;
    try {
        backOffice = connect_ ? connect_() : nullptr;
    } catch (const Exception& e) {
        failed(e);
        throw;
    }
    if (!backOffice)
        throw Exception(QStringLiteral("Du kan ikke fylle på Mifare kontoen, fordi filen %1 ikke finnes")
                            .arg(lumoraUdl_));
    try {
        const db::MemTable& h = sale_.memOrdre;
        MifareTransaction booking;
        booking.Ku_Id = h.asInteger(QStringLiteral("Or_Ku_Id"));
        booking.Kortnummer = h.asString(QStringLiteral("Or_MifareKort"));
        booking.Or_Id = h.asInteger(QStringLiteral("Or_Id"));
        booking.Belop = total;
        const MifareAccount account(sale_.settings().IN_AVDNR, sale_.settings().IN_KASSENR);
        if (account.Book(*backOffice, booking) < 1)
            throw Exception(QStringLiteral(
                "Klarte ikke å fylle på Mifare kontoen. Innsetting av ny rad returnerte 0 rader"));
        if (RefreshMifareWindow)
            RefreshMifareWindow();
    } catch (const Exception& e) {
        failed(e);
        throw;
    }
    if (LogLevel > 2 && TextLog)
        TextLog(
            QStringLiteral("ProcessMifarePurchase took %1 milliseconds").arg(started.msecsTo(clock_.now())));
}
