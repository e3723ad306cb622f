/*
 * Keeps a purse card's standard tender in step between the open receipt and the shop database,
 * reports the card's top-up limit, and runs the reader choice behind the buttons. The reader
 * buttons share no state with the card actions; they guard against a second click and hold the
 * readers' polling off while the clerk chooses.
 */
#include "sales/SagioCardActions.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"

SagioCardActions::SagioCardActions(Ordre& sale, db::Connection& shop, Prompter& prompter, QLocale locale)
    : sale_(sale)
    , shop_(shop)
    , prompter_(prompter)
    , locale_(std::move(locale))
{}

qint64 SagioCardActions::GetSagioStandardPaymentMethod(const QString& ACardNumber)
{
    const QVariant bfId =
        shop_
            .query(
                QStringLiteral("SELECT SSBF_BF_ID FROM SAGIOSTANDARDBETALINGFORM WHERE SSBF_KORTNUMMER = ?"),
                {ACardNumber})
            .first(QStringLiteral("SSBF_BF_ID"));
    return bfId.isNull() ? -1 : bfId.toLongLong();
}

void SagioCardActions::actiStdPaymentMethodExecute(IStandardTenderChoice& choice)
{
    db::MemTable& h = sale_.memOrdre;
    const QString card = h.asString(QStringLiteral("Or_SagioKort")).trimmed();
    if (card.isEmpty())
        throw Exception(QStringLiteral("Du må først velge et kort. Sett inn et kort og velg kortleser."));
    const std::optional<qint64> bfId = choice.Execute();
    // No value means cancelled and changes nothing, while -1 is a real answer: it is stored on the
    // receipt and removes the card's row below.
    if (!bfId)
        return;
    if (h.state() == db::MemTable::State::Browse)
        h.edit();
    h.setValue(QStringLiteral("Or_Standard_Bf_Id"), *bfId);
    h.post();
    // Deleting before inserting replaces an earlier choice without asking whether there was one,
    // and the transaction makes both take effect together. With -1 only the delete runs.
    db::Transaction batch(shop_);
    shop_.exec(QStringLiteral("DELETE FROM SAGIOSTANDARDBETALINGFORM WHERE SSBF_KORTNUMMER = ?"), {card});
    if (*bfId != -1)
        shop_.exec(QStringLiteral(
                       "INSERT INTO SAGIOSTANDARDBETALINGFORM (SSBF_KORTNUMMER, SSBF_BF_ID) VALUES (?, ?)"),
                   {card, *bfId});
    batch.commit();
}

void SagioCardActions::actiSagioAmountLimitExecute(Money limit)
{
    if (limit == Money::fromUnits(-1))
        throw Exception(QStringLiteral("Klarte ikke å finne påfyllingsgrense"));
    prompter_.showMessage(QStringLiteral("Påfyllingsgrensen er %1").arg(limit.toString(locale_, 2)),
                          TMsgDlgType::mtInformation);
}

void SagioReaderButtons::bbtnSagio2Click(int reader)
{
    enabled = false;
    // The destructor enables the buttons again on each way out: the early return for a busy
    // reader, an exception and the normal end.
    struct Enable
    {
        bool& flag;
        ~Enable() { flag = true; }
    } enableAgain{enabled};
    if (readers_.IsBusy())
        return;
    readers_.SuspendPolling();
    // Cleared before the choice, so a cancelled or failed selection leaves no reader marked green.
    greenReader = 0;
    bool chosen = false;
    try {
        chosen = readers_.SelectSagio(reader);
    } catch (...) {
        // Polling was suspended above, so it must be resumed here too before the exception travels
        // on; otherwise it would stay suspended.
        readers_.ResumePolling();
        throw;
    }
    if (chosen)
        greenReader = reader;
    readers_.ResumePolling();
    readers_.CheckSagioStatus();
}
