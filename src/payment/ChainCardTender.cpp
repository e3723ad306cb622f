/*
 * Takes a payment with a card read on the keyboard window: the card number is cut out of the read
 * data, looked up in kunde, and the customer found is put on the sale before the clerk confirms.
 * Failures are thrown as Exception and become a refused result in pay.
 */
#include "payment/ChainCardTender.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"

ChainCardTender::ChainCardTender(Ordre& sale, db::Connection& shop, ICardKeyboard& keyboard,
                                 Prompter& prompter, ChainCardSettings settings, QLocale locale)
    : sale_(sale)
    , shop_(shop)
    , keyboard_(keyboard)
    , prompter_(prompter)
    , settings_(std::move(settings))
    , locale_(std::move(locale))
{}

// The whole text must parse as an integer, so an empty or mixed one throws. Leading zeros drop
// out: "00123" is looked up as 123. A null lookup result comes back as -1.
qint64 ChainCardTender::customerOfCard(const QString& cardNumber)
{
    bool whole = false;
    const qint64 number = cardNumber.toLongLong(&whole);
    if (!whole)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(cardNumber));
    const QVariant kuId = shop_.query(QStringLiteral("SELECT ku_id FROM kunde WHERE ku_kortnr = ?"), {number})
                              .first(QStringLiteral("ku_id"));
    return kuId.isNull() ? -1 : kuId.toLongLong();
}

TenderResult ChainCardTender::pay(TenderPayment& payment)
{
    try {
        const QString data = keyboard_.Execute(settings_.CardDataLength, payment.CollectedAmount);
        if (data.isEmpty() || settings_.ExtractPattern.isEmpty())
            return TenderResult::done();
        const qsizetype at = data.indexOf(settings_.ExtractPattern);
        if (at < 0)
            return TenderResult::done();
        // The cut starts at the pattern itself, which is thus part of the number: pattern "99" and
        // length 6 turn "12993456" into "993456".
        const QString card = data.mid(at, settings_.ExtractLength);
        const qint64 kuId = customerOfCard(card);
        if (kuId == -1) {
            keyboard_.DisplayText(QStringLiteral("Ugyldig kort"));
            throw Exception(QStringLiteral("Kort nr %1 ble ikke funnet").arg(card));
        }
        db::MemTable& h = sale_.memOrdre;
        if (h.state() == db::MemTable::State::Browse)
            h.edit();
        h.setValue(QStringLiteral("Or_Ku_Id"), kuId);
        h.post();
        // Read only after the customer id is posted, since the name comes from the sale's record
        // and not from the lookup.
        const QString name = h.asString(QStringLiteral("Or_Ku_Navn")).left(32).trimmed();
        keyboard_.DisplayText(name);
        const bool yes =
            prompter_.confirm(QStringLiteral("Selvo kort"),
                              QStringLiteral("Vil du fullføre kortsalg til kunde %1 på kroner %2 ?")
                                  .arg(name, payment.CollectedAmount.toString(locale_, 2)));
        // Cleared before the answer is acted on, so a yes and a no both leave the display empty.
        keyboard_.DisplayText(QString());
        if (!yes)
            throw Exception(QStringLiteral("Betaling med spesialkort (Preh) ble avbrutt"));
        return TenderResult::done();
    } catch (const Exception& e) {
        return TenderResult::refused(e.message());
    }
}
