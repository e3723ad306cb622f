/*
 * Brings the open sale in line with the card in the reader. A check waits for the reader, reads
 * the card, compares its number with the one on the sale and then either puts the card on or takes
 * the old one off. Both paths change the receipt head between EditHead and PostHead and update
 * CardNumber and the message panel along with it.
 */
#include "frame/fiscalsetup/SagioStatus.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"
#include "frame/fiscalsetup/PurseCardSale.h"
#include "frame/fiscalsetup/SagioCardWindow.h"
#include "frame/log/Logger.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/NumberFormat.h"

namespace {

constexpr int ReaderPollMs = 10;
constexpr int CardMissingStatus = 1;
constexpr int CardMissingRetryMs = 30;

bool canPay(int statusCode)
{
    // A card with any other status, for example 2, is handled as if there were no card.
    return statusCode == 0 || statusCode == 3 || statusCode == 6;
}

} // namespace

SagioStatus::SagioStatus(const SagioCardWindow& window, std::function<IPurseCardSale*()> currentSale,
                         const IniAccess& configuration, TLogger& logger, const Clock& clock,
                         std::function<void(int)> pauseWithEvents)
    : window_(window)
    , currentSale_(std::move(currentSale))
    , configuration_(configuration)
    , logger_(logger)
    , clock_(clock)
    , pauseWithEvents_(std::move(pauseWithEvents))
{}

void SagioStatus::CheckSagioStatus(QString& CardNumber)
{
    ISagioKort* window = window_.AfrmSagioKort();
    if (!window)
        return;
    ISagio& reader = window->ASagio();

    // When the 3000 ms run out the card is read anyway, and that answer decides.
    const QDateTime waitUntil = clock_.now().addMSecs(ReaderWaitMs);
    while ((reader.Busy() || !reader.Available()) && clock_.now() < waitUntil)
        pauseWithEvents_(ReaderPollMs);
    TSagioGetCardInfoResponse card = reader.GetCardInformation();
    // One retry only: whatever the second reading says is used, even if the card is still missing.
    if (card.StatusCode == CardMissingStatus) {
        pauseWithEvents_(CardMissingRetryMs);
        card = reader.GetCardInformation();
    }

    // The sale is fetched after the pauses, so it is the one open now and not one from before the
    // wait. Equal numbers end the check with CardNumber untouched; that covers an empty reader and
    // a sale without a card, as both are empty.
    IPurseCardSale* sale = currentSale_ ? currentSale_() : nullptr;
    if (!sale || card.fCardSerialNumber == sale->Or_SagioKort())
        return;

    if (!card.fCardSerialNumber.isEmpty() && canPay(card.StatusCode))
        putCardOnSale(*sale, card.fCardSerialNumber, card.fAmount1, CardNumber);
    else
        takeCardOffSale(*sale, CardNumber);
}

void SagioStatus::putCardOnSale(IPurseCardSale& sale, const QString& serialNumber, qint64 amountHundredths,
                                QString& CardNumber)
{
    // The amount has two implied decimals: 12550 becomes 125.50.
    const Money balance = Money::fromDecimal(amountHundredths, 2);
    sale.EditHead();
    sale.SetOr_SagioKort(serialNumber);
    sale.SetOr_SagioSaldo(balance);
    sale.SetMessagePanel3(
        QStringLiteral("Saldo: %1").arg(NumberFormat::formatMoney(MainWindowLink::floatFormat(), balance)));
    CardNumber = serialNumber;

    // Without a configured group, or with -1, the sale keeps the group it has.
    const int group = configuration_.ReadInteger(QStringLiteral("Sagio"),
                                                 QStringLiteral("DefaultCustomerGroupOnCardRecognition"), -1);
    if (group != -1)
        sale.SetOr_Kg_Id(serialNumber.trimmed().isEmpty() ? TNullable<int>() : TNullable<int>(group));

    // Percent() is a value and not null, so it replaces the card's discount with zero. A failure
    // here is only logged, so the tender is still set and PostHead still closes the edit.
    try {
        // The card's customer comes on the sale without the card's discount.
        sale.AssignCustomerCard(serialNumber, false, Percent(), true);
    } catch (const std::exception& error) {
        logger_.LogError(error, QStringLiteral("CheckSagioStatus"));
    }

    const int tender = sale.GetSagioStandardPaymentMethod(serialNumber);
    if (tender != -1)
        sale.SetOr_Standard_Bf_Id(tender);
    sale.PostHead();
}

// Most fields go back to null, empty or zero, but the customer number is a plain int and is set to
// 1.
void SagioStatus::takeCardOffSale(IPurseCardSale& sale, QString& CardNumber)
{
    sale.EditHead();
    sale.SetOr_SagioKort(QString());
    sale.SetOr_Ku_Saldo(TNullable<Money>());
    sale.SetOr_Ra_KunPaaOrdpris(true);
    sale.SetOr_Ku_Id(1);
    sale.SetOr_Standard_Bf_Id(TNullable<int>());
    sale.SetOr_SagioSaldo(Money());
    sale.SetOr_Ra_Id(TNullable<QString>());
    sale.SetOr_Rat_navn(TNullable<QString>());
    sale.SetOr_Ra_Rabatt(Percent());
    sale.SetOr_Ra_BonusProsent(Percent());
    sale.PostHead();
    CardNumber.clear();
    sale.SetMessagePanel3(QString());
}
