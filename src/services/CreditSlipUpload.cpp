/*
 * Sends unstamped credit notes one at a time, waiting for each answer before the next goes out. A
 * note passes through three stages in send: it is built from its row, saved through the API, and
 * stamped only if the reply and the row still agree with what was sent. The missing stamp is the
 * only queue there is, so a note that fails at any stage is picked up again by a later pass.
 */
#include "services/CreditSlipUpload.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "services/RowValue.h"
#include "services/SentValues.h"

using namespace rowvalue;

TCreditSlipUpload::TCreditSlipUpload(db::Connection& session, const TapiWrapper& api, TLogger& logger,
                                     TUploadSettings settings, const Clock& clock)
    : FSession(session)
    , FApi(api)
    , FLogger(logger)
    , FSettings(std::move(settings))
    , FClock(clock)
{}

void TCreditSlipUpload::UploadCreditSlips()
{
    // The limit is added through the dialect after ORDER BY; a pass takes at most 50 notes, so
    // with 120 waiting the rest is left for later passes.
    const db::Rows notes = FSession.query(
        QStringLiteral(
            "SELECT TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_OR_ID, TG_BELOP, TG_GYLDIGTIL, "
            "TG_BET_AVDNR, TG_BET_KASSENR, TG_BET_AN_ID, TG_BT_ID, TG_SYNKTIDSPUNKT FROM TILGODELAPP "
            "WHERE TG_SYNKTIDSPUNKT IS NULL ORDER BY TG_ID%1")
            .arg(FSession.dialect().limit(MaxCreditSlips)));
    for (int row = 0; row < notes.size(); ++row) {
        send(notes, row);
        // Asked only after a note is completely handled, so cancelling does not separate a sent
        // note from its stamp.
        if (FSettings.Cancelled())
            return;
    }
}

void TCreditSlipUpload::send(const db::Rows& notes, int row)
{
    const QString id = text(notes, row, QStringLiteral("TG_ID"));
    IapiPosVoucherDto reply;
    // Covers building as well as sending, so a value that cannot be converted is also reported
    // with the note's number. The exception leaves UploadCreditSlips too, and the notes after this
    // one wait for another pass.
    try {
        IapiPosVoucherDto note = TapiPosVoucherDto::Create();
        note->Id = id;
        note->DepartmentId = text(notes, row, QStringLiteral("TG_AVDNR"));
        note->PosNumber = text(notes, row, QStringLiteral("TG_KASSENR"));
        note->InternalCustomerEmployeeId = text(notes, row, QStringLiteral("TG_AN_ID"));
        note->ShopOrderId = optionalInteger(notes, row, QStringLiteral("TG_OR_ID"));
        note->Amount = money(notes, row, QStringLiteral("TG_BELOP"));
        note->ValidThrough = optionalDateTime(notes, row, QStringLiteral("TG_GYLDIGTIL"));
        note->PaymentDepartmentId = optionalText(notes, row, QStringLiteral("TG_BET_AVDNR"));
        note->PaymentPosNumber = optionalText(notes, row, QStringLiteral("TG_BET_KASSENR"));
        note->PaymentInternalCustomerEmployeeId = optionalText(notes, row, QStringLiteral("TG_BET_AN_ID"));
        note->ShopOrderPaymentId = optionalInteger(notes, row, QStringLiteral("TG_BT_ID"));
        note->SynchonizationDate = notes.isNull(row, QStringLiteral("TG_SYNKTIDSPUNKT"))
                                       ? FClock.now()
                                       : notes.dateTime(row, QStringLiteral("TG_SYNKTIDSPUNKT"));
        reply = FApi.PosVoucher().BeginSaveFromPos(note)->WaitForResult(FSettings.RequestWaitMs);
    } catch (const std::exception& error) {
        throw Exception(QStringLiteral("PosToLumora: Feil ved lagring av tilgodelapp nr. %1: %2")
                            .arg(id, QString::fromUtf8(error.what())));
    }
    // Only the note that was sent is confirmed; another number would mark a note the back office never saw.
    const QString confirmed = reply && reply->Id.HasValue() ? reply->Id.GetValue() : QString();
    // Compared as text. A missing reply or one without an Id gives an empty text and so confirms
    // nothing. This is a warning and not an error: the loop goes on with the next note.
    if (confirmed != id) {
        FLogger.LogWarning(
            QStringLiteral("Voucher {VoucherId} was answered by Lumora as {ReplyId}, and is not "
                           "marked as sent"),
            {id, confirmed});
        return;
    }
    // A redemption while the request was out clears no stamp yet: the note then waits for the next pass.
    const TSentValues sent = TSentValues(notes, row)
                                 .Number(QStringLiteral("TG_BELOP"))
                                 .Text(QStringLiteral("TG_BET_AVDNR"))
                                 .Text(QStringLiteral("TG_BET_KASSENR"))
                                 .Text(QStringLiteral("TG_BET_AN_ID"))
                                 .Integer(QStringLiteral("TG_BT_ID"));
    // The values that were sent are part of the condition. If a note went up without a payment
    // department and a sale fills in TG_BET_AVDNR meanwhile, no row matches and the stamp stays
    // empty. The condition follows directly after IS NULL, so it has to bring its own AND, and the
    // id is bound first because its placeholder comes first.
    FSession.exec(QStringLiteral("UPDATE TILGODELAPP SET TG_SYNKTIDSPUNKT = %1 WHERE TG_ID = ? AND "
                                 "TG_SYNKTIDSPUNKT IS NULL%2")
                      .arg(FSession.dialect().now(), sent.Condition()),
                  QVariantList{id} + sent.Values());
}
