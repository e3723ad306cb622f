/*
 * Sends unstamped gift cards one at a time. A pass reads its rows in one query, and for each row
 * builds a message, waits for the reply, compares the number in it with the one sent, and only
 * then stamps the row. The values read at the start serve both as the message and as the condition
 * of the stamping update. An exception leaves the pass at that card, so the cards behind it wait
 * for a later pass.
 */
#include "services/GiftCardUpload.h"

#include "backoffice/client/ApiWrapper.h"
#include "frame/Exception.h"
#include "frame/log/Logger.h"
#include "services/RowValue.h"
#include "services/SentValues.h"

using namespace rowvalue;

TGiftCardUpload::TGiftCardUpload(db::Connection& session, const TapiWrapper& api, TLogger& logger,
                                 TUploadSettings settings, const Clock& clock)
    : FSession(session)
    , FApi(api)
    , FLogger(logger)
    , FSettings(std::move(settings))
    , FClock(clock)
{}

void TGiftCardUpload::UploadGiftCards()
{
    const db::Rows cards = FSession.query(
        QStringLiteral("SELECT GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_OL_ID, GA_BELOP, GA_GYLDIGTIL, "
                       "GA_BET_AVDNR, GA_BET_KASSENR, GA_BET_AN_ID, GA_BT_ID, GA_SYNKTIDSPUNKT, "
                       "COALESCE(IN_VU_ID, 'NOK') AS IN_VU_ID FROM GAVEKORT, INNSTILLINGER "
                       "WHERE GA_SYNKTIDSPUNKT IS NULL ORDER BY GA_ID%1")
            .arg(FSession.dialect().limit(MaxGiftCards)));
    for (int row = 0; row < cards.size(); ++row) {
        send(cards, row);
        // Asked after the send, so a card that went out has had its reply handled before the pass
        // stops.
        if (FSettings.Cancelled())
            return;
    }
}

void TGiftCardUpload::send(const db::Rows& cards, int row)
{
    const QString id = text(cards, row, QStringLiteral("GA_ID"));
    IapiPosGiftcardDto reply;
    try {
        // The message is built inside the try, so a value that cannot be read is reported with the
        // card's number just as a failed request is.
        IapiPosGiftcardDto card = TapiPosGiftcardDto::Create();
        card->Id = id;
        card->DepartmentId = text(cards, row, QStringLiteral("GA_AVDNR"));
        card->PosNumber = text(cards, row, QStringLiteral("GA_KASSENR"));
        card->InternalCustomerEmployeeId = text(cards, row, QStringLiteral("GA_AN_ID"));
        card->ShopOrderlineId = optionalInteger(cards, row, QStringLiteral("GA_OL_ID"));
        card->Amount = money(cards, row, QStringLiteral("GA_BELOP"));
        card->ValidThrough = optionalDateTime(cards, row, QStringLiteral("GA_GYLDIGTIL"));
        // Nothing is converted: the same amount is sent twice, with the currency from the
        // settings, or NOK when they name none.
        card->CurrencyId = text(cards, row, QStringLiteral("IN_VU_ID"));
        card->CurrencyAmount = card->Amount;
        card->PaymentDepartmentId = optionalText(cards, row, QStringLiteral("GA_BET_AVDNR"));
        card->PaymentPosNumber = optionalText(cards, row, QStringLiteral("GA_BET_KASSENR"));
        card->PaymentInternalCustomerEmployeeId = optionalText(cards, row, QStringLiteral("GA_BET_AN_ID"));
        card->ShopOrderPaymentId = optionalInteger(cards, row, QStringLiteral("GA_BT_ID"));
        // UploadGiftCards selects only rows without a stamp, so the time comes from FClock here.
        // The stamp stored further down is the database's own time and can differ from it.
        card->SynchonizationDate = cards.isNull(row, QStringLiteral("GA_SYNKTIDSPUNKT"))
                                       ? FClock.now()
                                       : cards.dateTime(row, QStringLiteral("GA_SYNKTIDSPUNKT"));
        reply = FApi.PosGiftcard().BeginSaveFromPos(card)->WaitForResult(FSettings.RequestWaitMs);
    } catch (const std::exception& error) {
        throw Exception(QStringLiteral("PosToLumora: Feil ved lagring av gavekort nr. %1: %2")
                            .arg(id, QString::fromUtf8(error.what())));
    }
    // Only the card that was sent is confirmed; another number would mark a card the back office never saw.
    const QString confirmed = reply && reply->Id.HasValue() ? reply->Id.GetValue() : QString();
    if (confirmed != id) {
        // A missing reply also ends here, with an empty ReplyId. The return, unlike an exception,
        // lets the pass go on to the next card, and this one is selected again later.
        FLogger.LogWarning(
            QStringLiteral("Giftcard {GiftcardId} was answered by Lumora as {ReplyId}, and is not "
                           "marked as sent"),
            {id, confirmed});
        return;
    }
    // A redemption while the request was out clears no stamp yet: the card then waits for the next pass.
    const TSentValues sent = TSentValues(cards, row)
                                 .Number(QStringLiteral("GA_BELOP"))
                                 .Text(QStringLiteral("GA_BET_AVDNR"))
                                 .Text(QStringLiteral("GA_BET_KASSENR"))
                                 .Text(QStringLiteral("GA_BET_AN_ID"))
                                 .Integer(QStringLiteral("GA_BT_ID"));
    // The card's number binds to the first ? and the values of sent follow it, so sent.Condition()
    // must stay last in the text.
    FSession.exec(QStringLiteral("UPDATE GAVEKORT SET GA_SYNKTIDSPUNKT = %1 WHERE GA_ID = ? AND "
                                 "GA_SYNKTIDSPUNKT IS NULL%2")
                      .arg(FSession.dialect().now(), sent.Condition()),
                  QVariantList{id} + sent.Values());
}
