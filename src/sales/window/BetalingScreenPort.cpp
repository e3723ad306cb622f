/*
 * Runs one payment screen at a time. Execute drops the previous screen, builds the rules and then
 * their view, and runs them; the pair stays afterwards, so Totals and DisplayPayment still answer
 * until Release or the next Execute.
 */
#include "sales/window/BetalingScreenPort.h"

BetalingScreenPort::BetalingScreenPort(BetalingServices services, PaymentSettings settings, ViewFactory views,
                                       QLocale locale)
    : services_(std::move(services))
    , settings_(settings)
    , views_(std::move(views))
    , locale_(std::move(locale))
{}

bool BetalingScreenPort::Execute(const PaymentScreenRequest& request)
{
    Release();
    screen_ = std::make_unique<TfrmBetaling>(services_, settings_, locale_);
    view_ = views_(*screen_);
    screen_->setView(view_.get());
    screen_->CreditSaleAllowed = request.CreditSaleAllowed;
    screen_->AutoClickOnExecute = request.AutoClickOnExecute;
    // Without the callback the screen keeps its own default.
    if (canReturnCash)
        screen_->CanReturnCash = canReturnCash();
    if (onScreen)
        onScreen(screen_.get());
    QList<ReversingPayment> reversing;
    // A null table means nothing to reverse, and the list stays empty.
    if (const db::MemTable* paid = request.PaymentsToReverse) {
        const int tender = paid->fieldIndex(QStringLiteral("BT_BF_ID"));
        const int amount = paid->fieldIndex(QStringLiteral("BT_BELOP"));
        for (int row = 0; row < paid->recordCount(); ++row)
            reversing.append(
                {paid->valueAt(row, tender).toLongLong(), Money::fromSqlValue(paid->valueAt(row, amount))});
    }
    const bool completed = screen_->Execute(request.ordre, reversing, request.total);
    if (completed && onCompleted)
        onCompleted(*screen_);
    return completed;
}

PaymentScreenTotals BetalingScreenPort::Totals() const
{
    if (!screen_)
        return {};
    // The second figure is what remains before rounding: with 100.40 to collect and 60.00
    // collected it is 40.40.
    return {screen_->Collected(), screen_->ToCollectBeforeRound() - screen_->Collected(), screen_->GiveBack(),
            screen_->ToCollect()};
}

void BetalingScreenPort::DisplayPayment()
{
    if (screen_)
        screen_->DisplayPayment();
}

void BetalingScreenPort::Release()
{
    // Listeners let go first, while the screen still exists. The view is then detached from the
    // rules and destroyed before them, because it was made with a reference to them. With no
    // screen this does nothing harmful, so Execute can begin with it.
    if (screen_ && onScreen)
        onScreen(nullptr);
    if (screen_)
        screen_->setView(nullptr);
    view_.reset();
    screen_.reset();
}
