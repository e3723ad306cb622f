/*
 * Lets one sales window use the shared purse-card window: calls go on to that window or its
 * reader, and readCard_ supplies the reading into the sale.
 */
#include "devices/readers/SagioPaymentWindow.h"

#include "devices/readers/SagioKort.h"

#include <QScopeGuard>

SagioPaymentWindow::SagioPaymentWindow(TfrmSagioKort& window, std::function<void(QString&)> readCard,
                                       std::function<void(int)> pumpEvents)
    : window_(window)
    , readCard_(std::move(readCard))
    , pumpEvents_(std::move(pumpEvents))
{}

bool SagioPaymentWindow::Purchase(const QString& card, Money amount)
{
    // The window is shared, so this handler is attached for one call only; the guard takes it off
    // however Purchase ends, by exception too.
    window_.OnSagioCallbackForSplitPayment = OnSagioCallbackForSplitPayment;
    const auto detach = qScopeGuard([this] { window_.OnSagioCallbackForSplitPayment = nullptr; });
    QString cardNumber = card;
    return window_.Purchase(cardNumber, QString(), amount, readCard_);
}

bool SagioPaymentWindow::WaitWhileBusy(int milliseconds)
{
    // Counts rounds of 10 rather than measured time: a limit of 25 pumps at most three times, at
    // 0, 10 and 20.
    for (int waited = 0; window_.Reader().IsBusy() && waited < milliseconds; waited += 10)
        pumpEvents_(10);
    return !window_.Reader().IsBusy();
}

void SagioPaymentWindow::ReadCardIntoSale()
{
    // The reader's own polling gets its turn before the card is read.
    pumpEvents_(100);
    QString cardNumber;
    readCard_(cardNumber);
    pumpEvents_(0);
}

void SagioPaymentWindow::CloseReader()
{
    window_.Reader().Close();
}

bool SagioPaymentWindow::Purchase(const QString& card, const QString& text, Money amount)
{
    // The window may change the number it is given, so it gets a copy.
    QString cardNumber = card;
    return window_.Purchase(cardNumber, text, amount, readCard_);
}

std::optional<Money> SagioPaymentWindow::AmountLimit()
{
    return window_.GetAmountLimit();
}

bool SagioPaymentWindow::IsBusy() const
{
    return window_.Reader().IsBusy();
}

bool SagioPaymentWindow::SelectSagio(int reader)
{
    return window_.SelectSagio(reader);
}
