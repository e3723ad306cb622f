/*
 * Closes a sale as credit on the customer's account. Execute refuses mixed tenders and customers
 * barred from credit, asks for a requisition if the settings say so, brings the invoice fee up to
 * date, tests the amount against the customer's balance and available credit, asks the user to
 * confirm and then presses the payment button on the screen. pay accepts a payment only while that
 * press is running, which the two share through pressing_. setScreen must have been called before
 * Execute. UpdateInvoiceFee rewrites the fee line and the totals, and runs a second time to take
 * the fee off when a credit limit or the user stops the sale.
 */
#include "payment/CreditSale.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "payment/Betaling.h"
#include "sales/Ordre.h"

namespace {

const QString NotFromButton =
    QStringLiteral("Kredittsalg prosedyren kan bare kalles fra kreditt salg knappen");

// Keeps the receipt totals from being recomputed while lines are removed and added.
class SuspendTotals
{
public:
    // The earlier value is kept and put back, so a guard opened while totals are already suspended
    // does not switch them on again when it ends.
    explicit SuspendTotals(Ordre& sale)
        : sale_(sale)
        , was_(sale.SuspendCalcTotals)
    {
        sale_.SuspendCalcTotals = true;
    }
    ~SuspendTotals() { sale_.SuspendCalcTotals = was_; }

private:
    Ordre& sale_;
    bool was_;
};

} // namespace

CreditSale::CreditSale(Ordre& sale, Prompter& prompter, IRequisitionDialog& requisition,
                       IInvoiceFeeProduct& fee, CreditSaleSettings settings, QLocale locale)
    : sale_(sale)
    , prompter_(prompter)
    , requisition_(requisition)
    , fee_(fee)
    , settings_(std::move(settings))
    , locale_(std::move(locale))
{}

QString CreditSale::formatted(Money amount) const
{
    return amount.toString(locale_, 2);
}

TenderResult CreditSale::pay(TenderPayment&)
{
    // Reports success without touching the payment, since the checks and the confirmation were
    // done in Execute before the press.
    return pressing_ ? TenderResult::done() : TenderResult::refused(NotFromButton);
}

void CreditSale::Execute(int itemId)
{
    if (!screen_)
        throw Exception(NotFromButton);
    TfrmBetaling& screen = *screen_;
    db::MemTable& payments = sale_.tables.memBetalingTransaksjon;
    // Credit must stand alone: one payment row with a Bf_Id other than 6 stops the press. An
    // inactive table has no rows to test.
    if (payments.active()) {
        const int bf = payments.fieldIndex(QStringLiteral("Bf_Id"));
        for (int row = 0; row < payments.recordCount(); ++row)
            if (payments.valueAt(row, bf).toLongLong() != 6)
                throw Exception(
                    QStringLiteral("Det er ikke lov å blande kreditt-betaling med andre betalingsformer"));
    }
    sale_.AssignFinalOrderNo(false);
    if (CheckSagioStatus)
        CheckSagioStatus();

    db::MemTable& h = sale_.memOrdre;
    const qint64 kuId = h.asInteger(QStringLiteral("Or_Ku_Id"));
    if (kuId == 1)
        throw Exception(
            QStringLiteral("Du må gå tilbake til bongen og velge kunde først, fordi valg av kunde "
                           "kan påvirke sluttprisen"));
    // Checked on the back office's last settings, so a till cut off from it refuses the same customers.
    const CreditRefusedCustomers refused =
        settings_.refusedCustomers ? settings_.refusedCustomers() : CreditRefusedCustomers{};
    if (kuId == refused.ClickAndCollectCustomerId.value_or(0))
        throw Exception(QStringLiteral("Du kan ikke registrere kredittsalg på klikk&&hent-kundenummeret"));
    if (refused.AnonymousCustomerId && kuId == *refused.AnonymousCustomerId)
        throw Exception(QStringLiteral("Du kan ikke registrere kredittsalg på anonym-kundenummeret"));
    if (settings_.AskForRequisitionOnCredit > 0)
        askRequisition();

    // The fee goes on before the total is read, so the screen gets the total that UpdateInvoiceFee
    // has just recalculated.
    UpdateInvoiceFee(false);
    screen.SetAndDisplayTotals(false, h.asMoney(QStringLiteral("Or_TotalInklMva")));
    screen.btnClearClick();
    const Money toCollect = screen.ToCollectBeforeRound();
    screen.edCurrentAmount = formatted(toCollect);

    // A refused credit sale leaves no invoice fee for a customer who then pays another way.
    const auto refuse = [this](const QString& text) {
        UpdateInvoiceFee(true);
        throw Exception(text);
    };
    if (!h.isNull(QStringLiteral("Or_Ku_Saldo"))) {
        // With a balance of 500.00, 620.00 to collect and no internet order total, left is -120.00
        // and the message says 120.00. Exactly zero left is accepted, and a null balance means no
        // test.
        const Money left =
            h.asMoney(QStringLiteral("Or_Ku_Saldo")) - toCollect + sale_.GetLumoraInternetOrderTotal();
        if (left.isNegative())
            refuse(QStringLiteral("Kan ikke fullføre. Saldo overskrides med %1").arg(formatted(-left)));
    }
    if (!h.isNull(QStringLiteral("Or_TilgjengeligKreditt"))) {
        const Money available = h.asMoney(QStringLiteral("Or_TilgjengeligKreditt"));
        if (available < toCollect)
            refuse(QStringLiteral("Kan ikke fullføre fordi tilgjengelig kreditt er %1, og det kreves  %2")
                       .arg(formatted(available), formatted(toCollect)));
    }
    if (!prompter_.confirm(
            QStringLiteral("Kredittsalg"),
            QStringLiteral("Vil du fullføre kredittsalg til kunde %1 på kroner %2 ?")
                .arg(h.asString(QStringLiteral("Or_Ku_Navn")).trimmed(), screen.edCurrentAmount))) {
        // Answering no is not an error: the fee comes off and the method returns without an
        // exception.
        UpdateInvoiceFee(true);
        return;
    }
    pressing_ = true;
    try {
        screen.OnPaymentBtnClick(itemId);
    } catch (...) {
        // The flag must fall on the failing path too, or pay would go on accepting payments that
        // Execute did not start.
        pressing_ = false;
        throw;
    }
    pressing_ = false;
    // The button press may already have completed the payment, so completion is started here only
    // if it has not.
    if (screen.btnCompleteEnabled && !screen.PaymentCompleted)
        screen.PaymentComplete();
}

void CreditSale::askRequisition()
{
    db::MemTable& h = sale_.memOrdre;
    RequisitionRequest request;
    request.SelectFromBackOffice = settings_.AskForRequisitionOnCredit > 1;
    request.Ku_Id = h.asInteger(QStringLiteral("Or_Ku_Id"));
    request.fOrdrebelop = h.asMoney(QStringLiteral("Or_TotalInklMva"));
    const std::optional<RequisitionAnswer> answer = requisition_.Execute(request);
    // The table is put in edit mode only from Browse; in another state the values are written into
    // the change already under way.
    if (h.state() == db::MemTable::State::Browse)
        h.edit();
    // Without a confirmed answer the three fields are emptied and posted before the abort, so no
    // requisition from an earlier attempt stays on the order.
    if (!answer) {
        h.setValue(QStringLiteral("Or_Rekvisisjonsnummer"), QVariant());
        h.setValue(QStringLiteral("Or_Rekvisisjonsnavn"), QVariant());
        h.setValue(QStringLiteral("Or_Rekv_Id"), QVariant());
        h.post();
        throw EAbort();
    }
    const QString number = answer->Rekvisisjonsnummer.trimmed();
    const QString name = answer->Rekvisisjonsnavn.trimmed();
    h.setValue(QStringLiteral("Or_Rekvisisjonsnummer"), number.isEmpty() ? QVariant() : QVariant(number));
    h.setValue(QStringLiteral("Or_Rekvisisjonsnavn"), name.isEmpty() ? QVariant() : QVariant(name));
    // The id is stored only when the list was asked for (setting above 1) and the answer carries
    // one; otherwise the field becomes null.
    h.setValue(QStringLiteral("Or_Rekv_Id"),
               request.SelectFromBackOffice && answer->Rekv_Id ? QVariant(*answer->Rekv_Id) : QVariant());
    h.post();
}

void CreditSale::UpdateInvoiceFee(bool Remove)
{
    std::optional<QString> product;
    try {
        product = fee_.FeeProduct();
    } catch (const Exception&) {
        product.reset();
    }
    // Without a fee product nothing is changed, recalculated or shown.
    if (!product || product->isEmpty())
        return;
    // Or_FjernGebyr wins over Remove being false: fee lines already on the sale are deleted and no
    // new one is added.
    const bool addFee = !Remove && !sale_.memOrdre.asBoolean(QStringLiteral("Or_FjernGebyr"));
    db::MemTable& lines = sale_.memOrdrelinje;
    QVariant quantity = QVariant::fromValue(Quantity::fromUnits(1));
    bool quantityKept = false;
    {
        SuspendTotals suspended(sale_);
        // Going from the end, a deletion does not shift the rows still to be visited. With fee
        // lines of quantity 2 and then 3, both are deleted and one new line gets quantity 3; with
        // no fee line the quantity is 1.
        for (int row = lines.recordCount() - 1; row >= 0; --row) {
            lines.setRecNo(row);
            if (lines.asString(QStringLiteral("Ol_Va_Id")).trimmed() != *product)
                continue;
            // Walking backwards, the first fee line met is the last one in the receipt.
            if (!quantityKept)
                quantity = lines.value(QStringLiteral("Ol_Antall"));
            quantityKept = true;
            lines.deleteRecord();
        }
        if (addFee) {
            const std::optional<Percent> vat = fee_.VatRate(*product);
            if (!vat)
                throw Exception(QStringLiteral("Klarte ikke å finne momssatsen til fakturagebyret"));
            lines.append();
            lines.setValue(QStringLiteral("Ol_Va_Id"), *product);
            lines.setValue(QStringLiteral("Ol_Antall"), quantity);
            lines.setValue(QStringLiteral("Ol_Rabatt"), QVariant::fromValue(Percent()));
            lines.setValue(QStringLiteral("Ol_Mvasats"), QVariant::fromValue(*vat));
            lines.setValue(QStringLiteral("Ol_Salgspris"), QVariant::fromValue(settings_.IN_FAKTURAGEBYR));
            lines.setValue(QStringLiteral("Ol_Navn"), QStringLiteral("Fakturagebyr"));
            lines.setValue(QStringLiteral("Ol_VeilPris"), QVariant::fromValue(settings_.IN_FAKTURAGEBYR));
            lines.post();
        }
    }
    // The guard's scope has ended here, so the suspend flag is back at its earlier value before
    // the totals are calculated.
    sale_.CalcTotals();
    if (screen_)
        screen_->SetAndDisplayTotals(false, sale_.memOrdre.asMoney(QStringLiteral("Or_TotalInklMva")));
    lines.last();
    if (addFee)
        prompter_.showMessage(
            QStringLiteral("Fakturagebyr tilkommer med kr. %1").arg(formatted(settings_.IN_FAKTURAGEBYR)));
}
