/*
 * Charges a purse card through the reader's window, lowering the charge by the customer's credit
 * share. pay registers SplitPayment as the window's callback before it starts the purchase, so the
 * split can run while Purchase is still working.
 */
#include "payment/SagioCardTender.h"

#include "frame/Percent.h"
#include "sales/Ordre.h"

#include <QScopeGuard>

SagioCardTender::SagioCardTender(Ordre& sale, ISagioWindow* window)
    : sale_(sale)
    , window_(window)
{}

void SagioCardTender::SplitPayment(TenderPayment& payment, Money& a) const
{
    const db::MemTable& h = sale_.memOrdre;
    if (h.isNull(QStringLiteral("Or_Raku_Kreditt_Prosent"))) {
        payment.CollectedAmount = a;
        return;
    }
    // The credit part is rounded and the purse takes the remainder, so the two always add up to
    // the amount: 15 % of 99.99 rounds to 15.00, leaving 84.99.
    const Percent share = h.value(QStringLiteral("Or_Raku_Kreditt_Prosent")).value<Percent>();
    const Money credit = share.of(a).roundedTo(2);
    payment.CollectedAmount = a - credit;
    a = payment.CollectedAmount;
}

TenderResult SagioCardTender::pay(TenderPayment& payment)
{
    if (!window_)
        return TenderResult::refused(QStringLiteral("Sagio er ikke tilgjengelig"));
    if (SetTenderPagesEnabled)
        SetTenderPagesEnabled(false);
    window_->OnSagioCallbackForSplitPayment = [this, &payment](Money& a, const QString&) {
        SplitPayment(payment, a);
    };
    // The handler refers to this call's payment, so it must be gone when pay returns, also if
    // Purchase throws.
    const auto restore = qScopeGuard([this] {
        window_->OnSagioCallbackForSplitPayment = nullptr;
        if (SetTenderPagesEnabled)
            SetTenderPagesEnabled(true);
    });
    const bool paid =
        window_->Purchase(sale_.memOrdre.asString(QStringLiteral("Or_SagioKort")), payment.CollectedAmount);
    return paid ? TenderResult::done()
                : TenderResult::refused(QStringLiteral("Betaling med Sagio-kort ble avbrutt"));
}
