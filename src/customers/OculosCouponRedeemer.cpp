/*
 * Reports used coupons to the service and records in KUPONG which reports got through. Redeem()
 * checks the configured address, lets send() make the request and marks the row only after a
 * success. A coupon that failed therefore stays unmarked, and RedeemBacklog() picks it up again
 * through the same Redeem(). The connection and the HTTP client are held by reference and must
 * outlive the redeemer.
 */
#include "customers/OculosCouponRedeemer.h"

#include "customers/OculosAddress.h"
#include "customers/OculosHttp.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/ui/ArbeiderDlg.h"

#include <memory>
#include <QApplication>
#include <QThread>

namespace {

constexpr int redeemTries = 2;

// An Exception hands over its QString directly; the text of other exceptions is read as UTF-8.
QString redeemErrorText(const std::exception& e)
{
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->message();
    return QString::fromUtf8(e.what());
}

} // namespace

OculosCouponRedeemer::OculosCouponRedeemer(Services services)
    : s_(std::move(services))
{}

void OculosCouponRedeemer::log(const QString& line)
{
    if (s_.textLog)
        s_.textLog(line);
}

bool OculosCouponRedeemer::Redeem(const QString& id, const QString& membershipId)
{
    const QString redeemUrl = s_.settings.RedeemURL;
    // Checked here because OculosAddress::Checked() returns an empty address for a blank template
    // instead of raising.
    if (redeemUrl.trimmed().isEmpty())
        throw Exception(QStringLiteral("Du må definere RedeemURL i Oculos seksjonen av LumoraPOS.ini"));
    if (!redeemUrl.contains(QStringLiteral("%s")))
        throw Exception(QStringLiteral("RedeemURL må inneholde %s placeholder for id og avdnr."));
    // The values fill the placeholders in this order, so a template with a single "%s" gets the
    // coupon id alone.
    const QString address =
        OculosAddress::Checked(QStringLiteral("RedeemURL"), redeemUrl, {id, membershipId, s_.AvdNr});
    std::unique_ptr<TfrmArbeiderDlg> wait;
    if (s_.waitParent) {
        wait = std::make_unique<TfrmArbeiderDlg>(s_.waitParent);
        wait->gbCloseBtn->hide();
        wait->SetMessage(QStringLiteral("Arbeider, vennligst vent..."));
        wait->show();
        wait->repaint();
    }
    const bool redeemed = send(address);
    wait.reset();
    if (redeemed)
        markAsRedeemed(id);
    return redeemed;
}

// Failures are logged and turned into false, so an unreachable service does not raise to the
// caller.
bool OculosCouponRedeemer::send(const QString& address)
{
    for (int attempt = 0; attempt < redeemTries; ++attempt) {
        try {
            s_.http.Get(address);
            return true;
        } catch (const std::exception& e) {
            QThread::msleep(3);
            QApplication::processEvents();
            log(QStringLiteral("Redeem error %1").arg(redeemErrorText(e)));
        }
    }
    return false;
}

void OculosCouponRedeemer::markAsRedeemed(const QString& id)
{
    // Without an id there is no row to mark, though the request itself has been sent.
    if (id.trimmed().isEmpty())
        return;
    // The time expression is SQL text from the dialect and has to be part of the statement, while
    // the id is bound. The IS NULL test keeps the time of an earlier marking.
    s_.connection.exec(QStringLiteral("UPDATE KUPONG SET KUP_MERKET_BRUKT = %1 WHERE KUP_ID = ? AND "
                                      "KUP_MERKET_BRUKT IS NULL")
                           .arg(s_.connection.dialect().now()),
                       {id});
}

void OculosCouponRedeemer::RedeemBacklog()
{
    try {
        const db::Rows backlog = s_.connection.query(
            QStringLiteral("SELECT KUP_ID, KUP_RA_ID FROM KUPONG WHERE KUP_AKTIVERT = 1 AND "
                           "KUP_MERKET_BRUKT IS NULL ORDER BY KUP_ID"));
        // A coupon for which Redeem() returns false does not stop the loop. An exception does, for
        // instance from a blank RedeemURL, and the remaining rows wait for the next run.
        for (int row = 0; row < backlog.size(); ++row)
            Redeem(backlog.value(row, QStringLiteral("KUP_ID")).toString(),
                   backlog.value(row, QStringLiteral("KUP_RA_ID")).toString());
    } catch (const std::exception& e) {
        log(QStringLiteral("Feil i RedeemBacklog (%1)").arg(redeemErrorText(e)));
    }
}
