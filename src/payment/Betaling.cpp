/*
 * Runs the payment of one sale, from its total to a completed receipt. Execute binds the sale,
 * sets the totals and shows the window; each tender press then checks the typed amount, lets the
 * tender take it and appends a row to the sale's memBetalingTransaksjon. Those rows are the shared
 * state: collected, remaining and change are computed from them, while memBetaling holds the
 * single record of what is due. Once the rows cover the total, PaymentComplete books the rounding
 * and closes the window, and DisplayPayment can then show it again with the change.
 */
#include "payment/Betaling.h"

#include "frame/log/Logger.h"
#include "payment/MobileTenderRules.h"
#include "sales/Ordre.h"
#include "sales/PaymentSums.h"
#include "sales/ReceiptValues.h"

#include <algorithm>

using db::FieldDef;
using db::FieldType;

namespace {

const QString ToCollectField = QStringLiteral("ToCollect");
const QString ToCollectBeforeRoundField = QStringLiteral("ToCollectBeforeRound");
const QString RoundingField = QStringLiteral("Rounding");

// Only the first three fields are stored. The ones flagged true are calculated by the OnCalcFields
// handler set in the constructor.
QList<FieldDef> memBetalingFields()
{
    return {{ToCollectField, FieldType::Money},
            {ToCollectBeforeRoundField, FieldType::Money},
            {RoundingField, FieldType::Money},
            {QStringLiteral("Collected"), FieldType::Money, 0, true},
            {QStringLiteral("RemainingCollect"), FieldType::Money, 0, true},
            {QStringLiteral("RemainingCollectBeforeRound"), FieldType::Money, 0, true},
            {QStringLiteral("GiveBack"), FieldType::Money, 0, true},
            {QStringLiteral("GiveBackAfterRound"), FieldType::Money, 0, true}};
}

// The tenders whose handling lives in a tender of its own.
bool hasOwnHandling(qint64 bfId)
{
    // An id listed here must not be booked as a plain tender when no handler is registered for it;
    // runHandler then uses UnavailableTender.
    static const QList<qint64> ids{2, 3, 4, 6, 9, 10, 12, 14, 15, 19, 21, 22};
    return ids.contains(bfId);
}

int signOf(Money amount)
{
    return amount.isPositive() ? 1 : amount.isNegative() ? -1 : 0;
}

QVariant m(Money amount)
{
    return QVariant::fromValue(amount);
}

} // namespace

void TPaymentItem::Clear()
{
    CollectedAmount = {};
    CollectedCurrencyAmount = {};
}

TfrmBetaling::TfrmBetaling(BetalingServices services, PaymentSettings settings, QLocale locale)
    : memBetaling(QStringLiteral("memBetaling"), memBetalingFields())
    , services_(std::move(services))
    , settings_(settings)
    , locale_(std::move(locale))
    , rounding_(false, settings.RoundMethod)
{
    // These fields follow the payment rows without being stored. With 100 to collect and 120
    // collected, RemainingCollect is -20 and GiveBack is 20.
    memBetaling.OnCalcFields = [this](db::MemTable& t) {
        const Money collected =
            sale_ ? PaymentSums::PaymentTotal(sale_->tables.memBetalingTransaksjon) : Money();
        const Money toCollect = t.asMoney(ToCollectField);
        t.setCalcValue(QStringLiteral("Collected"), m(collected));
        t.setCalcValue(QStringLiteral("RemainingCollect"), m(toCollect - collected));
        t.setCalcValue(QStringLiteral("RemainingCollectBeforeRound"),
                       m(t.asMoney(ToCollectBeforeRoundField) - collected));
        t.setCalcValue(QStringLiteral("GiveBack"), m(collected - toCollect));
        t.setCalcValue(QStringLiteral("GiveBackAfterRound"), m(collected - toCollect));
    };
}

// Guards access to the sale: it throws until Execute has bound one, whereas Collected simply
// answers zero.
Ordre& TfrmBetaling::sale() const
{
    if (!sale_)
        throw Exception(QStringLiteral("Execute prosedyren i Betaling kan bare kalles av TfrmOrdre klassen"));
    return *sale_;
}

Money TfrmBetaling::saleTotal() const
{
    return sale().memOrdre.asMoney(QStringLiteral("Or_TotalInklMva"));
}

// The amount due after rounding; zero as long as Execute has not added the memBetaling record.
Money TfrmBetaling::ToCollect() const
{
    return memBetaling.isEmpty() ? Money() : memBetaling.asMoney(ToCollectField);
}

Money TfrmBetaling::ToCollectBeforeRound() const
{
    return memBetaling.isEmpty() ? Money() : memBetaling.asMoney(ToCollectBeforeRoundField);
}

// What rounding adds to the sale total, with its sign: 0.40 when 99.60 is collected as 100.00.
Money TfrmBetaling::Rounding() const
{
    return memBetaling.isEmpty() ? Money() : memBetaling.asMoney(RoundingField);
}

Money TfrmBetaling::Collected() const
{
    return sale_ ? PaymentSums::PaymentTotal(sale_->tables.memBetalingTransaksjon) : Money();
}

Money TfrmBetaling::RemainingCollect() const
{
    return ToCollect() - Collected();
}

Money TfrmBetaling::GiveBack() const
{
    return Collected() - ToCollect();
}

// Rows of tender 100 are booked rounding, not money received, so they are taken out of the change.
// When 99.60 is rounded to 100.00 and paid with 100.00, the rounding row is -0.40 and GiveBack is
// -0.40, which leaves 0 in change.
Money TfrmBetaling::ChangeToGiveBack() const
{
    Money rounding;
    db::MemTable& rows = sale().tables.memBetalingTransaksjon;
    for (int i = 0; i < rows.recordCount(); ++i)
        if (rows.valueAt(i, rows.fieldIndex(QStringLiteral("Bf_Id"))).toLongLong() == 100)
            rounding += rows.valueAt(i, rows.fieldIndex(QStringLiteral("Belop"))).value<Money>();
    return GiveBack() - rounding;
}

// Adds back the change that is already booked as negative cash rows. For 80 due, 100 in cash and a
// change row of -20, ChangeToGiveBack is 0 and the result is 20.
Money TfrmBetaling::ChangeHandedBack() const
{
    Money change = ChangeToGiveBack();
    // On a refund the negative cash rows are the refund itself, not change.
    if (!ToCollectBeforeRound().isPositive())
        return change;
    db::MemTable& rows = sale().tables.memBetalingTransaksjon;
    const int tenderField = rows.fieldIndex(QStringLiteral("Bf_Id"));
    const int amountField = rows.fieldIndex(QStringLiteral("Belop"));
    for (int i = 0; i < rows.recordCount(); ++i) {
        const Money amount = rows.valueAt(i, amountField).value<Money>();
        const qint64 bfId = rows.valueAt(i, tenderField).toLongLong();
        // A payment row does not store whether it is cash, so this is looked up by tender id among
        // the items; buildButtons must have run.
        const bool cash = std::any_of(items_.begin(), items_.end(), [bfId](const TPaymentItem& item) {
            return item.row.Bf_Id == bfId && item.row.IsCash;
        });
        if (cash && amount.isNegative())
            change -= amount;
    }
    return change;
}

bool TfrmBetaling::FullyPaid() const
{
    return rounding_.fullyPaid(ToCollectBeforeRound(), Collected());
}

// Converts the rest to the tender's currency by its rate and unit. Ties go to the even digit, so
// 0.125 becomes 0.12.
Money TfrmBetaling::RemainingInCurrency(const TPaymentItem& item) const
{
    return TenderCurrency(item.row.Bf_Vu_Kurs, item.row.Bf_Vu_Enhet)
        .toTender(RemainingCollect())
        .roundedTo(2, RoundingMode::HalfToEven);
}

QString TfrmBetaling::formatted(Money amount) const
{
    return amount.toString(locale_, 2);
}

// Resets the state of the previous sale before anything is computed. The sale is bound first,
// because the totals, the buttons and the calculated fields read it. The result is true only when
// the window closed with ok and PaymentCompleted was set.
bool TfrmBetaling::Execute(Ordre& AOrdre, const QList<ReversingPayment>& reversing, Money TotalInclVat)
{
    sale_ = &AOrdre;
    isReversing_ = !reversing.isEmpty();
    AutoAddCashChangeAdded = false;
    PaymentCompleted = false;
    // Rounding depends on whether tender 100 is active now, so the object is made anew for each
    // sale.
    rounding_ = PaymentRounding(services_.tenders.IsTenderActive(100), settings_.RoundMethod);
    if (!sale().tables.memBetalingTransaksjon.active())
        sale().tables.memBetalingTransaksjon.open();
    // Leaves memBetaling with exactly one record, the one SetAndDisplayTotals edits and the
    // getters read.
    memBetaling.emptyTable();
    memBetaling.append();
    memBetaling.post();
    SetAndDisplayTotals(true, TotalInclVat);
    for (const ReversingPayment& payment : reversing) {
        // Reversing turns the sign: a payment of 250 puts -250 in the field, and its tender is the
        // one timAutoClickTimer presses.
        edCurrentAmount = formatted(-payment.BT_BELOP);
        AutoClickOnExecute = int(payment.BT_BF_ID);
    }
    updateCompleteButton();
    if (!view_)
        return false;
    return view_->ShowModal() && PaymentCompleted;
}

// Writes the three stored amounts together, so that ToCollect equals the unrounded total plus the
// rounding. If 99.60 is rounded to 100.00, they are 99.60, 0.40 and 100.00.
void TfrmBetaling::SetAndDisplayTotals(bool CreateButtons, Money TotalInclVat)
{
    const Money rounding = rounding_.difference(TotalInclVat);
    memBetaling.edit();
    memBetaling.setValue(ToCollectBeforeRoundField, m(TotalInclVat));
    memBetaling.setValue(RoundingField, m(rounding));
    memBetaling.setValue(ToCollectField, m(TotalInclVat + rounding));
    memBetaling.post();
    services_.surroundings.ShowOnCustomerDisplay(QStringLiteral("TOTALT"),
                                                 QStringLiteral("KR. ") + formatted(ToCollect()));
    // The buttons come after the totals, since their visibility depends on the sign of ToCollect
    // and on the remaining amount.
    if (CreateButtons)
        buildButtons();
    if (settings_.SuggestReceivedPaymentAmount)
        edCurrentAmount = formatted(RemainingCollect());
    if (view_)
        view_->Refresh();
}

// Picks up a changed sale total while the buttons stay as they are. The remaining amount is put in
// the field whatever SuggestReceivedPaymentAmount says, and the complete button is worked out
// again because the payments already taken may now cover the total, or no longer do so.
void TfrmBetaling::TakeNewSaleTotal()
{
    SetAndDisplayTotals(false, saleTotal());
    edCurrentAmount = formatted(RemainingCollect());
    updateCompleteButton();
    if (view_)
        view_->Refresh();
}

// Finds the page for a button: the wanted side first, then the later pages, and at last a new one.
// nextTop holds the next free height of each page, and its size is the number of pages. Sides
// count from 1 and anything lower is taken as 1; side 3 with one page present first adds two empty
// pages.
int TfrmBetaling::pageFor(int side, int spacing, QList<int>& nextTop)
{
    const int wanted = std::max(side, 1);
    while (nextTop.size() < wanted)
        nextTop.append(0);
    const auto fits = [&](int page) {
        // Asks for room for two buttons, not one. With nextTop at 300, a button height of 50, a
        // vertical space of 5 and no extra spacing, the page must be at least 405 high.
        return geometry.pageHeight >=
               nextTop[page] + 2 * geometry.buttonHeight + geometry.vertSpace + spacing;
    };
    int page = wanted - 1;
    // The search stops on the last page whether or not it has room, so the test is repeated below.
    while (!fits(page) && page < nextTop.size() - 1)
        ++page;
    if (fits(page))
        return page;
    nextTop.append(0);
    return int(nextTop.size()) - 1;
}

// Builds the items anew from the active tenders and gives each its visibility, page and height.
// Ids start at 1 again on every build, so ids, references and pointers from an earlier build must
// not be used afterwards.
void TfrmBetaling::buildButtons()
{
    items_.clear();
    const bool terminalActive = settings_.BankTerminalIsActive && services_.surroundings.HasTerminalDriver();
    const bool refund = ToCollect().isNegative();
    // Cash is withheld when the till is cashless, and on a refund unless CanReturnCash is set.
    const bool withCash = !services_.surroundings.CashLess() && !(!CanReturnCash && refund);
    const QList<TenderRow> rows = services_.tenders.ActiveTenders(CreditSaleAllowed, withCash);
    if (rows.isEmpty())
        throw Exception(QStringLiteral("Det er ingen betalingsformer tilgjengelige"));
    shopCurrency_ = services_.tenders.ShopCurrency().trimmed();
    ForeignCurrencyPresent = std::any_of(rows.cbegin(), rows.cend(), [&](const TenderRow& row) {
        return row.Bf_Vu_Id.trimmed() != shopCurrency_;
    });

    // Becomes true when a line with a sum other than zero sells the IN_SMARTKORT_VA_ID product;
    // tender 14 is then hidden further down.
    bool purseTopUp = false;
    db::MemTable& lines = sale().memOrdrelinje;
    for (int i = 0; i < lines.recordCount(); ++i) {
        const QString vaId = lines.valueAt(i, lines.fieldIndex(receipt::Ol_Va_Id)).toString();
        const Money sum = lines.valueAt(i, lines.fieldIndex(QStringLiteral("Ol_Linjesum"))).value<Money>();
        purseTopUp =
            purseTopUp || (receipt::sameProduct(vaId, sale().settings().IN_SMARTKORT_VA_ID) && !sum.isZero());
    }
    // -1 stands for a sale without a standard tender.
    const qint64 standardTender = sale().memOrdre.isNull(QStringLiteral("Or_Standard_Bf_Id"))
                                      ? -1
                                      : sale().memOrdre.asInteger(QStringLiteral("Or_Standard_Bf_Id"));
    const Money remaining = RemainingCollect();

    QList<int> nextTop{0};
    int nextId = 1;
    for (const TenderRow& row : rows) {
        // Without an active terminal these two get no item at all, unlike the tenders below, which
        // are only hidden.
        if ((row.Bf_Id == 2 || row.Bf_Id == 10) && !terminalActive)
            continue;
        TPaymentItem item;
        item.id = nextId++;
        item.row = row;
        item.caption = row.Bf_Id == 21 ? QString() : row.Bf_Navn.trimmed();
        // Bf_Synlig is a bit mask: 1 shows the button on a sale and 2 on a refund, so 3 shows it
        // on both and 0 on neither. A hidden tender stays in items_, where itemOf still finds it
        // for rounding and cash change.
        item.visible = (row.Bf_Synlig & (refund ? 2 : 1)) != 0;
        if (row.Bf_Id == 14 && purseTopUp)
            item.visible = false;
        // On a return, tender 3 is hidden for amounts below MaxCashOnReturns. With a limit of 100
        // it is hidden at -60 and shown at -100.
        if (row.Bf_Id == 3 && remaining.isNegative() && settings_.MaxCashOnReturns > remaining.abs())
            item.visible = false;
        if (row.Bf_Id == 4 && refund)
            item.visible = false;
        item.bold = item.visible && row.Bf_Id == standardTender;
        item.page = pageFor(row.Bf_Side, row.Bf_Knappavstand, nextTop);
        item.top = nextTop[item.page];
        // A hidden item takes up no height, so the next button on that page starts at the same
        // top.
        if (item.visible)
            nextTop[item.page] += row.Bf_Knappavstand + geometry.buttonHeight + geometry.vertSpace;
        items_.append(item);
    }
    pageCount_ = int(nextTop.size());
}

// The reference points into items_ and holds only until the buttons are built again. An unknown id
// throws, while itemOf answers null for a tender without an item.
TPaymentItem& TfrmBetaling::item(int itemId)
{
    for (TPaymentItem& candidate : items_)
        if (candidate.id == itemId)
            return candidate;
    throw Exception(QStringLiteral("Klarte ikke å finne %1 sin ID i PaymentCollection").arg(itemId));
}

TPaymentItem* TfrmBetaling::itemOf(qint64 Bf_Id)
{
    for (TPaymentItem& candidate : items_)
        if (candidate.row.Bf_Id == Bf_Id)
            return &candidate;
    return nullptr;
}

bool TfrmBetaling::hasPaymentOf(qint64 Bf_Id) const
{
    db::MemTable& rows = sale().tables.memBetalingTransaksjon;
    const int field = rows.fieldIndex(QStringLiteral("Bf_Id"));
    for (int i = 0; i < rows.recordCount(); ++i)
        if (rows.valueAt(i, field).toLongLong() == Bf_Id)
            return true;
    return false;
}

// The currency amount is derived from the amount after toOre, so the two figures describe the same
// payment.
void TfrmBetaling::setCollectedAmount(TPaymentItem& item, Money amount)
{
    item.CollectedAmount = toOre(amount);
    item.CollectedCurrencyAmount =
        toOre(TenderCurrency(item.row.Bf_Vu_Kurs, item.row.Bf_Vu_Enhet).toTender(item.CollectedAmount));
}

void TfrmBetaling::SetTenderPagesEnabled(bool enabled)
{
    TenderPagesEnabled = enabled;
    if (view_)
        view_->Refresh();
}

// A handler in buttonHandlers takes the place of the ordinary press for its tender, so the checks
// and the booking in OnPaymentBtnClick are skipped unless the handler calls it.
void TfrmBetaling::TenderButtonClick(int itemId)
{
    const auto handler = buttonHandlers.constFind(item(itemId).row.Bf_Id);
    if (handler != buttonHandlers.cend())
        (*handler)(itemId);
    else
        OnPaymentBtnClick(itemId);
}

// Takes one payment in three stages. The checks come first and leave the payment rows alone; then
// the tender takes the money and its row is written; last, the field and the complete button are
// set from the new totals. A refusal at any stage leaves as an exception.
void TfrmBetaling::OnPaymentBtnClick(int itemId)
{
    TPaymentItem& pressed = item(itemId);
    const auto typed = Money::tryParse(edCurrentAmount, locale_);
    if (!typed)
        throw Exception(QStringLiteral("Du må først taste inn et gyldig beløp"));
    // The clerk types in the tender's currency. From here on the amount is in the shop's currency,
    // which is also what the limits are compared with.
    Money amount = TenderCurrency(pressed.row.Bf_Vu_Kurs, pressed.row.Bf_Vu_Enhet).toShop(*typed);
    edCurrentAmount = amount.toPlainString().replace(QLatin1Char('.'), locale_.decimalPoint());
    if (amount < pressed.row.MinAmount)
        throw Exception(
            QStringLiteral("Laveste beløp som er tillatt er %1").arg(formatted(pressed.row.MinAmount)));
    if (amount > pressed.row.MaxAmount)
        throw Exception(
            QStringLiteral("Høyeste beløp som er tillatt er %1").arg(formatted(pressed.row.MaxAmount)));
    // Once a row of tender 6 exists, every further press is refused, also one of the same tender.
    if (hasPaymentOf(6))
        throw Exception(
            QStringLiteral("Det er ikke lov å blande kreditt-betaling med andre betalingsformer"));
    // Asks when the payment goes the other way than the rest, such as -50 typed while 200 remains.
    // Zero has a sign of its own here, so 50 typed with nothing remaining asks as well.
    if (signOf(RemainingCollect()) != signOf(amount) &&
        !services_.prompter.confirm(
            QStringLiteral("Bekreft"),
            QStringLiteral("Du forsøker å registrere en betaling på %1, men kunden skal "
                           "betale %2. Stemmer virkelig det?")
                .arg(formatted(amount), formatted(RemainingCollect()))))
        throw EAbort();
    if (btnCompleteEnabled &&
        !services_.prompter.confirm(
            QStringLiteral("Bekreft betaling"),
            QStringLiteral("Denne bongen har komplett betaling. Vil du likevel legge til flere betalinger?")))
        throw EAbort();
    const qint64 bfId = pressed.row.Bf_Id;
    MobileTenderRules::CheckRefundChannel(ToCollect(), bfId, sale().GetOriginOrderPaymentTotal(21),
                                          sale().GetOriginOrderPaymentTotal(22));
    // These tenders pay the exact amount: if the press would settle the rounded total, the
    // rounding is taken off again. With 99.60 rounded to 100.00, a typed 100.00 becomes 99.60.
    if ((bfId == 2 || bfId == 21 || bfId == 22) &&
        Collected() + amount - Rounding() == ToCollectBeforeRound())
        amount -= Rounding();
    const Money pressedAmount = toOre(amount);
    setCollectedAmount(pressed, amount);

    try {
        // Runs before Or_Id is read into the payment, so the tender gets the id as it stands after
        // this call.
        sale().AssignFinalOrderNo(false);
        TenderPayment payment;
        payment.row = pressed.row;
        payment.Or_Id = sale().memOrdre.asInteger(QStringLiteral("Or_Id"));
        payment.isRefund = ToCollect().isNegative();
        payment.CollectedAmount = pressed.CollectedAmount;
        payment.ToCollect = ToCollect();
        payment.ToCollectBeforeRound = ToCollectBeforeRound();
        payment.MessageToUser = pressed.MessageToUser;
        payment.ReimbursementInfo = pressed.ReimbursementInfo;
        // Drawn before a tender takes money, so that a failing series cannot lose a card payment.
        const qint64 btId = services_.numbers.GetID(QStringLiteral("BT_ID"));
        // Tender 13 asks for the receiver's account details instead of going through a tender
        // handler.
        if (bfId == 13)
            payout(pressed, payment, pressedAmount);
        else
            runHandler(pressed, payment);
        writePaymentRow(payment, btId);
        btnClearClick();
    } catch (...) {
        // Item amounts are cleared and the totals taken from the sale again before the error goes
        // on to the caller.
        clearItems();
        SetAndDisplayTotals(false, saleTotal());
        throw;
    }

    const Money remaining = RemainingCollect();
    const bool refund = ToCollect().isNegative();
    // The rest is suggested only when it goes the same way as the sale. 30 left on a sale suggests
    // 30, while -20 after an overpayment suggests 0; on a refund the signs are reversed.
    edCurrentAmount = ((remaining.isPositive() && !refund) || (!remaining.isPositive() && refund))
                          ? formatted(remaining)
                          : formatted(Money());
    updateCompleteButton();
    // This may press the cash tender, which runs this whole method once more inside the first
    // call. That inner press can complete the payment, and the PaymentCompleted test below keeps
    // the outer one from completing it again.
    autoAddCashChange(bfId);
    // A row of tender 21 completes a fully paid sale even when automatic completion is switched
    // off.
    if (btnCompleteEnabled && !PaymentCompleted && (settings_.AutoCompleteOnFullPayment || hasPaymentOf(21)))
        PaymentComplete();
    if (view_)
        view_->Refresh();
}

// Sends the payment to the registered handler, to UnavailableTender when the tender needs a
// handler but has none, or else to plainTender. Refused becomes an Exception and Cancelled an
// EAbort, so the caller may write the row whenever this returns.
void TfrmBetaling::runHandler(TPaymentItem& item, TenderPayment& payment)
{
    PaymentTender* handler = services_.handlers.value(item.row.Bf_Id, nullptr);
    if (!handler && !hasOwnHandling(item.row.Bf_Id)) {
        plainTender(item, payment);
        return;
    }
    UnavailableTender unavailable;
    const TenderResult result = (handler ? handler : &unavailable)->pay(payment);
    switch (result.kind) {
    case TenderResult::Kind::Done:
        // The handler may have changed the amount, so it goes through toOre again before it is
        // booked.
        payment.CollectedAmount = toOre(payment.CollectedAmount);
        return;
    case TenderResult::Kind::Refused:
        throw Exception(result.text);
    case TenderResult::Kind::Cancelled:
        throw EAbort();
    }
}

// Accepts the amount without any device. When the tender asks for information, a dialog also gives
// a voucher number and an amount, and that amount replaces the pressed one.
void TfrmBetaling::plainTender(TPaymentItem& item, TenderPayment& payment)
{
    if (payment.CollectedAmount.isZero())
        throw Exception(QStringLiteral("Beløpet kan ikke være 0"));
    if (!item.row.Bf_Oppgi_Info1)
        return;
    const auto answer = services_.infoDialog.Execute(payment.CollectedAmount);
    if (!answer)
        throw Exception(QStringLiteral("Inntasting av betalingsinformasjon ble avbrutt "));
    const QString number = answer->Gavekortnummer.trimmed();
    // Only a filled-in number is compared with the sale's earlier rows, so several payments
    // without a number are allowed.
    if (!number.isEmpty()) {
        db::MemTable& rows = sale().tables.memBetalingTransaksjon;
        const int field = rows.fieldIndex(QStringLiteral("BT_EKSTERNT_GAVEKORT_NR"));
        for (int i = 0; i < rows.recordCount(); ++i)
            if (rows.valueAt(i, field).toString().trimmed() == number)
                throw Exception(
                    QStringLiteral("Du kan ikke benytte samme gavekort/tilgodelapp flere ganger"));
    }
    // The typed amount replaces the checked one, so it must meet the same bounds.
    if (answer->Belop < item.row.MinAmount)
        throw Exception(
            QStringLiteral("Laveste beløp som er tillatt er %1").arg(formatted(item.row.MinAmount)));
    if (answer->Belop > item.row.MaxAmount)
        throw Exception(
            QStringLiteral("Høyeste beløp som er tillatt er %1").arg(formatted(item.row.MaxAmount)));
    payment.Bt_Info1 = answer->Info1;
    payment.Bt_ExternalGiftCardNo = answer->Gavekortnummer;
    setCollectedAmount(item, answer->Belop);
    payment.CollectedAmount = item.CollectedAmount;
}

// Collects the account details for a payout and puts them on the payment, from where
// writePaymentRow copies them into the row. Giving up the dialog raises, so no row is written.
void TfrmBetaling::payout(TPaymentItem& item, TenderPayment& payment, Money pressedAmount)
{
    if (!settings_.EnableAutomaticReimbursement)
        throw Exception(QStringLiteral("Automatisk utbetaling er ikke konfigurert"));
    PayoutRequest request;
    request.amount = pressedAmount;
    request.reversing = isReversing_;
    request.phone = sale().memOrdre.asString(QStringLiteral("Or_Telefon")).trimmed();
    request.Default_Ub_Bt_Id = sale().fReimbursementUb_Bt_Id;
    if (item.CollectedAmount != pressedAmount)
        request.warning =
            QStringLiteral("Det utbetales eksakt beløp (%1)").arg(formatted(item.CollectedAmount));
    const auto info = services_.payoutDialog.Execute(request);
    if (!info) {
        // The next press copies these details into its payment, so an abandoned attempt must not
        // leave old ones behind.
        item.ReimbursementInfo = {};
        throw Exception(isReversing_ ? QStringLiteral("Reversering av utbetaling til konto ble avbrutt")
                                     : QStringLiteral("Utbetaling til konto ble avbrutt"));
    }
    TReimbursementInfo details = *info;
    // Longer values are cut without a message: a name of 40 characters keeps its first 25.
    details.CustomerName = details.CustomerName.left(25);
    details.AccountNumber = details.AccountNumber.left(11);
    details.Phone = details.Phone.left(30);
    item.ReimbursementInfo = details;
    payment.ReimbursementInfo = details;
}

// Appends one payment to the sale and works out the totals again. It serves both the tender press
// and bookRounding. The caller draws btId, which ties the row to its signatures, and the items
// must be built, since they are cleared at the end.
void TfrmBetaling::writePaymentRow(const TenderPayment& payment, qint64 btId)
{
    db::MemTable& t = sale().tables.memBetalingTransaksjon;
    if (!t.active())
        t.open();
    const TenderRow& row = payment.row;
    t.append();
    t.setValue(QStringLiteral("Bt_Id"), btId);
    t.setValue(QStringLiteral("Bf_Id"), row.Bf_Id);
    t.setValue(QStringLiteral("Bf_Navn"), row.Bf_Navn);
    t.setValue(QStringLiteral("Tidspunkt"), services_.clock.now());
    t.setValue(QStringLiteral("Belop"), m(payment.CollectedAmount));
    t.setValue(QStringLiteral("KvitteringTekst"), payment.ReceiptText);
    t.setValue(QStringLiteral("Autorisasjonsnummer"), payment.AuthorizationNumber);
    t.setValue(QStringLiteral("Kurs"), m(row.Bf_Vu_Kurs));
    t.setValue(QStringLiteral("Vu_Id"), row.Bf_Vu_Id);
    t.setValue(QStringLiteral("Vu_Enhet"), QVariant::fromValue(Quantity::fromUnits(row.Bf_Vu_Enhet)));
    t.setValue(QStringLiteral("KasseSkuffKreves"), row.Bf_Skuff > 0);
    t.setValue(QStringLiteral("VippsOrdrenummer"), payment.VippsData.Ordrenummer);
    t.setValue(QStringLiteral("VippsTelefonnummer"), payment.VippsData.Telefonnummer);
    t.setValue(QStringLiteral("VippsReferanse"), payment.VippsData.Referanse);
    t.setValue(QStringLiteral("KlarnaOrdrenummer"), payment.KlarnaData.Ordrenummer);
    t.setValue(QStringLiteral("KlarnaTelefonnummer"), payment.KlarnaData.Telefonnummer);
    t.setValue(QStringLiteral("SwishOrdrenummer"), payment.SwishData.Ordrenummer);
    t.setValue(QStringLiteral("SwishBetalingsreferanse"), payment.SwishData.Referanse);
    t.setValue(QStringLiteral("SwishTelefonnummer"), payment.SwishData.Telefonnummer);
    t.setValue(QStringLiteral("GkTg_Id"), payment.AdditionalData.ID);
    t.setValue(QStringLiteral("GkTg_AvdNr"), payment.AdditionalData.AvdNr);
    t.setValue(QStringLiteral("GkTg_Kassenr"), payment.AdditionalData.Kassenr);
    t.setValue(QStringLiteral("GkTg_IdIsKeyOnly"), payment.AdditionalData.KeyIsIdOnly);
    // Without bank details these fields are left unset, and BBI_KO_ID is also left unset when the
    // details lack it.
    if (const auto& bank = payment.BankInfo) {
        t.setValue(QStringLiteral("BBI_ID"), bank->BBI_ID);
        if (bank->BBI_KO_ID)
            t.setValue(QStringLiteral("BBI_KO_ID"), *bank->BBI_KO_ID);
        t.setValue(QStringLiteral("BBI_KORTDATA"), bank->BBI_KORTDATA);
        t.setValue(QStringLiteral("BBI_TIDSSTEMPEL"), bank->BBI_TIDSSTEMPEL);
        t.setValue(QStringLiteral("BBI_LOJALITETSINFO"), bank->BBI_LOJALITETSINFO);
        t.setValue(QStringLiteral("BBI_AVSTEM_SESJONSNUMMER"), bank->BBI_AVSTEM_SESJONSNUMMER);
        t.setValue(QStringLiteral("PaymentItemID"), bank->PaymentItemID);
        t.setValue(QStringLiteral("BBI_TRANID"), bank->BBI_TRANID);
        t.setValue(QStringLiteral("BBI_AUTH"), bank->BBI_AUTH);
    }
    // The same setting that payout demands, so these columns are filled only for a payout that
    // went through its dialog.
    if (row.Bf_Id == 13 && settings_.EnableAutomaticReimbursement) {
        const TReimbursementInfo& r = payment.ReimbursementInfo;
        t.setValue(QStringLiteral("UtbetalingNavn"), r.CustomerName);
        t.setValue(QStringLiteral("UtbetalingKonto"), r.AccountNumber);
        t.setValue(QStringLiteral("UtbetalingTelefon"), r.Phone);
        t.setValue(QStringLiteral("UtbetalingEpost"), r.Email);
        t.setValue(QStringLiteral("UtbetalingAdresse"), r.Address);
        t.setValue(QStringLiteral("UtbetalingAdresse2"), r.Address2);
    }
    // Blank texts are skipped, which leaves the columns unset and not filled with empty strings.
    if (row.Bf_Oppgi_Info1) {
        if (!payment.Bt_Info1.trimmed().isEmpty())
            t.setValue(QStringLiteral("Bf_Info1"), payment.Bt_Info1.trimmed());
        if (!payment.Bt_ExternalGiftCardNo.trimmed().isEmpty())
            t.setValue(QStringLiteral("BT_EKSTERNT_GAVEKORT_NR"), payment.Bt_ExternalGiftCardNo.trimmed());
    }
    // A payment the terminal took without the bank stays recognisable on the saved receipt.
    if (payment.BackupProcedure)
        t.setValue(QStringLiteral("Bf_Info1"), payment.Bt_Info1.trimmed());
    t.setValue(QStringLiteral("MeldingTilBruker"), payment.MessageToUser);
    db::MemTable& signatures = sale().tables.memSignatur;
    if (!signatures.active())
        signatures.open();
    // Each signature becomes a row of its own with the payment's BT_ID, so one payment can carry
    // several.
    for (const TSignatureItem& signature : payment.Signatures) {
        signatures.append();
        signatures.setValue(QStringLiteral("BT_ID"), btId);
        signatures.setValue(QStringLiteral("SI_ID"), signature.Si_Id);
        signatures.setValue(QStringLiteral("SIT_ID"), signature.Sit_id);
        signatures.post();
    }
    // The row must be posted before the totals are shown, because the remaining amount suggested
    // there is computed from the posted rows.
    t.post();
    clearItems();
    SetAndDisplayTotals(false, saleTotal());
}

void TfrmBetaling::clearItems()
{
    for (TPaymentItem& each : items_)
        each.Clear();
}

// Forgets the amounts held on the items and puts the remaining amount in the field. Payments
// already booked stay as they are.
void TfrmBetaling::btnClearClick()
{
    clearItems();
    edCurrentAmount = formatted(RemainingCollect());
    if (view_)
        view_->Refresh();
}

// The two flags are stored, not computed when read, so this must follow each change to the payment
// rows or the total.
void TfrmBetaling::updateCompleteButton()
{
    btnCompleteEnabled = FullyPaid();
    lblCompletePaymentInformationVisible = btnCompleteEnabled;
}

// Books the change as a negative cash payment when a press of tender 1 paid too much. For 80 due
// and 100 paid, the rest is -20; btnClearClick puts it in the field and the second press books it.
// Refunds and sales that are already fully paid are left alone.
void TfrmBetaling::autoAddCashChange(qint64 pressedBf_Id)
{
    if (!settings_.AutoAddCashChange || btnCompleteEnabled || !ToCollect().isPositive() ||
        pressedBf_Id != 1 || AutoAddCashChangeAdded)
        return;
    TPaymentItem* cash = itemOf(1);
    if (!cash)
        return;
    btnClearClick();
    if (!RemainingCollect().isNegative())
        return;
    cash->MessageToUser = QStringLiteral("Vekslepenger til kunde");
    // Set before the press, which ends up in this method again, so change is added at most once
    // per Execute.
    AutoAddCashChangeAdded = true;
    OnPaymentBtnClick(cash->id);
}

// Books the gap between the unrounded total and the payments as tender 100, so that the rows add
// up to the sale's exact total. 99.60 paid with 100.00 gives a row of -0.40. Nothing is booked
// when the gap is zero or tender 100 has no item.
void TfrmBetaling::bookRounding()
{
    const Money difference = toOre(ToCollectBeforeRound() - Collected());
    TPaymentItem* roundingItem = itemOf(100);
    if (difference.isZero() || !roundingItem)
        return;
    setCollectedAmount(*roundingItem, difference);
    TenderPayment payment;
    payment.row = roundingItem->row;
    payment.Or_Id = sale().memOrdre.asInteger(QStringLiteral("Or_Id"));
    payment.CollectedAmount = roundingItem->CollectedAmount;
    writePaymentRow(payment, services_.numbers.GetID(QStringLiteral("BT_ID")));
}

// Completes a fully paid sale: it checks the cash limit, asks the clerk if so configured, books
// the rounding and closes the window with ok. Clearing and the Mifare window are blocked
// meanwhile, and both catch blocks open them again before the error goes on.
void TfrmBetaling::PaymentComplete()
{
    // The rounding booked below would otherwise cover any unpaid rest and the sale would count as paid.
    if (!FullyPaid())
        return;
    // Remembered because the button may have been disabled already, and must then stay so.
    const bool clearWasEnabled = btnClearEnabled;
    btnClearEnabled = false;
    services_.surroundings.SetMifareWindowEnabled(false);
    try {
        if (settings_.LogLevel > 0)
            services_.surroundings.TextLog(QStringLiteral("START PaymentComplete"));
        // A negative limit turns the check off, while 0 allows no cash at all. Rows are summed
        // with their signs, so 1200 received and 200 given back count as 1000.
        if (settings_.MaxCashTenderAmount >= Money()) {
            Money cash;
            db::MemTable& rows = sale().tables.memBetalingTransaksjon;
            for (int i = 0; i < rows.recordCount(); ++i) {
                const qint64 bfId = rows.valueAt(i, rows.fieldIndex(QStringLiteral("Bf_Id"))).toLongLong();
                const TPaymentItem* tender = itemOf(bfId);
                if (tender && tender->row.IsCash)
                    cash += rows.valueAt(i, rows.fieldIndex(QStringLiteral("Belop"))).value<Money>();
            }
            if (cash.abs() > settings_.MaxCashTenderAmount)
                throw Exception(QStringLiteral("Høyeste kontantbeløp som er tillatt er %1")
                                    .arg(formatted(settings_.MaxCashTenderAmount)));
        }
        if (settings_.RequireConfimOnPaymentComplete && !isReversing_ &&
            !services_.prompter.confirm(QStringLiteral("Fullfør transaksjon"),
                                        QStringLiteral("Skal transaksjonen fullføres ?"))) {
            // Declining leaves the booked payments in place and only resets the field, so the
            // clerk can go on from there.
            btnClearClick();
            throw EAbort();
        }
        btnCompleteEnabled = false;
        lblCompletePaymentInformationVisible = false;
        // The rounding comes before PaymentCompleted is set, so an error while booking it does not
        // count as a completed payment.
        bookRounding();
        PaymentCompleted = true;
        services_.surroundings.SetLastLogoutTime();
        btnPrintDeliveryListVisible = settings_.DeliveryListCopies > 0;
        if (view_)
            view_->ShowProgress(QStringLiteral("Fullfører salg og betaling"));
    } catch (const EAbort&) {
        // The state is restored as in the general case below, but a deliberate stop is not logged
        // as an error.
        btnClearEnabled = clearWasEnabled;
        updateCompleteButton();
        services_.surroundings.SetMifareWindowEnabled(true);
        throw;
    } catch (const std::exception& e) {
        btnClearEnabled = clearWasEnabled;
        // A completion that failed leaves the sale as paid as it was: the clerk presses again.
        updateCompleteButton();
        services_.surroundings.SetMifareWindowEnabled(true);
        Logger().LogError(e, QStringLiteral("PaymentComplete {Order Id}"),
                          {TLogValue(sale().memOrdre.asInteger(QStringLiteral("Or_Id")))});
        throw;
    }
    btnClearEnabled = clearWasEnabled;
    close(true);
}

// The caption also tells the two phases apart. Once DisplayPayment has changed it to OK, the check
// on tender 21 no longer applies and the button just closes.
void TfrmBetaling::BackBtnClick()
{
    if (BackBtnCaption == QStringLiteral("Tilbake") && hasPaymentOf(21))
        throw Exception(QStringLiteral("Ordren kan ikke endres fordi den er betalt med Klarna"));
    close(false);
}

// Presses the tender of the payment being reversed, with the amount Execute put in the field; a
// negative id means there is none. It tests the whole Bf_Synlig mask and not the item's
// visibility, so a tender shown only on sales is still pressed on a refund.
void TfrmBetaling::timAutoClickTimer()
{
    if (AutoClickOnExecute < 0)
        return;
    const TPaymentItem* tender = itemOf(AutoClickOnExecute);
    if (tender && tender->row.Bf_Synlig > 0)
        OnPaymentBtnClick(tender->id);
}

void TfrmBetaling::btnPrintClick()
{
    if (saleActions_)
        saleActions_->PrintReceiptInAdvance();
}

void TfrmBetaling::btnPrintDeliveryListClick()
{
    if (saleActions_)
        saleActions_->PrintDeliveryListCopies();
}

void TfrmBetaling::btnTaxFreeClick()
{
    if (!saleActions_ || !saleActions_->TaxFreeAvailable())
        return;
    // A tax-free error is logged and goes no further, so the payment window stays usable.
    try {
        saleActions_->HandleTaxFree(false);
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("Taxfree {Order Id}"),
                          {TLogValue(sale().memOrdre.asInteger(QStringLiteral("Or_Id")))});
    }
}

void TfrmBetaling::btnSaldoClick()
{
    if (services_.cardBalance)
        services_.cardBalance->Saldo();
}

void TfrmBetaling::close(bool ok)
{
    if (view_)
        view_->Close(ok);
}

// Shows the window a second time, now with the change, and waits until it is closed.
// PaymentCompleted must be set first. Text entered in the scan field meanwhile can be handed on to
// the next sale through the scan buffer.
void TfrmBetaling::DisplayPayment()
{
    if (!PaymentCompleted)
        throw Exception(QStringLiteral("Prosedyren DisplayPayment kan ikke kalles før betaling er komplett"));
    if (view_)
        view_->HideProgress();
    afterPaymentMode = true;
    BackBtnCaption = QStringLiteral("OK");
    lblRestCaption = QStringLiteral("Tilbake");
    giveBackCurrencies.clear();
    // Change in other currencies is listed only when at least one tender uses a currency other
    // than the shop's.
    if (ForeignCurrencyPresent)
        for (const ChangeCurrency& currency : services_.currencies.OtherCurrencies())
            giveBackCurrencies.append(
                {currency.Vu_Id.trimmed() + QLatin1Char(':'),
                 formatted(TenderCurrency(currency.Kurs, currency.Enhet).toTender(ChangeHandedBack()))});
    // The maximum counts hundredths of a second, as autoClosePosition does: 5 seconds give 500.
    if (settings_.PaymentAutoCloseSeconds > 0) {
        autoCloseVisible = true;
        autoCloseMaximum = settings_.PaymentAutoCloseSeconds * 100;
        autoCloseRunning = true;
        autoCloseTime_ = services_.clock.now().addMSecs(qint64(settings_.PaymentAutoCloseSeconds) * 1000);
    }
    btnTaxFreeVisible = saleActions_ && saleActions_->TaxFreeAvailable();
    scanned_.clear();
    if (view_) {
        view_->Refresh();
        view_->ShowModal();
    }
    services_.surroundings.TouchLoggedInEmployee();
    // Emptied first, so that older text cannot remain. It is filled again only when
    // KeepBarcodeBuffer is set and something other than blanks was scanned.
    services_.surroundings.SetScanBuffer(QString());
    if (settings_.KeepBarcodeBuffer && !scanned_.trimmed().isEmpty())
        services_.surroundings.SetScanBuffer(scanned_);
}

// Updates the countdown and tells whether it goes on. The time left is taken from the clock and
// not from the number of ticks, so late ticks do not make it longer.
bool TfrmBetaling::timAutoCloseTimer()
{
    if (!autoCloseRunning)
        return false;
    const QDateTime now = services_.clock.now();
    const qint64 msecs = std::max<qint64>(0, now.msecsTo(autoCloseTime_));
    autoClosePosition = int(msecs / 10);
    // Rounded up to whole seconds: 4001 ms shows 5, 4000 ms shows 4, and 0 appears only when the
    // time is up.
    autoCloseText = QStringLiteral("Lukker om %1 sekunder").arg((msecs + 999) / 1000);
    if (now >= autoCloseTime_) {
        autoCloseRunning = false;
        close(true);
        return false;
    }
    return true;
}

void TfrmBetaling::btnAbortAutoCloseClick()
{
    autoCloseRunning = false;
    // Changes this window's own copy of the settings, so later calls of DisplayPayment do not
    // start the countdown either.
    settings_.PaymentAutoCloseSeconds = -1;
    autoCloseVisible = false;
}

// Enter or Tab marks the end of a scan: the text is kept for DisplayPayment to pass on, and the
// window closes. Other keys change nothing.
void TfrmBetaling::scanFieldKey(bool enterOrTab, const QString& scanned)
{
    if (!enterOrTab)
        return;
    scanned_ = scanned;
    close(true);
}
